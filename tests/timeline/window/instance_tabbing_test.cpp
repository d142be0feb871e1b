// Tabbing between the instances of a timeline with a movie, and scrolling an instance into view.
#include "tests/timeline/movie_timeline_fixture.h"

#include "movie/playing.h"
#include "platform/toolbox/events.h"
#include "timeline/window/instance_tabbing.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_window_state.h"

#include <tuple>

class InstanceTabbing : public MovieTimelineTest {
protected:
    InstanceTabbing() : MovieTimelineTest("tabbing")
    {
        rows(3);
        // Row 1: [10, 20], [50, 60]; row 2: [30, 40], [50, 55]; row 3: [100, 110].
        for (const auto& [row, start, end] : {std::tuple{1, 10.0, 20.0}, {1, 50.0, 60.0}, {2, 30.0, 40.0},
                                              {2, 50.0, 55.0}, {3, 100.0, 110.0}})
            timeline.Add_Instance(row, start, end, 0, 0);
        view(0, 0, 200);
    }
    // The movie was sent to the time and plays on from there.
    void playsFrom(double t)
    {
        const double play = playHead();
        EXPECT_GE(play, t - 1.0 / 600);
        EXPECT_LT(play, t + 1);
    }
    static void pressTab(UInt32 modifiers)
    {
        OpaqueEventRef press;
        press.eventClass = kEventClassKeyboard;
        press.eventKind = kEventRawKeyDown;
        press.keyCode = 48;
        press.character = 9;
        press.carbonModifiers = modifiers;
        press.physicalModifiers = ((modifiers & shiftKey) != 0 ? UInt32{kPhysicalShiftKey} : 0U) |
                                  ((modifiers & controlKey) != 0 ? UInt32{kPhysicalMetaKey} : 0U);
        platform::recordInputEvent(press);
    }
};

TEST_F(InstanceTabbing, ChoosesFromThePlayHeadOrTheSelection)
{
    const struct {
        double play;
        SInt32 selectedRow, selectedInstance;   // 0: nothing selected
        long backward;
        SInt32 row, instance;                    // 0, 0: none
    } cases[] = {
        {0, 0, 0, 0, 1, 1},        // the first instance
        {10.005, 0, 0, 0, 2, 1},   // a start within 0.01 s of the play-head is passed over
        {45, 0, 0, 0, 1, 2},       // equal starts: the upper row
        {110, 0, 0, 0, 0, 0},      // none after the last
        {35, 0, 0, 1, 2, 1},       // back to the start of the instance under the play-head
        {30.5, 0, 0, 1, 1, 1},     // close to its start: the one before
        {55, 1, 2, 0, 2, 2},       // past the selected instance: the next, a lower row first at its start
        {5, 1, 2, 0, 1, 2},        // a selected instance ahead of the play-head is taken
        {50.2, 1, 2, 1, 2, 1},     // close to the selected one's start: the one before it
        {58, 1, 2, 1, 1, 2},       // well inside it: back to its start
    };
    for (const auto& c : cases) {
        timeline.Deselect_all_instances(0);
        if (c.selectedRow)
            timeline.Set_Instance_Selection(c.selectedRow, c.selectedInstance, 1);
        view(0, c.play, 200);
        SInt32 instance = -1, row = -1;
        double start = 0;
        timeline.tabToNextInstanceAfterOrBeforeCurrentTimeOrSelectedInstance312(c.backward, instance, row, start);
        SCOPED_TRACE(testing::Message() << "play " << c.play << " backward " << c.backward);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(instance, c.instance);
        if (c.instance) {
            EXPECT_DOUBLE_EQ(start, timeline.Get_instance_struct_Handle(row, instance)->start_time);
            EXPECT_NEAR(playHead(), start, 1.0 / 600);
        } else {
            EXPECT_EQ(start, -1);
            EXPECT_NEAR(playHead(), c.play, 1.0 / 600);
        }
    }
}

TEST_F(InstanceTabbing, TabSelectsPlaysAndStopsAtTheEndOfTheInstance)
{
    timeline.window_state().c_tab_strip_markers_on = 1;
    timeline.Set_Instance_Selection(1, 1, 1);
    view(0, 12, 200);
    pressTab(0);   // in the source movie window, as in its timeline
    timeline.set_ns_window(NSWindow::fromWindowRef(timeline.window_ref()));
    EXPECT_EQ(timeline.Get_Source_Movie_Class()->Do_Key_Down(9, 48), 0);
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 1);
    EXPECT_EQ(timeline.Get_Instance_Selection(2, 1), 1);
    EXPECT_TRUE(MOVIE__Is_Movie_Playing(movie_, movie_->quickTimeMovie()));
    playsFrom(30);
    EXPECT_DOUBLE_EQ(timeline.window_state().green_tab_marker_secs, 40);
    for (double marker : {timeline.c_instance_marker_a_secs(), timeline.c_instance_marker_b_secs(),
                          timeline.c_loop_marker_a_secs(), timeline.c_loop_marker_b_secs()})
        EXPECT_EQ(marker, -100000);

    // The green marker lies ahead until the play-head reaches it, then stops the movie there.
    SetMovieTimeValue(movie_->quickTimeMovie(), 600 * 35);
    EXPECT_EQ(handleGreenTabMarker(timeline), 1);
    EXPECT_TRUE(MOVIE__Is_Movie_Playing(movie_, movie_->quickTimeMovie()));
    SetMovieTimeValue(movie_->quickTimeMovie(), 600 * 40 - 30);
    EXPECT_EQ(handleGreenTabMarker(timeline), 1);
    EXPECT_FALSE(MOVIE__Is_Movie_Playing(movie_, movie_->quickTimeMovie()));
    EXPECT_NEAR(playHead(), 40, 1.0 / 600);
    EXPECT_EQ(handleGreenTabMarker(timeline), 0);

    // A click past the marker of a standing movie is kept, and the marker goes.
    timeline.window_state().green_tab_marker_secs = 40;
    view(0, 150, 200);
    EXPECT_EQ(handleGreenTabMarker(timeline), 0);
    EXPECT_NEAR(playHead(), 150, 1.0 / 600);
    EXPECT_EQ(timeline.window_state().green_tab_marker_secs, 0);

    // Shift-Tab goes back; a key-up does nothing.
    pressTab(shiftKey);
    tabToNextInstanceAndPlay(timeline, 0);
    EXPECT_EQ(timeline.Get_Instance_Selection(2, 1), 1);
    playsFrom(30);
    OpaqueEventRef release;
    release.eventClass = kEventClassKeyboard;
    release.eventKind = kEventRawKeyUp;
    platform::recordInputEvent(release);
    tabToNextInstanceAndPlay(timeline, 0);
    EXPECT_EQ(timeline.Get_Instance_Selection(2, 1), 1);
}

TEST_F(InstanceTabbing, AnInstanceIsScrolledIntoViewKeepingTheViewsWidth)
{
    const struct {
        double viewStart, viewEnd;
        SInt32 row, instance;
        double expectedStart, expectedEnd;
    } cases[] = {
        {0, 200, 1, 2, 0, 200},       // inside: only the play-head moves
        {0, 105, 3, 1, 5, 110},      // shorter and ending past the view: the view ends at its end
        {60, 160, 1, 1, 10, 110},     // before the view: the view starts at its start
        {0, 8, 1, 1, 10, 18},         // longer than the view: the view starts at its start
    };
    for (const auto& c : cases) {
        view(c.viewStart, c.viewStart, c.viewEnd);
        EXPECT_EQ(Scroll_Instance_Into_View_if_Necessary(timeline, c.row, c.instance), 0);
        double start = 0, play = 0, end = 0;
        timeline.Get_Movie_Times(start, play, end);
        SCOPED_TRACE(testing::Message() << "row " << c.row << " instance " << c.instance);
        EXPECT_NEAR(start, c.expectedStart, 1.0 / 600);
        EXPECT_NEAR(end, c.expectedEnd, 1.0 / 600);
        EXPECT_NEAR(play, timeline.Get_instance_struct_Handle(c.row, c.instance)->start_time, 1.0 / 600);
    }
    timeline.Delete_Instance(3, 1, 0);
    view(0, 0, 50);
    EXPECT_EQ(Scroll_Instance_Into_View_if_Necessary(timeline, 3, 1), -1);
    EXPECT_NEAR(playHead(), 0, 1.0 / 600);
}

TEST_F(InstanceTabbing, ControlTabGoesToTheNextSelectedInstanceOnly)
{
    timeline.Set_Instance_Selection(1, 2, 1);   // [50, 60]
    timeline.Set_Instance_Selection(2, 2, 1);   // [50, 55]: the same start, the lower row
    timeline.Set_Instance_Selection(3, 1, 1);   // [100, 110]
    const struct {
        double play;
        UInt32 modifiers;
        bool moved;
        double expected;
    } cases[] = {
        {0, 0, true, 50},
        {49.995, 0, true, 100},   // a start within 0.01 s after the play-head is skipped
        {100, 0, false, 100},     // none after the last
        {100, shiftKey, true, 50},
        {40, shiftKey, false, 40},
    };
    for (const auto& c : cases) {
        view(0, c.play, 200);
        pressTab(controlKey | c.modifiers);
        SCOPED_TRACE(testing::Message() << "play " << c.play << " modifiers " << c.modifiers);
        EXPECT_EQ(Tab_To_Next_Selected_Instance(), c.moved);
        EXPECT_NEAR(playHead(), c.expected, 1.0 / 600);
    }
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 3);   // the selection stays
}

// Label mode and trim-instance mode step through the instances of the selected rows.
TEST_F(InstanceTabbing, LabelModeStepsWithinTheSelectedRows)
{
    SInt32 row = -1, instance = -1;
    EXPECT_EQ(timeline.GetNextInstanceForLabelModeOrTrimInstanceMode(0, instance, row), -1) << "no selected row";
    EXPECT_EQ(std::make_pair(row, instance), std::make_pair(-1, -1));

    timeline.Set_Row_Selection_State(1, 1);
    timeline.Set_Row_Selection_State(2, 1);
    const struct {
        double play;
        SInt32 selectedRow, selectedInstance;   // 0: nothing selected
        long backward;
        SInt32 row, instance;
    } cases[] = {
        {0, 0, 0, 0, 1, 1},      // nothing selected: the first after the play-head
        {0, 1, 1, 0, 1, 1},      // a selected instance ahead of the play-head: the first after the play-head
        {0, 2, 1, 0, 1, 1},
        {12, 1, 1, 0, 2, 1},     // after the selected instance
        {35, 2, 1, 0, 1, 2},     // equal starts after it: the upper row first...
        {52, 1, 2, 0, 2, 2},     // ...then the lower row at the same start
        {52, 2, 2, 0, 2, 2},     // the last of the selected rows stays (row 3 is not selected)
        {35, 2, 2, 1, 1, 2},     // back from the lower row at the same start: the upper row
        {35, 1, 2, 1, 2, 1},
        {35, 1, 1, 1, 1, 1},     // the first stays
    };
    for (const auto& c : cases) {
        timeline.Deselect_all_instances(0);
        if (c.selectedRow)
            timeline.Set_Instance_Selection(c.selectedRow, c.selectedInstance, 1);
        view(0, c.play, 200);
        row = instance = -1;
        EXPECT_EQ(timeline.GetNextInstanceForLabelModeOrTrimInstanceMode(c.backward, instance, row), 0);
        EXPECT_EQ(std::make_pair(row, instance), std::make_pair(c.row, c.instance))
            << "play " << c.play << " selected " << c.selectedRow << "/" << c.selectedInstance << " backward "
            << c.backward;
    }
}
