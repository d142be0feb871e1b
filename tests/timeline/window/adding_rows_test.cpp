// The commands that add rows, and the width of the longest row name.
#include "core/window_types.h"
#include "platform/appkit/input_injection.h"
#include "platform/toolbox/events.h"
#include "tests/support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "timeline/window/adding_rows.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/front_windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

CFRef<CFStringRef> text(const char* value)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, value, kCFStringEncodingUTF8));
}

}  // namespace

TEST_F(ShownTimelineTest, AddRowPutsAnEmptyRowBelowTheFirstSelectedRowAndOpensItsPanel)
{
    struct Case {
        std::vector<SInt32> selected;
        SInt32 expected;
    };
    for (const Case& c : {Case{{2, 3}, 3}, Case{{}, 5}}) {
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row)
            timeline_->Get_Handle_to_row_struct(row)->selected = 0;
        for (SInt32 row : c.selected)
            timeline_->Get_Handle_to_row_struct(row)->selected = 1;
        timeline_->Add_Instance(1, 10, 20, 0, 0);
        timeline_->Set_Instance_Selection(1, 1, 1);
        const SInt32 rows = timeline_->Number_Code_Rows();
        Do_Add_Empty_Row_from_Menu();
        ASSERT_EQ(timeline_->Number_Code_Rows(), rows + 1);
        EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(c.expected), 0);
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row)
            EXPECT_EQ(timeline_->Get_Handle_to_row_struct(row)->selected, row == c.expected ? 1 : 0) << row;
        EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 0);
        NSPanel__Edit_Row_Name_Y* panel = Edit_Row_Name_Panel_Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->c_linked_row, c.expected);
        EXPECT_EQ(CFStringToUTF8(panel->nstextField_input->stringValue()), rowName(c.expected));
    }
}

TEST_F(ShownTimelineTest, NewMergedRowCopiesTheSelectedInstancesWithTheirContentIntoANewLastRow)
{
    timeline_->Set_Row_Colour_v2(1, RGBColor{65535, 0, 0});
    const RGBColor second = rowColour(2);
    selectRows({2});
    timeline_->Add_Instance(1, 10, 20, 0, 0);    // selected, overlaps row 2's first
    timeline_->Add_Instance(1, 40, 50, 0, 0);    // not selected
    timeline_->Add_Instance(2, 15, 30, 0, 0);    // selected
    timeline_->Add_Instance(2, 60, 70, 0, 0);    // selected
    timeline_->XLABEL__Add_CF_Array(1, 1, text("Kick").get(), 1, 14, 0, nullptr);
    timeline_->Get_instance_struct_Handle(2, 2)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("Note")));
    for (auto [row, instance] : {std::pair{1, 1}, {2, 1}, {2, 2}})
        timeline_->Set_Instance_Selection(row, instance, 1);

    Do_Add_ROW_PLUS_from_Menu();
    ASSERT_EQ(timeline_->Number_Code_Rows(), 4);
    ASSERT_EQ(timeline_->Get_Number_of_VISIBLE_Instances_In_row(4), 2);
    double start = 0;
    double end = 0;
    SInt32 selected = 0;
    timeline_->Get_Instance_Info(0, 4, 1, start, end, selected);
    EXPECT_EQ(start, 10);   // the two overlapping instances merged
    EXPECT_EQ(end, 30);
    EXPECT_EQ(timeline_->Get_Number_of_Visible_XLabels_of_Type(4, 1, 0), 1);
    timeline_->Get_Instance_Info(0, 4, 2, start, end, selected);
    EXPECT_EQ(start, 60);
    EXPECT_EQ(CFStringToUTF8(timeline_->Get_instance_struct_Handle(4, 2)->free_text.get()), "Note");
    EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(1), 2);   // the sources keep theirs

    for (SInt32 row = 1; row <= 4; ++row)
        EXPECT_EQ(timeline_->Get_Handle_to_row_struct(row)->selected, row == 4 ? 1 : 0) << row;
    NSPanel__Edit_Row_Name_Y* panel = Edit_Row_Name_Panel_Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->c_linked_row, 4);
    EXPECT_TRUE(sameColour(rowColour(2), second));   // loading the new row recoloured nothing
    EXPECT_EQ(timeline_->window_state().adding_row_plus, 0);
}

TEST_F(ShownTimelineTest, AddedRowsGoAgainWithUndo)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Set_Instance_Selection(1, 1, 1);
    for (const auto command : {&Do_Add_Empty_Row_from_Menu, &Do_Add_ROW_PLUS_from_Menu}) {
        command();
        ASSERT_EQ(timeline_->Number_Code_Rows(), 4);
        // The first undo goes back to the new row as the panel loaded it, the second past the command.
        timeline_->UNDO_or_REDO__from_dictionary_Item(0);
        EXPECT_EQ(timeline_->Number_Code_Rows(), 4);
        timeline_->UNDO_or_REDO__from_dictionary_Item(0);
        EXPECT_EQ(timeline_->Number_Code_Rows(), 3);
        EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(1), 1);
    }
}

TEST(AddingRowsWithoutATimeline, TheCommandsSayThereIsNoTimelineWindow)
{
    ASSERT_EQ(Front_Window_Of_Type(TIMELINE_WINDOW), nullptr);
    testsupport::scriptedPrompts().queueAnswer(0);
    testsupport::scriptedPrompts().queueAnswer(0);
    Do_Add_Empty_Row_from_Menu();
    Do_Add_ROW_PLUS_from_Menu();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
    for (const auto& shown : testsupport::scriptedPrompts().shown())
        EXPECT_EQ(shown.alert.messageText, "There is no Timeline window available.");
}

TEST(AddingRows, TheLongestRowNameIsTheWidestOfTheRowNames)
{
    const auto widthOf = [](std::vector<const char*> names) {
        Time_Line__ timeline;
        for (const char* name : names)
            timeline.Set_Row_Name_cf(timeline.Add_Row(), text(name).get(), 1);
        return Get_Length_Longest_Category_name(timeline);
    };
    EXPECT_EQ(widthOf({}), 0);
    const SInt32 narrow = widthOf({"ii"});
    const SInt32 wide = widthOf({"WWWWWW"});
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);
    struct Case {
        std::vector<const char*> names;
        SInt32 expected;
    };
    for (const Case& c : {Case{{"ii", "WWWWWW"}, wide}, Case{{"WWWWWW", "ii"}, wide}, Case{{"ii", "ii"}, narrow}})
        EXPECT_EQ(widthOf(c.names), c.expected);
}

// Two selected overlapping instances, A [10, 30] in row 1 and B [20, 40] in row 2, copied into a
// new row with the keys held: merged, split in proportion, or broken into pieces at their edges.
TEST_F(ShownTimelineTest, TheKeysHeldChooseHowOverlappingCopiesAreKeptApart)
{
    constexpr UInt16 kShiftKeyCode = 56;
    constexpr UInt16 kOptionKeyCode = 58;
    struct Piece {
        double start;
        double end;
        SInt32 labels;
    };
    struct Case {
        const char* name;
        std::vector<UInt16> keys;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"no keys: merged", {}, {{10, 40, 2}}},
        {"option: split in proportion", {kOptionKeyCode}, {{10, 25, 1}, {25, 40, 1}}},
        {"option and shift: broken", {kOptionKeyCode, kShiftKeyCode}, {{10, 20, 1}, {20, 30, 2}, {30, 40, 1}}},
    };
    timeline_->Add_Instance(1, 10, 30, 0, 0);
    timeline_->Add_Instance(2, 20, 40, 0, 0);
    timeline_->XLABEL__Add_CF_Array(1, 1, text("A").get(), 1, 14, 0, nullptr);
    timeline_->XLABEL__Add_CF_Array(2, 1, text("B").get(), 1, 14, 0, nullptr);
    timeline_->Set_Instance_Selection(1, 1, 1);
    timeline_->Set_Instance_Selection(2, 1, 1);
    for (const Case& c : cases) {
        UInt32 modifiers = 0;
        for (UInt16 key : c.keys) {
            modifiers |= key == kOptionKeyCode ? optionKey : shiftKey;
            ASSERT_TRUE(platform::injectKey(key, modifiers, true));
        }
        timeline_->Copy_All_Selected_instances_to_new_Row();
        platform::releaseAllInput();
        const SInt32 row = timeline_->Number_Code_Rows();
        ASSERT_EQ(timeline_->Get_Number_of_VISIBLE_Instances_In_row(row), static_cast<SInt32>(c.pieces.size())) << c.name;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const instance_STRUCT* piece = timeline_->Get_instance_struct_Handle(row, static_cast<SInt32>(i + 1));
            EXPECT_NEAR(piece->start_time, c.pieces[i].start, 1e-6) << c.name << " piece " << i;
            EXPECT_NEAR(piece->end_time, c.pieces[i].end, 1e-6) << c.name << " piece " << i;
            EXPECT_EQ(timeline_->Get_Number_of_Visible_XLabels_of_Type(row, static_cast<SInt32>(i + 1), 0),
                      c.pieces[i].labels) << c.name << " piece " << i;
        }
        for (std::size_t i = 1; i < c.pieces.size(); ++i)   // kept apart
            EXPECT_LT(timeline_->Get_instance_struct_Handle(row, static_cast<SInt32>(i))->end_time,
                      timeline_->Get_instance_struct_Handle(row, static_cast<SInt32>(i + 1))->start_time) << c.name;
    }
}

TEST_F(ShownTimelineTest, SelectedCopiesCarryTheirRowNameInTheirTextAndAHeadingLabel)
{
    timeline_->Set_Row_Name_cf(1, text("Attack").get(), 1);
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_Instance(1, 30, 40, 0, 0);
    timeline_->XLABEL__Add_CF_Array(1, 2, text("Shot").get(), 1, 14, 0, nullptr);
    const std::string note = "on goal";
    Handle source = nullptr;
    ASSERT_EQ(timeline_->Get_Handle_To_Instance_Text(1, 2, source), 1);
    SetHandleSize(source, static_cast<Size>(note.size()));
    std::copy(note.begin(), note.end(), *source);
    timeline_->Set_Instance_Selection(1, 2, 1);
    const SInt32 target = timeline_->Add_Row();

    ASSERT_EQ(timeline_->Add_All_SELECTED_Instances_To_Row_PLUS_CATEGORY_names_in_instances(target), 0);
    ASSERT_EQ(timeline_->Get_Number_of_VISIBLE_Instances_In_row(target), 1);
    const instance_STRUCT* copy = timeline_->Get_instance_struct_Handle(target, 1);
    EXPECT_EQ(std::string(*copy->note_text, static_cast<std::size_t>(GetHandleSize(copy->note_text))), "Attack  :2\aon goal");
    ASSERT_EQ(copy->labels.size(), 2u);
    EXPECT_EQ(CFStringToUTF8(timeline::labelName(*copy->labels[0])), "Attack : 2");
    EXPECT_EQ(copy->labels[0]->special_marker, 24);
    EXPECT_EQ(CFStringToUTF8(timeline::labelName(*copy->labels[1])), "Shot");
}
