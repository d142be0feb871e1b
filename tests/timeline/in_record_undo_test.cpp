// The in-record undo of instance times, texts and deleted rows; the queries over selected
// instances and instances laid end to end; moving rows to the end and the club row order.
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline_fixture.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class InRecordUndo : public TimelineTest {
protected:
    void namedRows(const Names& names)
    {
        rows(static_cast<SInt32>(names.size()));
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
            timeline.Set_Row_Name_cf(row, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(names[row - 1])).get(), 1);
    }
    Names names()
    {
        Names result;
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
            char name[256] = {0};
            timeline.Get_Row_Name_cStr_DEP(row, name);
            result.push_back(name);
        }
        return result;
    }
};

}  // namespace

TEST_F(InRecordUndo, RestoringTwiceGivesBackEveryTimeAndTheMarkedTexts)
{
    rows(2);
    add(1, 0, 10);
    add(1, 20, 30);
    add(2, 5, 6);
    timeline.UNDO__Copy_ALL_Current_Instances_into_UNDO_instances();
    record(1, 1).start_time = 40;   // moved past its neighbour: the row is out of start order
    record(1, 1).end_time = 45;
    timeline.Delete_Instance(2, 1, 0);
    const Handle before = record(1, 2).note_text_undo = NewHandle(1);
    ASSERT_NE(before, record(1, 2).note_text);
    record(1, 2).note_text_undo_flag = 1;

    timeline.UNDO__Restore_undo_Instances();
    EXPECT_EQ(visibleTimes(1), (std::vector<std::pair<double, double>>{{0, 10}, {20, 30}})) << "undone and sorted";
    EXPECT_EQ(visibleTimes(2), (std::vector<std::pair<double, double>>{{5, 6}})) << "the deleted instance is back";
    const instance_STRUCT* texted = record(1, 1).note_text == before ? &record(1, 1) : &record(1, 2);
    EXPECT_EQ(texted->note_text, before) << "the marked instance takes its previous text";

    timeline.UNDO__Restore_undo_Instances();
    EXPECT_EQ(visibleTimes(1), (std::vector<std::pair<double, double>>{{20, 30}, {40, 45}})) << "a second swap redoes";
    EXPECT_TRUE(visibleTimes(2).empty());

    timeline.Zero_ALL_Undo_Instance_Handle_Strings_Flags();
    timeline.Zero_all_just_deleted_Flags();
    for (SInt32 n = 1; n <= 2; ++n)
        EXPECT_EQ(record(1, n).note_text_undo_flag + record(1, n).just_deleted, 0);
}

TEST_F(InRecordUndo, RowUndoTimesAreSavedAndRestoredDeletedInstancesIncluded)
{
    rows(2);
    add(1, 0, 10);
    add(1, 20, 30);
    add(2, 50, 60);
    timeline.UNDO__Set_all_undo_instance_times(1);
    timeline.Delete_Instance(1, 2, 1);
    record(1, 1).end_time = 15;
    record(2, 1).end_time = 65;
    timeline.UNDO__Set_all_instance_times_to_undo_times(1);
    timeline.UNDO__Set_all_instance_times_to_undo_times(9);
    EXPECT_EQ(visibleTimes(1), (std::vector<std::pair<double, double>>{{0, 10}, {20, 30}}));
    EXPECT_EQ(times(2, 1), (std::pair<double, double>{50, 65})) << "other rows untouched";
}

TEST_F(InRecordUndo, DeletedRowsGoBackToTheirRememberedPositions)
{
    namedRows({"a", "b", "c", "d", "e"});
    add(2, 1, 2);
    timeline.Remember_Row_Positions();
    timeline.Set_Row_Selection_State(2, 1);
    timeline.Set_Row_Selection_State(4, 1);
    timeline.Delete_Selected_Rows();
    EXPECT_EQ(names(), (Names{"a", "c", "e"}));

    Str255 id{};
    timeline.Get_unique_ID_for_instance(2, 1, id);
    EXPECT_EQ(id[0], 0) << "the parked row's instance is out of reach";
    EXPECT_EQ(timeline.Restore_Undone_Rows(), 0);
    EXPECT_EQ(names(), (Names{"a", "b", "c", "d", "e"}));
    timeline.Get_unique_ID_for_instance(2, 1, id);
    SInt32 row = 0, instance = 0;
    EXPECT_EQ(timeline.Find_Instance_with_Unique_ID(id, row, instance), 0);
    EXPECT_EQ(row, 2) << "restored instances are found by id again";

    timeline.Restore_Undone_Rows();
    EXPECT_EQ(names(), (Names{"a", "b", "c", "d", "e"})) << "an empty undo area restores nothing";
}

TEST_F(InRecordUndo, MovingRowsToTheEndAndClubRowsFirst)
{
    const struct {
        SInt32 row;
        Names after;
    } moves[] = {{2, {"a", "c", "d", "b"}}, {0, {"b", "c", "d", "a"}}, {9, {"a", "b", "c", "d"}}};
    for (const auto& m : moves) {
        namedRows({"a", "b", "c", "d"});
        EXPECT_EQ(timeline.Move_Row_to_last_row(m.row), std::clamp(m.row, 1, 4));
        EXPECT_EQ(names(), m.after) << m.row;
        while (timeline.Number_Code_Rows())
            timeline.Dispose_Row(1);
    }

    namedRows({"a", "b", "c", "d", "e"});
    timeline.Sort_TiLi_Rows_by_tempFlagRowIsAClub();
    EXPECT_EQ(names(), (Names{"a", "b", "c", "d", "e"})) << "no club rows";
    timeline.Get_Handle_to_row_struct(2)->is_club = 1;
    timeline.Get_Handle_to_row_struct(5)->is_club = 1;
    timeline.Sort_TiLi_Rows_by_tempFlagRowIsAClub();
    EXPECT_EQ(names(), (Names{"b", "e", "a", "c", "d"}));
    EXPECT_EQ(timeline.getTempFlagRowIsAClubFlagForRow(2), 1);
    EXPECT_EQ(timeline.getTempFlagRowIsAClubFlagForRow(3), 0);
    EXPECT_EQ(timeline.getTempFlagRowIsAClubFlagForRow(6), 0);
}

TEST_F(InRecordUndo, NextSelectedInstanceByTimeAndRowsWhollySelected)
{
    rows(3);
    add(1, 10, 11);   // 1/1
    add(1, 30, 31);   // 1/2
    add(2, 10, 12);   // 2/1
    add(2, 20, 21);   // 2/2
    add(2, 20, 22);   // 2/3: a start shared within the row is not skipped
    add(3, 5, 6);     // 3/1, not selected
    for (auto [row, instance] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}})
        timeline.Set_Instance_Selection(row, instance, 1);
    const struct {
        SInt32 row, instance, result, found_row, found_instance;
    } cases[] = {
        {0, 0, 0, 1, 1},    // from 0 s
        {1, 1, 0, 2, 1},    // a later row starting at the same time comes first
        {2, 1, 0, 2, 2},
        {2, 2, 0, 2, 3},
        {2, 3, 0, 1, 2},
        {1, 2, -5, 0, 0},   // the last one
        {0, 1, -4, 0, 0}, {2, 4, -4, 0, 0}, {4, 0, -3, 0, 0}, {-1, 0, -2, 0, 0}, {1, -1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SInt32 row = c.row, instance = c.instance;
        EXPECT_EQ(timeline.Get_Next_Selected_Instance_by_TIME(row, instance), c.result) << c.row << "/" << c.instance;
        EXPECT_EQ(row, c.found_row) << c.row << "/" << c.instance;
        EXPECT_EQ(instance, c.found_instance) << c.row << "/" << c.instance;
    }
    EXPECT_EQ(timeline.Get_TOP_Row_with_ALL_instances_selected(), 1);
    EXPECT_EQ(timeline.Get_BOTTOM_Row_with_ALL_instances_selected(), 2);
    timeline.Set_Instance_Selection(1, 2, 0);
    EXPECT_EQ(timeline.Get_TOP_Row_with_ALL_instances_selected(), 2);
    timeline.Deselect_all_instances(0);
    EXPECT_EQ(timeline.Get_BOTTOM_Row_with_ALL_instances_selected(), 0);
}

TEST_F(InRecordUndo, CumulativeTimeFollowsTheFirstSelectedRowsLiveInstances)
{
    rows(2);
    add(2, 10, 14);
    add(2, 20, 22);
    add(2, 30, 31);
    timeline.Delete_Instance(2, 3, 1);
    double movie = -1;
    long past = -1;
    EXPECT_EQ(timeline.Translate_cumulative_instance_time_to_Movie_time(1, movie, past), -3) << "no selected row";
    timeline.Set_Row_Selection_State(2, 1);
    const struct {
        double cumulative, movie;
        long past_end;
    } cases[] = {{0, 10, 0}, {3, 13, 0}, {4, 14, 0}, {5, 21, 0}, {6, 22, 0}, {8.5, 24.5, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(timeline.Translate_cumulative_instance_time_to_Movie_time(c.cumulative, movie, past), 0);
        EXPECT_DOUBLE_EQ(movie, c.movie) << c.cumulative;
        EXPECT_EQ(past, c.past_end) << c.cumulative;
    }
    timeline.Set_Row_Selection_State(2, 0);
    timeline.Set_Row_Selection_State(1, 1);
    timeline.Translate_cumulative_instance_time_to_Movie_time(7, movie, past);
    EXPECT_EQ(movie, 7) << "a row without instances gives the time itself";
}

TEST_F(InRecordUndo, FreeTextsAreCountedOnLiveInstancesOnly)
{
    rows(1);
    add(1, 0, 1);
    add(1, 2, 3);
    add(1, 4, 5);
    for (SInt32 n = 1; n <= 3; ++n)
        record(1, n).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    timeline.Delete_Instance(1, 3, 1);
    EXPECT_EQ(timeline.Count_Instances_with_free_text_CFStrings(), 2);
}

// Edit > Undo reaching a timeline that is not key (no window is) takes back one step once.
TEST_F(ShownTimelineTest, UndoOfARecordedTimelineNotKeyTakesBackOneStepOnce)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_Instance(1, 30, 40, 0, 0);
    timeline_->Set_Instance_Selection(1, 2, 1);
    timeline_->Handle_Delete_Selected_Instances_with_control_key_Option(0);
    timeline_->Set_Instance_Selection(1, 1, 1);
    timeline_->Handle_Delete_Selected_Instances_with_control_key_Option(0);
    ASSERT_EQ(timeline_->Get_Number_of_VISIBLE_Instances_In_row(1), 0);

    host_->orderOut();
    ASSERT_EQ(NSWindow::keyWindow(), nullptr);
    std::ignore = SetUserFocusWindow(window_);
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(timeline_->Get_Number_of_VISIBLE_Instances_In_row(1), 1) << "the last deletion only";
    EXPECT_EQ(Can_anything_be_undone(), 0);
    Undo_last_Thing();
    EXPECT_EQ(timeline_->Get_Number_of_VISIBLE_Instances_In_row(1), 1) << "not undone twice";
}
