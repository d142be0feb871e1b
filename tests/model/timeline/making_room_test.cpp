#include "tests/timeline/timeline_fixture.h"

#include "codewindow/coding_engine.h"
#include "support/scoped_preference.h"
#include "model/timeline/making_room.h"
#include "core/undo_flags.h"

#include <limits>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using Stretch = std::pair<double, double>;

constexpr double kGap = kInstanceSeparationGap;
constexpr double kTolerance = 1e-9;

struct Room {
    const char* name;
    std::vector<Stretch> existing;   // added in this order
    double movie;                  // movie duration, 0 = none; the new instance is limited to it
    Stretch requested;
    SInt32 result;
    std::vector<Stretch> expectedExisting;   // in slot order after the call
    Stretch expectedNew;
};

void PrintTo(const Room& room, std::ostream* os)
{
    *os << room.name;
}

class MakingRoom : public TimelineTest, public testing::WithParamInterface<Room> {};

void expectTimes(const Stretch& actual, const Stretch& expected, const char* what)
{
    EXPECT_NEAR(actual.first, expected.first, kTolerance) << what;
    EXPECT_NEAR(actual.second, expected.second, kTolerance) << what;
}

TEST_P(MakingRoom, ScalesPacksAndFits)
{
    const Room& c = GetParam();
    rows(1);
    for (const auto& [start, end] : c.existing)
        add(1, start, end);
    timeline.set_movie_duration(c.movie);

    double start = c.requested.first;
    double end = c.requested.second;
    const SInt32 result = timeline.Add_Instance_by_making_room(1, start, end, 0, c.movie > 0);

    ASSERT_EQ(result, c.result);
    const SInt32 existing = static_cast<SInt32>(c.existing.size());
    ASSERT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), existing + (result ? 1 : 0));
    for (SInt32 n = 1; n <= existing; ++n)
        expectTimes(times(1, n), c.expectedExisting[n - 1], "existing");
    if (!result) {
        EXPECT_EQ(start, c.requested.first);
        EXPECT_EQ(end, c.requested.second);
        return;
    }
    expectTimes(times(1, result), c.expectedNew, "new");
    expectTimes({start, end}, times(1, result), "caller's times");
    const instance_STRUCT& added = record(1, result);
    EXPECT_EQ(added.requested_start_time, c.requested.first);
    EXPECT_EQ(added.requested_end_time, c.requested.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakingRoom,
    testing::Values(
        Room{"OverlapsOne", {{0, 10}}, 0, {5, 15}, 2, {{0, 7.5}}, {7.5 + kGap, 15}},
        Room{"Touching", {{0, 10}}, 0, {10, 20}, 2, {{0, 10}}, {10 + kGap, 20}},
        Room{"OverlapsTwoAddedOutOfOrder", {{20, 30}, {0, 10}}, 0, {5, 25}, 3, {{0, 7.5}, {22.5, 30}},
             {7.5 + kGap, 22.5 - kGap}},
        Room{"NoOverlap", {{0, 10}}, 0, {12, 18}, 2, {{0, 10}}, {12, 18}},
        Room{"CoversOneAtItsMidpoint", {{10, 20}}, 0, {0, 30}, 2, {{11.25, 18.75}}, {0, 30}},
        Room{"InsideOne", {{0, 30}}, 0, {20, 25}, 2, {{0, 30.0 * 6 / 7}}, {30.0 * 6 / 7 + kGap, 30}},
        // The instance holding the new end comes before the one wholly inside: nothing moves.
        Room{"HoldsOneAndEndsInAnother", {{5, 40}, {10, 20}}, 0, {0, 30}, 3, {{5, 40}, {10, 20}}, {0, 40}},
        Room{"LimitedAtMovieEnd", {{50, 58}}, 60, {56, 70}, 2, {{50, 50 + 80.0 / 11}}, {50 + 80.0 / 11 + kGap, 60}},
        Room{"WhollyBeyondMovieEndLeavesRowAlone", {{55, 80}}, 60, {70, 90}, 0, {{55, 80}}, {}},
        Room{"DurationZero", {{0, 10}}, 0, {5, 5}, 0, {{0, 10}}, {}},
        Room{"Reversed", {{0, 10}}, 0, {15, 5}, 0, {{0, 10}}, {}},
        Room{"NotFinite", {{2, 10}}, 0, {0, std::numeric_limits<double>::infinity()}, 0, {{2, 10}}, {}}),
    [](const testing::TestParamInfo<Room>& info) { return info.param.name; });

TEST_F(MakingRoom, UndoableCallKeepsTheRowsTimesBeforeTheCallForUndo)
{
    rows(2);
    add(2, 0, 10);
    add(2, 20, 30);
    timeline.Set_Instance_Times(2, 1, 1, 9, 0);   // undo times now (0, 10), times (1, 9)
    Set_Undo_Flags(7, 8, 9, 0);

    double start = 25;
    double end = 21;
    EXPECT_EQ(timeline.Add_Instance_by_making_room(2, start, end, 1, 0), 0);
    EXPECT_EQ(record(2, 1).undo_start_time, 0);
    SInt32 a = 0, b = 0, c = 0, d = 0;
    Get_Undo_Flags(a, b, c, d);
    EXPECT_EQ(d, 0);

    start = 5;
    end = 25;
    const SInt32 added = timeline.Add_Instance_by_making_room(2, start, end, 1, 0);
    ASSERT_EQ(added, 3);
    EXPECT_EQ(record(2, 1).undo_start_time, 1);
    EXPECT_EQ(record(2, 1).undo_end_time, 9);
    EXPECT_EQ(record(2, 2).undo_start_time, 20);
    EXPECT_EQ(record(2, 2).undo_end_time, 30);
    EXPECT_EQ(record(2, added).undo_start_time, kInstanceDeletedTime);
    EXPECT_EQ(record(2, added).undo_end_time, kInstanceNewForUndoEndTime);
    Get_Undo_Flags(a, b, c, d);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(c, 9);
    EXPECT_EQ(d, 2);
}

TEST_F(MakingRoom, DeletedInstancesAreNeitherMetNorCountedAsTheLast)
{
    rows(1);
    add(1, 0, 10);
    add(1, 12, 20);
    timeline.Remove_Instance(1, 2);
    EXPECT_EQ(timeline.INSTANCE__Get_instance_with_longest_end_time(1), 1);

    double start = 15;
    double end = 18;
    EXPECT_EQ(timeline.Add_Instance_by_making_room(1, start, end, 0, 0), 3);
    EXPECT_EQ(times(1, 1), (Stretch{0, 10}));
    EXPECT_TRUE(record(1, 2).is_deleted());
    EXPECT_EQ(times(1, 3), (Stretch{15, 18}));
}

}  // namespace

namespace {

TEST_F(MakingRoom, ALateNewInstanceLeavesTheDeletedInstancesAlone)
{
    rows(1);
    add(1, 0, 10);
    add(1, 12, 20);
    timeline.Remove_Instance(1, 2);
    const Stretch deleted = times(1, 2);

    for (const Stretch requested : {Stretch{kInstanceDeletedTime + 2, kInstanceDeletedTime + 30},
                                  Stretch{kInstanceDeletedTime - 5, kInstanceDeletedTime + 5}}) {
        double start = requested.first;
        double end = requested.second;
        timeline.Add_Instance_by_making_room(1, start, end, 0, 0);
        EXPECT_EQ(times(1, 1), (Stretch{0, 10}));
        EXPECT_EQ(times(1, 2), deleted);
    }
}

TEST(DontMergeDuringCoding, FollowsTheCapturePreference)
{
    const ScopedPreference merge(CFSTR("Capture"), CFSTR("merge_overlapping_instances"), true);
    EXPECT_FALSE(Key__dont_merge_instances_during_coding());
    merge.setBool(false);
    EXPECT_TRUE(Key__dont_merge_instances_during_coding());
}

}  // namespace
