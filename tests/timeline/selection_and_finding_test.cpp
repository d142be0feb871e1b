// Selection of rows and instances, the selection order, and the finders of instances by time and
// by selection, on a timeline without a window.
#include "tests/timeline/timeline_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using Place = std::pair<SInt32, SInt32>;   // row, instance

class Selection : public TimelineTest {
protected:
    SInt32 add(SInt32 row, double start, double end)
    {
        rows(row);
        return TimelineTest::add(row, start, end);
    }
    instance_STRUCT& at(SInt32 row, SInt32 instance) { return record(row, instance); }
    void selectRows(std::initializer_list<SInt32> selected)
    {
        for (SInt32 row : selected)
            timeline.Set_Row_Selection_State(row, 1);
    }
    std::vector<SInt32> selectedRows() const
    {
        std::vector<SInt32> result;
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
            if (timeline.Get_Row_Selection_Status(row))
                result.push_back(row);
        return result;
    }

};

TEST_F(Selection, RowQueriesCountFromTheTop)
{
    rows(8);
    selectRows({2, 5, 7});
    struct Case {
        SInt32 n;
        SInt32 row;
    };
    for (const Case& c : {Case{1, 2}, Case{2, 5}, Case{3, 7}, Case{4, 0}, Case{0, 0}})
        EXPECT_EQ(timeline.Nth_Selected_Row(c.n), c.row) << c.n;
    EXPECT_EQ(timeline.First_Selected_Row(), 2);
    EXPECT_EQ(timeline.Count_Selected_Rows(), 3);
    SInt32 top = -1, bottom = -1;
    timeline.Get_top_and_bottom_SELECTED_ROWS(top, bottom);
    EXPECT_EQ(std::make_pair(top, bottom), std::make_pair(2, 7));

    timeline.Deselect_all_rows();
    timeline.Get_top_and_bottom_SELECTED_ROWS(top, bottom);
    EXPECT_EQ(std::make_pair(top, bottom), std::make_pair(0, 0));
    EXPECT_EQ(timeline.First_Selected_Row(), 0);

    for (auto [state, stored] : {std::pair{5, 1}, std::pair{1, 1}, std::pair{0, 0}, std::pair{-3, 0}}) {
        timeline.Set_Row_Selection_State(3, state);
        EXPECT_EQ(timeline.Get_Handle_to_row_struct(3)->selected, stored) << state;
    }
    EXPECT_EQ(timeline.Get_Row_Selection_Status(0), 0);
    EXPECT_EQ(timeline.Get_Row_Selection_Status(9), 0);
}

TEST_F(Selection, RangesSelectRowsWithTheirInstancesAndNothingElse)
{
    for (SInt32 row = 1; row <= 4; ++row)
        add(row, row, row + 0.5);
    struct Case {
        SInt32 first, last;
        std::vector<SInt32> rows;
    };
    const Case cases[] = {
        {0, 2, {1, 2}},   // out of range: nothing changes
        {2, 5, {1, 2}},
        {2, 3, {2, 3}},
        {3, 3, {3}},
        {3, 2, {}},       // first after last: nothing stays selected
    };
    timeline.Select_all_rows_and_instances_bewtween_rows_deselect_others(1, 2);
    for (const Case& c : cases) {
        timeline.Select_all_rows_and_instances_bewtween_rows_deselect_others(c.first, c.last);
        EXPECT_EQ(selectedRows(), c.rows) << c.first << ".." << c.last;
        for (SInt32 row = 1; row <= 4; ++row)
            EXPECT_EQ(timeline.Everything_in_Row_is_of_selection(row, timeline.Get_Row_Selection_Status(row)), 1)
                << "instances follow their row " << row;
    }
    timeline.Deselect_all_rows_and_instances(0);
    EXPECT_EQ(selectedRows(), std::vector<SInt32>{});
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 0);
}

TEST_F(Selection, AWholeRowMatchesOnlyWhenItsFlagAndEveryVisibleInstanceDo)
{
    add(1, 1, 2);
    add(1, 3, 4);
    rows(2);
    timeline.Set_Selection_State_for_Row_and_All_instances_in_Row(1, 1);
    EXPECT_EQ(timeline.Everything_in_Row_is_of_selection(1, 1), 1);
    at(1, 2).selected = 0;
    EXPECT_EQ(timeline.Everything_in_Row_is_of_selection(1, 1), 0);
    timeline.Remove_Instance(1, 2);
    timeline.Sort_Row_Instances_by_start_time(1);
    EXPECT_EQ(timeline.Everything_in_Row_is_of_selection(1, 1), 1) << "a deleted instance does not count";
    EXPECT_EQ(timeline.Everything_in_Row_is_of_selection(2, 0), 1) << "a row without instances: its flag alone";
    EXPECT_EQ(timeline.Everything_in_Row_is_of_selection(2, 1), 0);
    EXPECT_EQ(timeline.Everything_in_Row_is_of_selection(3, 0), 0) << "a row out of range";
}

TEST_F(Selection, TheSelectionCanBePutAsideAndBack)
{
    add(1, 1, 2);
    add(1, 3, 4);
    add(2, 5, 6);
    at(1, 2).selected = 1;
    at(2, 1).selected = 1;
    timeline.INSTANCES__remember_then_clear_all_instance_selections();
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 0);
    timeline.Set_Instance_Selection(1, 1, 1);
    timeline.INSTANCES__restore_instance_selection_to_remembered_state();
    EXPECT_EQ(at(1, 1).selected, 0);
    EXPECT_EQ(at(1, 2).selected, 1);
    EXPECT_EQ(at(2, 1).selected, 1);
}

// Clearing all marks but one row's is skipped when nothing was marked since the last clearing;
// every way a mark comes back must make the next clearing look again.
TEST_F(Selection, ClearingAgainFindsEveryMarkSetSinceTheLastClearing)
{
    for (SInt32 row = 1; row <= 3; ++row)
        add(row, 10.0 * row, 10.0 * row + 1);
    const auto selectedPlaces = [this] {
        std::vector<Place> places;
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
            for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n)
                if (at(row, n).selected)
                    places.emplace_back(row, n);
        return places;
    };
    struct Case {
        const char* what;
        SInt32 firstKept;
        std::function<void()> between;
        SInt32 secondKept;
        std::vector<Place> left;
    };
    const Case cases[] = {
        {"the same row kept again", 1, [] {}, 1, {{1, 1}}},
        {"another row kept", 1, [] {}, 2, {}},
        {"no row kept", 1, [] {}, 0, {}},
        {"a mark written after the clearing", 1, [this] { at(2, 1).selected = 1; }, 1, {{1, 1}}},
        {"a mark set through the timeline", 0, [this] { timeline.Set_Instance_Selection(3, 1, 1); }, 0, {}},
        {"a mark copied from another record", 1, [this] { at(3, 1).selected = at(1, 1).selected; }, 1, {{1, 1}}},
        {"a remembered selection put back", 0,
         [this] {
             at(2, 1).remembered_selection = 1;
             timeline.INSTANCES__restore_instance_selection_to_remembered_state();
         },
         1, {}},
        {"the kept row moved down", 1, [this] { timeline.Move_Row_To(1, 3); }, 1, {}},
    };
    for (const Case& c : cases) {
        timeline.Deselect_all_instances(0);
        at(1, 1).selected = 1;
        timeline.Deselect_all_instances_except_row(c.firstKept, 0);
        c.between();
        timeline.Deselect_all_instances_except_row(c.secondKept, 0);
        EXPECT_EQ(selectedPlaces(), c.left) << c.what;
        if (c.secondKept == 0)
            continue;
        timeline.Deselect_all_instances(0);
        EXPECT_EQ(selectedPlaces(), std::vector<Place>{}) << c.what << ", then cleared whole";
    }
}

TEST_F(Selection, SelectingAgainGivesALaterNumberAndHighlightingKeepsTheFirst)
{
    add(1, 1, 2);
    add(1, 3, 4);
    timeline.Set_Instance_Selection(1, 1, 1);
    const double first = at(1, 1).selection_sequence;
    timeline.Set_Instance_Selection(1, 1, 1);
    EXPECT_GT(at(1, 1).selection_sequence, first);

    EXPECT_EQ(timeline.Set_Temp_search_highlight_flag(1, 2, 1), 0);
    const double highlighted = at(1, 2).selection_sequence;
    EXPECT_GT(highlighted, 0) << "a result never selected is numbered";
    timeline.Set_Temp_search_highlight_flag(1, 2, 1);
    EXPECT_EQ(at(1, 2).selection_sequence, highlighted);
    EXPECT_EQ(timeline.Set_Temp_search_highlight_flag(2, 1, 1), -1);
    EXPECT_EQ(timeline.Set_Temp_search_highlight_flag(1, 3, 1), -2);
}

TEST_F(Selection, FindNextWalksTheSearchResultsAndWrapsAround)
{
    for (SInt32 row = 1; row <= 3; ++row)
        for (double t : {1.0, 3.0})
            add(row, t, t + 1);
    const std::vector<Place> results{{1, 2}, {2, 1}, {3, 2}};
    for (auto [row, instance] : results)
        at(row, instance).search_highlight = 1;
    const auto selected = [this] {
        std::vector<Place> places;
        for (SInt32 row = 1; row <= 3; ++row)
            for (SInt32 n = 1; n <= 2; ++n)
                if (at(row, n).selected)
                    places.emplace_back(row, n);
        return places;
    };
    timeline.Select_All_Valid_Temporarily_Selected_Instances(1);
    EXPECT_EQ(selected(), (std::vector<Place>{{1, 2}}));
    for (const Place& next : {Place{2, 1}, Place{3, 2}, Place{1, 2}}) {
        timeline.Select_All_Valid_Temporarily_Selected_Instances(2);
        EXPECT_EQ(selected(), std::vector<Place>{next});
    }
    at(1, 1).selected = 1;
    timeline.Select_All_Valid_Temporarily_Selected_Instances(3);
    EXPECT_EQ(selected(), (std::vector<Place>{{1, 1}, {1, 2}, {2, 1}, {3, 2}}));

    SInt32 instance = -1;
    EXPECT_EQ(timeline.Get_First_Valid_Instance_without_temp_search_highlight_flag_set(1, instance, 0), 0);
    EXPECT_EQ(instance, 1);
    EXPECT_EQ(timeline.Get_First_Valid_Instance_without_temp_search_highlight_flag_set(2, instance, 1), 0);
    EXPECT_EQ(instance, 0) << "row 2's other instance is not selected";
    EXPECT_EQ(timeline.Get_First_Valid_Instance_without_temp_search_highlight_flag_set(4, instance, 0), -1);
    timeline.Instances_Zero_All_temp_search_highlight_flags();
    timeline.Select_All_Valid_Temporarily_Selected_Instances(1);
    EXPECT_EQ(selected().size(), 4u) << "without results nothing changes";
}

TEST_F(Selection, SelectionOrderRanksFollowTheOrderOfSelecting)
{
    for (double t : {1.0, 3.0, 5.0, 7.0})
        add(1, t, t + 1);
    for (SInt32 n : {3, 1, 4})
        timeline.Set_Instance_Selection(1, n, 1);
    struct Case {
        SInt32 mode;
        std::vector<SInt32> ranks;   // of instances 1 to 4
    };
    for (const Case& c : {Case{1, {0, 0, 0, 0}}, Case{2, {0, 0, 0, 0}}, Case{4, {2, 0, 1, 3}}, Case{3, {2, 0, 1, 3}}}) {
        for (SInt32 n = 1; n <= 4; ++n)
            at(1, n).selection_order = 0;
        timeline.set_movie_making_mode(c.mode);
        timeline.Reset_selection_order_for_selected_instances();
        std::vector<SInt32> ranks;
        for (SInt32 n = 1; n <= 4; ++n)
            ranks.push_back(at(1, n).selection_order);
        EXPECT_EQ(ranks, c.ranks) << "mode " << c.mode;
    }

    timeline.Instances_Zero_All_TEMP_flag_SORT_selection_SEQUENCE_count_flags();
    std::vector<Place> walk;
    SInt32 row = 0, instance = 0;
    while (timeline.Get_Earliest_Selected_unflagged_instance_and_flag_it(row, instance))
        walk.emplace_back(row, instance);
    EXPECT_EQ(walk, (std::vector<Place>{{1, 3}, {1, 1}, {1, 4}}));
    EXPECT_EQ(std::make_pair(row, instance), std::make_pair(0, 0));
}

// ---- Finders ----

TEST_F(Selection, FindersByTimesHonourTheirBoundsAndTheDeletedRule)
{
    const SInt32 near = add(1, 10.2, 11.8);
    add(1, 10.5, 12);
    struct Case {
        double a, b, tolerance;
        SInt32 found;
    };
    // min and max of a and b are used; the bounds are strict.
    for (const Case& c : {Case{12, 10, 0.5, near}, Case{10, 12, 0.5, near}, Case{10.5, 12, 0.3, 2},
                          Case{10, 12, 0.2, 0}}) {
        EXPECT_EQ(timeline.Is_There_an_Instance_with_these_start_and_end_Times(1, c.a, c.b, c.tolerance, 0), c.found)
            << c.a << " " << c.b << " " << c.tolerance;
    }
    EXPECT_EQ(timeline.Is_There_an_Instance_with_these_start_and_end_Times(2, 10, 12, 1, 0), 0);

    at(1, 1).requested_start_time = 30;
    at(1, 1).requested_end_time = 31;
    EXPECT_EQ(timeline.Is_There_an_Instance_with_these_start_and_end_Times(1, 30, 31, 0.1, 1), 1)
        << "by the times it was created with";

    timeline.Remove_Instance(1, 1);
    EXPECT_EQ(timeline.Is_There_an_Instance_with_these_start_and_end_Times(1, 30, 31, 0.1, 1), 0);
    const double removedStart = at(1, 1).start_time;
    EXPECT_EQ(timeline.Find_Instance_with_times(1, removedStart, at(1, 1).end_time, 0), 1)
        << "finding by times reaches deleted instances";
    EXPECT_EQ(timeline.Get_Instance_surrounding_these_times(1, removedStart, removedStart), 1);
    EXPECT_EQ(timeline.Get_Instance_surrounding_these_times(1, 10.6, 11.9), 2);
    EXPECT_EQ(timeline.Get_Instance_surrounding_these_times(1, 10.4, 11), 0);
    EXPECT_EQ(timeline.Find_Instance_with_times(1, 10.6, 11.9, 0.15), 2);
    EXPECT_EQ(timeline.Get_First_NON_VISIBLE_Instance(1), 1);
}

TEST_F(Selection, OverlapsCountEveryTimePairAndTheFirstOverlapDecides)
{
    const CFStringRef source = CFSTR("file:///import.xml");
    add(1, 100, 101);
    const SInt32 moved = add(1, 50, 60);
    at(1, moved).undo_start_time = 5;
    at(1, moved).undo_end_time = 10;
    struct Case {
        double a, b;
        SInt32 result;
    };
    for (const Case& c : {Case{10, 20, moved}, Case{20, 10, moved}, Case{11, 20, 0}, Case{60, 70, moved}})
        EXPECT_EQ(timeline.DoesInstanceOverlapExistingInstanceNotFromXMLSource(1, c.a, c.b, source), c.result)
            << c.a << " " << c.b << ": touching counts, moved instances by their undo times";

    timeline.SetXMLSourcePath(1, moved, source);
    EXPECT_EQ(timeline.DoesInstanceOverlapExistingInstanceNotFromXMLSource(1, 55, 56, source), 0);
    EXPECT_EQ(timeline.DoesInstanceOverlapExistingInstanceNotFromXMLSource(1, 55, 56, nullptr), moved);
    timeline.setInstanceEditedManually(1, moved, kInstanceEditedInTimeline);
    EXPECT_EQ(timeline.DoesInstanceOverlapExistingInstanceNotFromXMLSource(1, 55, 56, source), 1);
}

TEST_F(Selection, MidpointsBoundATime)
{
    add(1, 10, 20);   // mean 15
    struct Case {
        double t;
        SInt32 before, after;
    };
    for (const Case& c : {Case{14.9, -1, 1}, Case{15, 1, -1}, Case{40, 1, -1}}) {
        SInt32 before = 0, after = 0;
        timeline.Get_Instances_with_MEANS_that_bound_time(1, c.t, before, after);
        EXPECT_EQ(std::make_pair(before, after), std::make_pair(c.before, c.after)) << c.t;
    }
    add(1, 30, 40);   // mean 35
    SInt32 before = 0, after = 0;
    timeline.Get_Instances_with_MEANS_that_bound_time(1, 20, before, after);
    EXPECT_EQ(std::make_pair(before, after), std::make_pair(1, 2));
    timeline.Get_Instances_with_MEANS_that_bound_time(2, 20, before, after);
    EXPECT_EQ(std::make_pair(before, after), std::make_pair(-1, -1));
    add(1, 20, 22);   // mean 21, appended after the later instance: taken in start order
    timeline.Get_Instances_with_MEANS_that_bound_time(1, 20, before, after);
    EXPECT_EQ(std::make_pair(before, after), std::make_pair(1, 3));
}

TEST_F(Selection, SelectedInstancesJustBeforeAndAfterATimeSkipTheNearOnes)
{
    add(1, 10, 11);
    add(2, 10, 11);
    add(1, 10.005, 12);
    add(2, 20, 21);
    for (Place p : {Place{1, 1}, Place{2, 1}, Place{1, 2}, Place{2, 2}})
        at(p.first, p.second).selected = 1;
    struct Case {
        double t;
        bool after;
        Place found;
    };
    const Case cases[] = {
        {5, true, {1, 1}},      // equal starts: the upper row
        {9.996, true, {2, 2}},  // starts within 0.01 s after t are skipped
        {20, true, {0, 0}},
        {25, false, {2, 2}},
        {20.005, false, {1, 2}},
        {10, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SInt32 row = -1, instance = -1;
        if (c.after)
            timeline.Get_Selected_instance_that_starts_just_AFTER_this_time(c.t, row, instance);
        else
            timeline.Get_Selected_instance_that_starts_just_BEFORE_this_time(c.t, row, instance);
        EXPECT_EQ(Place(row, instance), c.found) << c.t << (c.after ? " after" : " before");
    }
    EXPECT_DOUBLE_EQ(timeline.INSTANCE_SELECTED__Get_Largest_END_time(), 21);

    std::vector<Place> walk;
    for (SInt32 row = 1, instance = 0; timeline.Get_Next_Selected_Instance(row, instance);)
        walk.emplace_back(row, instance);
    EXPECT_EQ(walk, (std::vector<Place>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
}

// A best start of exactly 0 counts as none found yet: of instances tied at time 0 the last one wins,
// and any later start that fits replaces them.
TEST_F(Selection, SelectedInstancesTiedAtTimeZeroGiveTheLastOne)
{
    add(1, 0, 1);
    add(2, 0, 2);
    add(3, 3, 4);
    for (Place p : {Place{1, 1}, Place{2, 1}, Place{3, 1}})
        at(p.first, p.second).selected = 1;
    SInt32 row = 0, instance = 0;
    timeline.Get_Selected_instance_that_starts_just_BEFORE_this_time(2, row, instance);
    EXPECT_EQ(Place(row, instance), Place(2, 1));
    timeline.Get_Selected_instance_that_starts_just_BEFORE_this_time(5, row, instance);
    EXPECT_EQ(Place(row, instance), Place(3, 1));
    // Forwards from before 0 the zero starts never hold: any later start replaces them.
    timeline.Get_Selected_instance_that_starts_just_AFTER_this_time(-1, row, instance);
    EXPECT_EQ(Place(row, instance), Place(3, 1));
}

TEST_F(Selection, ReadingAnInstanceAndMarkingItUndoable)
{
    add(1, 3, 4);
    double start = -1, end = -1;
    EXPECT_EQ(timeline.Get_Instance_Times(1, 1, start, end), 0);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(3.0, 4.0));
    EXPECT_EQ(timeline.Get_Instance_Times(1, 2, start, end), -1);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0.0, 0.0));

    timeline.Set_Instance_Undoable(1, 1);
    timeline.UNDO__Get_Instance_UNDO_Times(1, 1, start, end);
    EXPECT_GE(start, kInstanceDeletedTime) << "undoing the times deletes it";
    timeline.Set_Instance_Times(1, 1, start, end, 1);
    EXPECT_TRUE(at(1, 1).is_deleted());

    EXPECT_EQ(timeline.Set_Instance_TIME_flag_for_UNDO_CIW(1, 1, 42.5), 0);
    EXPECT_EQ(timeline.Get_Instance_TIME_flag_for_UNDO_CIW(1, 1), 42.5);
    EXPECT_EQ(timeline.Set_Instance_TIME_flag_for_UNDO_CIW(2, 1, 1), -1);
    EXPECT_EQ(timeline.Get_Instance_TIME_flag_for_UNDO_CIW(2, 1), 0);
}

TEST_F(Selection, InstancesAreKeptClearOfTheirNeighbours)
{
    add(1, 10, 20);
    double earliest = -5, latest = -5;
    timeline.SYNCHRONIZE__Get_limiting_times_that_instance_can_be_adjusted_to_without_overlapping_other_instances(
        1, 1, earliest, latest);
    EXPECT_EQ(std::make_pair(earliest, latest), std::make_pair(0.0, -1.0)) << "a single instance: no limits";

    add(1, 30, 40);
    add(1, 50, 60);
    timeline.SYNCHRONIZE__Get_limiting_times_that_instance_can_be_adjusted_to_without_overlapping_other_instances(
        1, 2, earliest, latest);
    EXPECT_DOUBLE_EQ(earliest, 20 + 1e-7);
    EXPECT_DOUBLE_EQ(latest, 50 - 1e-7);
    timeline.Remove_Instance(1, 1);
    timeline.SYNCHRONIZE__Get_limiting_times_that_instance_can_be_adjusted_to_without_overlapping_other_instances(
        1, 2, earliest, latest);
    EXPECT_EQ(earliest, 0) << "a deleted neighbour does not limit";
    timeline.SYNCHRONIZE__Get_limiting_times_that_instance_can_be_adjusted_to_without_overlapping_other_instances(
        2, 1, earliest, latest);
    EXPECT_EQ(std::make_pair(earliest, latest), std::make_pair(0.0, -1.0)) << "a row out of range";
}

TEST_F(Selection, FreeSpaceIsFoundAroundTheMidpointOfTheTimes)
{
    add(1, 10, 20);   // midpoint 15
    add(1, 30, 40);   // midpoint 35
    struct Case {
        double start, end;
        SInt32 changed;
        double limitedStart, limitedEnd;
    };
    const Case cases[] = {
        {15, 35, 1, 20 + 1e-7, 30 - 1e-7},   // between the two
        {22, 28, 0, 22, 28},                 // free already
        {0, 12, 1, 0, 10 - 1e-7},            // before the first midpoint
        {38, 50, 1, 40 + 1e-7, 50},          // at or after the last midpoint
    };
    for (const Case& c : cases) {
        double start = c.start, end = c.end;
        EXPECT_EQ(timeline.Limit_times_to_available_times_between_instances_in_row(1, start, end), c.changed)
            << c.start << "-" << c.end;
        EXPECT_DOUBLE_EQ(start, c.limitedStart);
        EXPECT_DOUBLE_EQ(end, c.limitedEnd);
    }
    double start = 3, end = 4;
    EXPECT_EQ(timeline.Limit_times_to_available_times_between_instances_in_row(2, start, end), 0) << "an empty row";
}

TEST(ValueGuards, ValuesAreClampedToAHundredThousandEitherWay)
{
    for (auto [value, kept] : {std::pair{250'000.0, 100'000.0}, std::pair{-3e9, -100'000.0}, std::pair{42.0, 42.0}}) {
        double v = value;
        EXPECT_EQ(KQEnsureValueIsInAValidRange(v), kept);
        EXPECT_EQ(v, kept);
    }
    long n = -250'000;
    EXPECT_EQ(KQEnsureValueIsInAValidRange(n), -100'000);
}

}  // namespace
