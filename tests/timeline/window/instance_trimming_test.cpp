// Trimming and splitting the selected instance at the play-head, and shifting the instances right
// of the play-head, on a timeline with a movie; each change is one undo step.
#include "tests/timeline/movie_timeline_fixture.h"

#include "support/environment.h"
#include "tests/timeline/visible_times.h"
#include "timeline/window/timeline_commands.h"
#include "ui/windows/carbon_host_window.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Times = InstanceTimes;

}  // namespace

class InstanceTrimming : public MovieTimelineTest {
protected:
    InstanceTrimming() : MovieTimelineTest("trimming")
    {
        rows(2);
        timeline.Add_Instance(1, 10, 20, 0, 0);
        timeline.Add_Instance(1, 30, 40, 0, 0);
        timeline.Add_Instance(2, 25, 28, 0, 0);
        view(0, 0, 100);
    }
    Times visibleTimes(SInt32 row) const { return visibleInstanceTimes(timeline, row); }
    void select(const std::vector<std::pair<SInt32, SInt32>>& instances)
    {
        timeline.Deselect_all_instances(0);
        for (const auto& [row, instance] : instances)
            timeline.Set_Instance_Selection(row, instance, 1);
    }
    std::string lastMessage() const
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.empty() ? "" : shown.back().alert.messageText;
    }
    void undo() { timeline.UNDO_or_REDO__from_dictionary_Item(0); }
    // The selection and play-head of a case, a second after the last, with a message answered
    // when one is expected.
    void prepare(const std::vector<std::pair<SInt32, SInt32>>& selected, double play, bool message)
    {
        testsupport::scriptedPrompts().reset();
        if (message)
            testsupport::scriptedPrompts().queueAnswer(1);
        select(selected);
        view(0, play, 100);
        clock.advance(1);
    }

    testsupport::ScopedFakeClock clock;
    const Times original1_{{10, 20}, {30, 40}};
    const Times original2_{{25, 28}};
};

TEST_F(InstanceTrimming, TrimMovesTheNearerEdgeToThePlayHead)
{
    const struct {
        std::vector<std::pair<SInt32, SInt32>> selected;
        double play;
        Times after;
        double playAfter;
        std::vector<std::pair<SInt32, SInt32>> selectedAfter;
        const char* message;
    } cases[] = {
        {{{1, 1}}, 15, {{15, 20}, {30, 40}}, 20, {{1, 1}}, ""},           // a tie trims the start
        {{{1, 1}}, 12, {{12, 20}, {30, 40}}, 20, {{1, 1}}, ""},
        {{{1, 1}}, 18, {{10, 18}, {30, 40}}, 30, {{1, 2}}, ""},           // the next is selected
        {{{1, 2}}, 38, {{10, 20}, {30, 38}}, 38, {}, ""},                 // no next in the row
        {{{1, 2}}, 45, {{10, 20}, {30, 45}}, 45, {}, ""},                 // past the end lengthens it
        {{{1, 1}, {1, 2}}, 15, original1_, 15, {{1, 1}, {1, 2}}, "Please select a single instance."},
        {{}, 15, original1_, 15, {}, "Please select a single instance."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "play " << c.play << " selected " << c.selected.size());
        prepare(c.selected, c.play, *c.message);
        EXPECT_EQ(Trim(), 0);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(visibleTimes(1), c.after);
        EXPECT_EQ(visibleTimes(2), original2_);
        EXPECT_NEAR(playHead(), c.playAfter, 1.0 / 600);
        std::vector<std::pair<SInt32, SInt32>> selected;
        for (SInt32 n = 1; n <= 2; ++n) {
            if (timeline.Get_Instance_Selection(1, n))
                selected.emplace_back(1, n);
        }
        EXPECT_EQ(selected, c.selectedAfter);
        if (!*c.message) {
            undo();
            EXPECT_EQ(visibleTimes(1), original1_);
        }
    }
}

TEST_F(InstanceTrimming, SplitLeavesTwoHalvesApartAndUndoJoinsThem)
{
    const struct {
        std::vector<std::pair<SInt32, SInt32>> selected;
        double play;
        SInt32 result;
        Times after;
        const char* message;
    } cases[] = {
        {{{1, 1}}, 15, 0, {{10, 15 - 1e-6}, {15 + 1e-6, 20}, {30, 40}}, ""},
        {{{1, 2}, {1, 1}}, 15, 0, {{10, 15 - 1e-6}, {15 + 1e-6, 20}, {30, 40}}, ""},   // the first selected
        {{{1, 1}}, 10, -1, original1_, "Please place the Timeline cursor over the selected instance."},
        {{{1, 1}}, 20, -1, original1_, "Please place the Timeline cursor over the selected instance."},
        {{}, 15, -1, original1_, "Please select an instance in a Timeline."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "play " << c.play << " selected " << c.selected.size());
        prepare(c.selected, c.play, *c.message);
        EXPECT_EQ(Split_Instance_First_Selected_instance_in_Front_Timeline__y702(), c.result);
        EXPECT_EQ(lastMessage(), c.message);
        const Times after = visibleTimes(1);
        ASSERT_EQ(after.size(), c.after.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_NEAR(after[k].first, c.after[k].first, 1e-9) << k;
            EXPECT_NEAR(after[k].second, c.after[k].second, 1e-9) << k;
        }
        if (c.result == 0) {
            EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 2) << "the first half and the new one";
            undo();
            EXPECT_EQ(visibleTimes(1), original1_);
        }
    }
}

// Split acts on the timeline of the front window, also when that is its movie window and another
// timeline's window lies in front of its own, as Trim does. The movie window is its timeline's
// child, as in the program: it stays just in front of its timeline in the window list.
TEST_F(InstanceTrimming, SplitActsOnTheTimelineOfTheFrontMovieWindow)
{
    Time_Line__ other;
    const Rect bounds{120, 120, 520, 920};
    other.set_window_ref(WINDOW__Create_Carbon_Host_Window(bounds, NSWindowStyleMaskTitled));
    WINDOW_LIST_PRV__Add_Window(other.window_ref(), TIMELINE_WINDOW, &other, TIMELINE_WINDOW);
    NSWindow::fromWindowRef(timeline.window_ref())
        ->addChildWindow_ordered(NSWindow::fromWindowRef(timeline.source_movie_window()), NSWindowAbove);
    for (WindowRef window : {timeline.window_ref(), other.window_ref(), timeline.source_movie_window()}) {
        ShowWindow(window);
        SelectWindow(window);
    }
    prepare({{1, 1}}, 15, false);
    EXPECT_EQ(Split_Instance_First_Selected_instance_in_Front_Timeline__y702(), 0);
    EXPECT_EQ(lastMessage(), "");
    EXPECT_EQ(visibleTimes(1).size(), 3u);
    WINDOW_LIST_PRV__Remove_Window(other.window_ref());
}

TEST_F(InstanceTrimming, InstancesRightOfThePlayHeadShiftAsOneUndoStep)
{
    const struct {
        bool removeGap;   // else nudge right
        double play;
        SInt32 result;
        Times after1, after2;
    } cases[] = {
        {true, 22, 0, {{10, 20}, {27, 37}}, {{22, 25}}},   // the gap up to row 2's instance closes
        {true, 25, 0, original1_, original2_},            // an instance at the play-head: no gap
        {true, 41, -1, original1_, original2_},           // nothing after the play-head
        {false, 22, 0, {{10, 20}, {30.002, 40.002}}, {{25.002, 28.002}}},
        {false, 41, -1, original1_, original2_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.removeGap ? "remove gap" : "nudge") << " play " << c.play);
        view(0, c.play, 100);
        clock.advance(1);
        timeline.set_changed_since_save(0);
        const SInt32 result = c.removeGap ? Remove_unused_instance_time_to_the_right_of_playhead()
                                          : Nudge_all_instances_on_the_right_of_the_playhead_to_the_right();
        EXPECT_EQ(result, c.result);
        const Times after1 = visibleTimes(1), after2 = visibleTimes(2);
        ASSERT_EQ(after1.size(), c.after1.size());
        for (std::size_t k = 0; k < after1.size(); ++k) {
            EXPECT_NEAR(after1[k].first, c.after1[k].first, 1e-9) << k;
            EXPECT_NEAR(after1[k].second, c.after1[k].second, 1e-9) << k;
        }
        ASSERT_EQ(after2.size(), 1u);
        EXPECT_NEAR(after2[0].first, c.after2[0].first, 1e-9);
        EXPECT_EQ(timeline.changed_since_save(), c.result == 0 ? 1 : 0);
        if (c.result == 0 && after1 != original1_) {
            undo();
            EXPECT_EQ(visibleTimes(1), original1_);
            EXPECT_EQ(visibleTimes(2), original2_);
        }
    }
}
