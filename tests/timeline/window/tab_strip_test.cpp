// The tab strip of a timeline window: its red and black markers drawn at their times, the tick box,
// tabbing and fitting the marker ranges, and the loop that holds the movie between the black markers.
#include "tests/timeline/blank_movie.h"
#include "spreadsheet/spread_sheet.h"
#include "core/window_types.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "tests/timeline/timeline_window_fixture.h"

#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/input_injection.h"
#include "platform/toolbox/events.h"
#include "support/timeline_changes.h"
#include "timeline/window/tab_strip.h"
#include "timeline/window/view_follow.h"
#include "ui/windows/window_registry.h"

#include <unistd.h>

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr UInt16 kOptionKeyCode = 58;
constexpr SInt16 kStripTop = 38;   // under the 23 px time bar of the default bands
constexpr SInt16 kStripBottom = 52;

}  // namespace

class TabStrip : public TimelineWindowTest {
protected:
    TabStrip() { folder_ = fs::temp_directory_path() / ("qm_tab_strip_" + std::to_string(getpid())); }
    ~TabStrip() override
    {
        platform::releaseAllInput();
        if (timeline.source_movie_window())
            DisposeWindow(timeline.source_movie_window());
        if (movie_)
            CFRelease(movie_);
        fs::remove_all(folder_);
    }

    // Links a blank movie of the length and shows its first 633 s at one second per pixel.
    void link(double seconds)
    {
        fs::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", static_cast<long long>(seconds * 600));
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline.set_source_movie_window(movieWindow);
        timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
        double start = 0, play = 0, end = 633;
        timeline.Set_Movie_Times(start, play, end, 0);
    }
    Movie movie() const { return movie_->quickTimeMovie(); }
    double movieTime() const { return GetMovieTime(movie(), nullptr) / 600.0; }
    void markers(double r1, double r2, double b1, double b2)
    {
        timeline.set_c_instance_marker_a_secs(r1);
        timeline.set_c_instance_marker_b_secs(r2);
        timeline.set_c_loop_marker_a_secs(b1);
        timeline.set_c_loop_marker_b_secs(b2);
    }

    fs::path folder_;
    QTMovie* movie_ = nullptr;
};

TEST_F(TabStrip, MarkersAndTickBoxAreDrawnAtTheirPlaces)
{
    link(700);
    markers(100, 300, 150, 250);
    for (SInt32 on : {0, 1}) {
        SCOPED_TRACE(on);
        timeline.window_state().c_tab_strip_markers_on = on;
        Update_window(timeline);
        const RGBColor red = on ? RGBColor{65535, 0, 0} : RGBColor{30000, 30000, 30000};
        const RGBColor black = on ? RGBColor{0, 0, 0} : RGBColor{47000, 47000, 47000};
        const RGBColor strip{55000, 55000, 55000};
        for (double t : {100.0, 300.0}) {
            const auto x = static_cast<SInt16>(143.5 + t);
            EXPECT_TRUE(near(pixel(x, kStripTop + 1), red)) << t;        // the red triangles hang from the top
            EXPECT_TRUE(near(pixel(x, kStripBottom - 3), strip)) << t;
        }
        for (double t : {150.0, 250.0}) {
            const auto x = static_cast<SInt16>(143.5 + t);
            EXPECT_TRUE(near(pixel(x, kStripBottom - 3), black)) << t;   // the black ones stand on the bottom
            EXPECT_TRUE(near(pixel(x, kStripTop + 1), strip)) << t;
        }
        EXPECT_TRUE(near(pixel(200, kStripTop + 3), strip));
        EXPECT_TRUE(near(pixel(200, kStripBottom - 1), RGBColor{0, 0, 0}));   // the line along its bottom
        // The tick box, left 10 to 22 and top 39 to 50: light blue inside when ticked.
        EXPECT_TRUE(near(pixel(12, kStripTop + 3), on ? RGBColor{36700, 55050, 64880} : RGBColor{50000, 50000, 50000}));
        EXPECT_TRUE(near(pixel(10, kStripTop + 6), RGBColor{10000, 10000, 10000}));
    }
}

TEST_F(TabStrip, AClickInTheTickBoxTurnsTheLoopOnAndHoldsTheMarkersInTheMovie)
{
    link(700);
    EXPECT_EQ(TAB_STRIP___Handle_click_in___Tick_Box(timeline, Point{kStripTop + 5, 30}), 0);
    EXPECT_EQ(TAB_STRIP___Handle_click_in___Tick_Box(timeline, Point{kStripTop + 5, 15}), 1);
    EXPECT_EQ(timeline.window_state().c_tab_strip_markers_on, 1);
    EXPECT_EQ(timeline.c_instance_marker_a_secs(), 0);
    EXPECT_EQ(timeline.c_instance_marker_b_secs(), 700);
    EXPECT_EQ(timeline.c_loop_marker_a_secs(), 0);
    EXPECT_EQ(timeline.c_loop_marker_b_secs(), 700);
    EXPECT_EQ(TAB_STRIP___Handle_click_in___Tick_Box(timeline, Point{kStripTop + 5, 15}), 1);
    EXPECT_EQ(timeline.window_state().c_tab_strip_markers_on, 0);
}

TEST_F(TabStrip, TabbingTheInstanceRangeCarriesTheLoopOnlyWhenItLeavesTheRange)
{
    struct Case {
        double movie;
        bool option;
        double r1, r2, b1, b2;
    };
    for (const Case& c : {Case{700, false, 20, 30, 20, 22}, Case{700, true, 11, 21, 12, 14},
                          Case{25, false, 15, 25, 15, 17}}) {
        SCOPED_TRACE(c.movie + c.option);
        if (timeline.source_movie_window()) {
            DisposeWindow(timeline.source_movie_window());
            timeline.set_source_movie_window(nullptr);
            CFRelease(movie_);
        }
        link(c.movie);
        markers(10, 20, 12, 14);
        ShowWindow(timeline.window_ref());
        SelectWindow(timeline.window_ref());
        if (c.option)
            ASSERT_TRUE(platform::injectKey(kOptionKeyCode, optionKey, true));
        TAB_STRIP___Do_Tab_RED_Markers(timeline, 1);
        platform::releaseAllInput();
        EXPECT_DOUBLE_EQ(timeline.c_instance_marker_a_secs(), c.r1);
        EXPECT_DOUBLE_EQ(timeline.c_instance_marker_b_secs(), c.r2);
        EXPECT_DOUBLE_EQ(timeline.c_loop_marker_a_secs(), c.b1);
        EXPECT_DOUBLE_EQ(timeline.c_loop_marker_b_secs(), c.b2);
    }
}

TEST_F(TabStrip, TheLoopSendsThePlayingMovieBackAndHoldsAPausedOneAtItsEnd)
{
    link(700);
    markers(10, 100, 40, 60);
    timeline.window_state().c_tab_strip_markers_on = 1;
    SetMovieTimeValue(movie(), 70 * 600);
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 0);
    EXPECT_EQ(movieTime(), 70);   // paused and not forced: left alone
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 1);
    EXPECT_EQ(movieTime(), 60);
    SetMovieTimeValue(movie(), 20 * 600);
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 1);
    EXPECT_EQ(movieTime(), 40);

    StartMovie(movie());
    SetMovieTimeValue(movie(), 61 * 600);
    double fraction = 0;
    const SInt32 x = Get_Position_of_time_line_Cursor(timeline, fraction);
    EXPECT_EQ(x, static_cast<SInt32>(143.5 + 60));   // the line stays on the loop's end
    EXPECT_NEAR(movieTime(), 40, 1);                  // while the movie starts the loop again
    StopMovie(movie());

    timeline.window_state().c_tab_strip_markers_on = 0;
    SetMovieTimeValue(movie(), 70 * 600);
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 1);
    EXPECT_EQ(movieTime(), 70);
}

TEST_F(TabStrip, TheLoopKeepsItsLengthInsideTheInstanceRange)
{
    struct Case {
        double b1, b2;
        double fitted1, fitted2;
    };
    for (const Case& c : {Case{30, 35, 25, 30}, Case{5, 8, 10, 13}, Case{12, 14, 12, 14}, Case{0, 100, 10, 30}}) {
        SCOPED_TRACE(c.b1);
        markers(10, 30, c.b1, c.b2);
        TAB_STRIP___Limit_Black_markers_to_inside_Red_Markers(timeline, 0);
        EXPECT_DOUBLE_EQ(timeline.c_loop_marker_a_secs(), c.fitted1);
        EXPECT_DOUBLE_EQ(timeline.c_loop_marker_b_secs(), c.fitted2);
    }
}

TEST_F(TabStrip, NearerMarkersWinAndTheBlackStartWinsATie)
{
    link(700);
    markers(100, 300, 100, 101);
    SInt32 kind = 0, end = 0;
    TAB_STRIP___Get_Strip_OBJECT_clicked_in(timeline, Point{kStripBottom - 1, static_cast<SInt16>(143.5 + 100)}, kind,
                                            end);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(end, 1);
    TAB_STRIP___Get_Strip_OBJECT_clicked_in(timeline, Point{kStripTop + 1, static_cast<SInt16>(143.5 + 300)}, kind,
                                            end);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(end, 2);
    TAB_STRIP___Get_Strip_OBJECT_clicked_in(timeline, Point{kStripTop + 1, static_cast<SInt16>(143.5 + 200)}, kind,
                                            end);
    EXPECT_EQ(kind, 0);
}

// A marker dragged with the mouse is announced once per step of the drag and once when it is let go,
// each time with the timeline's window and number.
TEST_F(TabStrip, ADraggedMarkerIsAnnouncedOncePerStepAndOnRelease)
{
    link(700);
    markers(100, 300, 100, 101);
    testsupport::TimelineChanges announced;
    EXPECT_EQ(TAB_STRIP___Handle_click_in___MARKERS(timeline, Point{kStripTop + 1, static_cast<SInt16>(143.5 + 300)}),
              1);
    ASSERT_EQ(announced.seen.size(), 2u);
    for (const TimelineChange& change : announced.seen) {
        EXPECT_EQ(change.kinds, kTimelineChangeMarkersDragged);
        EXPECT_EQ(change.window, NSWindow::fromWindowRef(timeline.window_ref()));
        EXPECT_EQ(change.timeline, timeline.window_unique_number());
    }
}

// A sheet window made and shown sends the playing movie of the front timeline back into its loop;
// one made without being shown leaves it.
TEST_F(TabStrip, ANewSheetShownSendsThePlayingMovieBackIntoTheLoop)
{
    link(700);
    markers(10, 100, 40, 60);
    timeline.window_state().c_tab_strip_markers_on = 1;
    WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
    for (const auto& [show, after] : {std::pair{0, 70.0}, std::pair{1, 40.0}}) {
        StartMovie(movie());
        SetMovieTimeValue(movie(), 70 * 600);
        WindowRef sheet = Create_New_MULTICELL_Window(1, 1, Rect{0, 0, 0, 0}, 1, show, KQSpreadsheetType_Statistical,
                                                      0);
        ASSERT_NE(sheet, nullptr);
        // The movie keeps playing while the sheet is made: a second's margin tells 70 from 40.
        EXPECT_NEAR(movieTime(), after, 1.0) << show;
        StopMovie(movie());
        DisposeWindow(sheet);
    }
    WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
}
