#include "timeline_fixture.h"

#include "platform/appkit/services/notification_center.h"
#include "platform/cf/dictionary.h"
#include "support/environment.h"
#include "support/timeline_changes.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_timeline_edits.h"

#include <functional>
#include <limits>
#include <tuple>
#include <vector>

namespace {

struct Insertion {
    const char* name;
    double movie;     // movie duration; 0 = no movie
    SInt32 limit;
    double start, end;
    bool added;
    double expectedStart, expectedEnd;
};

class AddInstance : public TimelineTest, public testing::WithParamInterface<Insertion> {};

TEST_P(AddInstance, OrdersLimitsAndRefuses)
{
    const Insertion& c = GetParam();
    rows(1);
    timeline.set_movie_duration(c.movie);
    const SInt32 result = timeline.Add_Instance(1, c.start, c.end, 0, c.limit);
    EXPECT_EQ(timeline.changed_since_save(), 1);
    if (!c.added) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), 0);
        return;
    }
    ASSERT_EQ(result, 1);
    const instance_STRUCT& r = record(1, 1);
    EXPECT_DOUBLE_EQ(r.start_time, c.expectedStart);
    EXPECT_DOUBLE_EQ(r.end_time, c.expectedEnd);
    EXPECT_DOUBLE_EQ(r.requested_start_time, c.expectedStart);
    EXPECT_DOUBLE_EQ(r.requested_end_time, c.expectedEnd);
    EXPECT_EQ(r.unique_ID()[0], 0);
    EXPECT_EQ(r.selected, 0);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, AddInstance,
    testing::Values(
        Insertion{"Reversed", 0, 0, 12.0, 10.0, true, 10.0, 12.0},
        Insertion{"TooShort", 0, 0, 5.0, 5.0000005, false, 0, 0},
        Insertion{"ZeroLength", 0, 0, 5.0, 5.0, false, 0, 0},
        Insertion{"MinimumLength", 0, 0, 5.0, 5.000001, true, 5.0, 5.000001},
        Insertion{"NegativeClampedToMovie", 60, 1, -3.0, 4.0, true, 0.0, 4.0},
        Insertion{"EndClampedToMovie", 60, 1, 50.0, 90.0, true, 50.0, 60.0},
        Insertion{"WhollyBeyondMovie", 60, 1, 70.0, 90.0, false, 0, 0},
        Insertion{"UnlimitedWithMovie", 60, 0, 70.0, 90.0, true, 70.0, 90.0},
        Insertion{"NoMovieNoLimit", 0, 1, -3.0, 90.0, true, -3.0, 90.0},
        Insertion{"NotANumber", 0, 0, kNaN, 4.0, false, 0, 0},
        Insertion{"Infinite", 60, 1, 1.0, std::numeric_limits<double>::infinity(), false, 0, 0}),
    [](const testing::TestParamInfo<Insertion>& info) { return std::string(info.param.name); });

TEST_F(TimelineTest, AddInstanceRefusesRowsOutOfRange)
{
    rows(2);
    EXPECT_EQ(timeline.Add_Instance(0, 1, 2, 0, 0), 0);
    EXPECT_EQ(timeline.Add_Instance(3, 1, 2, 0, 0), 0);
    EXPECT_EQ(timeline.count_number_of_instances_in_timeline(), 0);
}

TEST_F(TimelineTest, NewInstanceTakesTheLastSlotWhateverItsStart)
{
    rows(1);
    add(1, 30, 40);
    add(1, 20, 25);
    add(1, 10, 15);
    EXPECT_EQ(add(1, 0, 5), 4);
    EXPECT_EQ(times(1, 4), std::make_pair(0.0, 5.0));
    EXPECT_EQ(times(1, 1), std::make_pair(30.0, 40.0));
}

TEST_F(TimelineTest, UndoTimesMarkAnInstanceAddedForUndo)
{
    rows(1);
    timeline.Add_Instance(1, 10, 20, 1, 0);
    timeline.Add_Instance(1, 30, 40, 0, 0);
    EXPECT_EQ(record(1, 1).undo_start_time, 36'000'000.0);
    EXPECT_EQ(record(1, 1).undo_end_time, 36'000'003.0);
    EXPECT_EQ(record(1, 2).undo_start_time, 30.0);
    EXPECT_EQ(record(1, 2).undo_end_time, 40.0);
}

TEST_F(TimelineTest, RemoveInstanceDeletesInPlace)
{
    rows(1);
    add(1, 10, 20);
    EXPECT_EQ(timeline.Remove_Instance(1, 1), 1);
    EXPECT_EQ(times(1, 1), std::make_pair(36'000'000.0, 36'000'021.0));
    EXPECT_EQ(record(1, 1).undo_start_time, 36'000'000.0);
    EXPECT_EQ(record(1, 1).undo_end_time, 36'000'001.0);
    EXPECT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), 1);
    EXPECT_EQ(timeline.Remove_Instance(1, 2), 0);
}

TEST_F(TimelineTest, LookupOutsideTheRowGivesNull)
{
    rows(1);
    add(1, 1, 2);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(1, 2), nullptr);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(1, 0), nullptr);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(0, 1), nullptr);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(2, 1), nullptr);
}

TEST_F(TimelineTest, NthVisibleInstanceWalksTheRows)
{
    rows(3);
    add(1, 1, 2);
    add(1, 3, 4);
    for (double t : {1.0, 3.0, 5.0})
        add(3, t, t + 1);
    const std::vector<std::tuple<SInt32, SInt32, SInt32>> cases{{1, 1, 1}, {3, 3, 1}, {5, 3, 3}, {7, 3, 5}, {0, 0, 0}};
    for (const auto& [n, row, instance] : cases) {
        SInt32 r = -1;
        SInt32 i = -1;
        timeline.get_Nth_Visible_instance(n, r, i);
        EXPECT_EQ(std::make_pair(r, i), std::make_pair(row, instance)) << "n = " << n;
    }
    EXPECT_EQ(timeline.count_number_of_VISIBLE_instances_in_timeline(), 5);
}

class NoticeTest : public TimelineTest {
protected:
    NoticeTest()
    {
        window = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
        timeline.set_ns_window(window);
        WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        token = NSNotificationCenter::defaultCenter()->addObserver(
            CFSTR("timeline_modified"), nullptr, [this](const NSNotification& notice) {
                posted.push_back(static_cast<const NSWindow*>(CFDictionaryGetValue(notice.userInfo(), CFSTR("window"))));
            });
    }
    ~NoticeTest() override { NSNotificationCenter::defaultCenter()->removeObserver(token); }

    NSWindow* window;
    NSNotificationCenter::Token token;
    std::vector<const NSWindow*> posted;
};

TEST_F(NoticeTest, EveryNewInstanceIsAnnouncedForTheWindow)
{
    rows(1);
    add(1, 1, 2);
    add(1, 3, 4);
    EXPECT_EQ(posted, (std::vector<const NSWindow*>{window, window}));
    EXPECT_EQ(timeline.instances_changed(), 1);
}

TEST_F(NoticeTest, NoNoticeWhileSuppressedOrRefused)
{
    rows(1);
    timeline.set_suppress_change_notices(1);
    add(1, 1, 2);
    timeline.set_suppress_change_notices(0);
    add(1, 5, 5);
    EXPECT_TRUE(posted.empty());
}

// Between Begin_Change and End_Change the edits gather into one notice naming the kinds and rows.
TEST_F(NoticeTest, ChangesOfABatchAreAnnouncedOnceWithWhatChanged)
{
    rows(3);
    struct Case {
        const char* name;
        std::function<void()> edit;
        UInt32 kinds;
        std::vector<SInt32> rows;   // empty: any row
        const char* oldName;
    };
    const Case cases[] = {
        {"rows in order, once each", [&] { add(3, 1, 2); add(1, 1, 2); add(3, 5, 6); }, kTimelineChangeInstances, {1, 3}, nullptr},
        {"any row covers them all",
         [&] {
             add(2, 3, 4);
             timeline.Note_Change(kTimelineChangeRows);
             add(1, 8, 9);
         },
         kTimelineChangeInstances | kTimelineChangeRows, {}, nullptr},
        {"nested batches",
         [&] {
             timeline.Begin_Change();
             add(2, 5, 6);
             timeline.End_Change();
             timeline.Note_Change(kTimelineChangeRowLook, 1);
         },
         kTimelineChangeInstances | kTimelineChangeRowLook, {1, 2}, nullptr},
        {"a rename alone", [&] { timeline.Note_Row_Renamed(2, CFSTR("Old")); }, kTimelineChangeRowName, {2}, "Old"},
        {"a rename among edits",
         [&] {
             add(1, 10, 11);
             timeline.Note_Row_Renamed(2, CFSTR("Old"));
         },
         kTimelineChangeInstances | kTimelineChangeRows, {1, 2}, nullptr},
    };
    testsupport::TimelineChanges announced;
    std::vector<TimelineChange>& changes = announced.seen;
    for (const Case& c : cases) {
        changes.clear();
        timeline.Begin_Change();
        c.edit();
        EXPECT_TRUE(changes.empty()) << c.name;
        timeline.End_Change();
        ASSERT_EQ(changes.size(), 1u) << c.name;
        EXPECT_EQ(changes[0].window, window) << c.name;
        EXPECT_EQ(changes[0].timeline, timeline.window_unique_number()) << c.name;
        EXPECT_EQ(changes[0].kinds, c.kinds) << c.name;
        EXPECT_EQ(changes[0].rows, c.rows) << c.name;
        EXPECT_EQ(changes[0].old_name ? CFStringToUTF8(changes[0].old_name.get()) : "", c.oldName ? c.oldName : "") << c.name;
    }
}

TEST_F(NoticeTest, NoticeNeedsATimelineWindow)
{
    NSWindow* other = new NSWindow(NSMakeRect(0, 0, 50, 50), NSWindowStyleMaskTitled);
    NOTIFICATION__Timeline_Instances_have_been_modified(other);
    NOTIFICATION__Timeline_Instances_have_been_modified(nullptr);
    EXPECT_TRUE(posted.empty());
    other->close();
}

}  // namespace

// The last change announced stamps the timeline with the wall clock in whole seconds; a change that
// is not announced leaves the stamp.
TEST_F(NoticeTest, AnAnnouncedChangeStampsItsTime)
{
    testsupport::ScopedFakeClock clock(1000.0, 1.7e9 + 0.75);
    rows(1);
    add(1, 1, 2);
    EXPECT_EQ(timeline.Get_Time_Line_Window_last_Modificiation_Time(), 1.7e9);
    clock.advance(90);
    timeline.set_suppress_change_notices(1);
    add(1, 3, 4);
    EXPECT_EQ(timeline.Get_Time_Line_Window_last_Modificiation_Time(), 1.7e9);
    timeline.set_suppress_change_notices(0);
    add(1, 5, 6);
    EXPECT_EQ(timeline.Get_Time_Line_Window_last_Modificiation_Time(), 1.7e9 + 90);
}
