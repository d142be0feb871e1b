// Padding selected instances and restoring them, the minimum gap, the earliest selected start,
// and closing the gaps after a time.
#include "support/environment.h"
#include "tests/timeline/timeline_fixture.h"

#include <utility>
#include <vector>

namespace {

using PaddedTimes = std::vector<std::pair<double, double>>;


void expectPaddedTimes(const PaddedTimes& got, const PaddedTimes& expected, const char* name)
{
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, 1e-9) << name << " instance " << i + 1;
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-9) << name << " instance " << i + 1;
    }
}

}  // namespace

class Padding : public TimelineTest {
protected:
    // Row 1 holds the instances, all selected; the movie lasts `duration`.
    void fill(const PaddedTimes& times, double duration)
    {
        rows(1);
        timeline.set_movie_duration(duration);
        for (const auto& [start, end] : times)
            timeline.Set_Instance_Selection(1, add(1, start, end), 1);
    }
};

TEST_F(Padding, PaddedNeighboursThatOverlapMeetHalfWayAndRestoringGivesTheOldTimesBack)
{
    struct Case {
        const char* name;
        PaddedTimes before;
        double duration;
        double seconds;
        PaddedTimes padded;
    };
    const Case cases[] = {
        {"overlapping meet half-way", {{10, 20}, {23, 30}}, 100, 2, {{8, 21.5}, {21.5, 32}}},
        // The later start counts in whole seconds (20.7 as 20, below 20.6): they meet, though
        // they do not overlap.
        {"less than a second apart meet", {{10, 20.4}, {20.9, 25}}, 100, 0.2, {{9.8, 20.65}, {20.65, 25.2}}},
        {"a second apart stay apart", {{10, 20.4}, {21.9, 25}}, 100, 0.2, {{9.8, 20.6}, {21.7, 25.2}}},
        {"limited to the movie", {{0.5, 3}}, 3.5, 1, {{0, 3.5}}},
    };
    for (const Case& c : cases) {
        timeline.Dispose_Rows();
        fill(c.before, c.duration);
        ASSERT_EQ(timeline.Expand_all_instances_by_secs(c.seconds), 0) << c.name;
        expectPaddedTimes(visibleTimes(1), c.padded, c.name);
        for (SInt32 n = 1; n <= static_cast<SInt32>(c.before.size()); ++n)
            EXPECT_EQ(record(1, n).padded, n) << c.name;
        timeline.Restore_instances_times_to_unpadded_values();
        expectPaddedTimes(visibleTimes(1), c.before, c.name);
        timeline.Flag_all_instances_as_unpadded();
        EXPECT_EQ(record(1, 1).padded, 0) << c.name;
    }
}

TEST_F(Padding, OnlySelectedInstancesArePaddedAndOnlyWithAMovie)
{
    fill({{10, 20}}, 0);
    EXPECT_EQ(timeline.Expand_all_instances_by_secs(1), -1);
    EXPECT_EQ(visibleTimes(1), (PaddedTimes{{10, 20}}));
    timeline.set_movie_duration(100);
    add(1, 30, 40);
    record(1, 2).padded = 7;   // left from an earlier pass
    ASSERT_EQ(timeline.Expand_all_instances_by_secs(1), 0);
    EXPECT_EQ(visibleTimes(1), (PaddedTimes{{9, 21}, {30, 40}}));
    EXPECT_EQ(record(1, 2).padded, 0);
    EXPECT_EQ(timeline.Get_next_overlapping_padded_instance(1, 1), 0);
}

TEST_F(Padding, TheMinimumGapIsMadeWithoutTurningAnInstanceInsideOut)
{
    struct Case {
        const char* name;
        PaddedTimes before;
        double gap;
        PaddedTimes after;
    };
    const Case cases[] = {
        {"each gives up half", {{0, 10}, {10.5, 20}}, 1, {{0, 9.75}, {10.75, 20}}},
        {"wide enough already", {{0, 10}, {12, 20}}, 1, {{0, 10}, {12, 20}}},
        {"short instances keep at least the shortest length", {{0, 0.2}, {0.3, 0.5}}, 1,
         {{0, kMinimumInstanceLength}, {0.5 - kMinimumInstanceLength, 0.5}}},
    };
    for (const Case& c : cases) {
        timeline.Dispose_Rows();
        fill(c.before, 100);
        timeline.Set_minimum_Time_Gap_all_Instances(c.gap);
        expectPaddedTimes(visibleTimes(1), c.after, c.name);
    }
}

TEST_F(Padding, TheEarliestSelectedStartTakesTheFirstSelectedOfEachRow)
{
    rows(2);
    add(1, 5, 6);
    add(2, 1, 2);
    add(2, 3, 4);
    EXPECT_EQ(timeline.Get_shortest_start_time_instance_selected_row(1), kInstanceDeletedTime);
    timeline.Set_Instance_Selection(1, 1, 1);
    timeline.Set_Instance_Selection(2, 2, 1);
    EXPECT_EQ(timeline.Get_shortest_start_time_instance_selected_row(1), 3);
    EXPECT_EQ(timeline.Get_shortest_start_time_instance_selected_row(0), kInstanceDeletedTime);
}

TEST_F(Padding, ClosingGapsAfterATimeTakesAllRowsTogether)
{
    struct Case {
        const char* name;
        std::vector<PaddedTimes> rows;
        double time;
        TimelineEditProblem result;
        std::vector<PaddedTimes> after;
    };
    const std::vector<Case> cases = {
        Case{"gaps after the time", {PaddedTimes{{0, 4}, {6, 8}, {10, 12}}}, 5, TimelineEditProblem::none, {PaddedTimes{{0, 4}, {5, 7}, {7, 9}}}},
        Case{"rows taken together", {PaddedTimes{{6, 9}}, PaddedTimes{{8, 10}, {12, 13}}}, 5, TimelineEditProblem::none,
             {PaddedTimes{{5, 8}}, PaddedTimes{{7, 9}, {9, 10}}}},
        Case{"a stretch holding the time stays", {PaddedTimes{{3, 6}}, PaddedTimes{{5, 8}, {9, 10}}}, 4, TimelineEditProblem::none,
             {PaddedTimes{{3, 6}}, PaddedTimes{{5, 8}, {8, 9}}}},
        Case{"touching instances stay touching", {PaddedTimes{{6, 8}}, PaddedTimes{{8, 9}}}, 5, TimelineEditProblem::none, {PaddedTimes{{5, 7}}, PaddedTimes{{7, 8}}}},
        Case{"nothing ends after the time", {PaddedTimes{{0, 4}}}, 5, TimelineEditProblem::noStartInstance,
             {PaddedTimes{{0, 4}}}},
    };
    for (const Case& c : cases) {
        timeline.Dispose_Rows();
        rows(static_cast<SInt32>(c.rows.size()));
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (const auto& [start, end] : c.rows[r])
                add(static_cast<SInt32>(r + 1), start, end);
        EXPECT_EQ(timeline.Remove_gaps_between_instances_after_time(c.time), c.result) << c.name;
        ASSERT_EQ(timeline.Number_Code_Rows(), static_cast<SInt32>(c.rows.size())) << c.name;
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            expectPaddedTimes(visibleTimes(static_cast<SInt32>(r + 1)), c.after[r], c.name);
    }
}

TEST_F(Padding, ClosingGapsWithoutInstancesSaysSo)
{
    rows(2);
    EXPECT_EQ(timeline.Remove_gaps_between_instances_after_time(5), TimelineEditProblem::noInstances);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(timeline.Number_Code_Rows(), 2);
}
