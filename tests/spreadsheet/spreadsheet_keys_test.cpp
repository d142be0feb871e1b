// Keys in a sheet: Enter, Tab and the arrows move the focus (wrapping at the ends) or the row
// selection, Delete removes the selected rows undoably, locked and movie-reference cells take no
// typing, menu keys are left alone, and the function keys work the timeline's markers and insert
// movie references.
#include "spreadsheet/movie_reference.h"
#include "platform/toolbox/events.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "model/timeline/time_line.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr UInt16 kTabKeyCode = 48;

class SheetKeys : public SheetTest {
protected:
    ~SheetKeys() override
    {
        if (timeline_window_)
            DisposeWindow(timeline_window_->windowRef_());
    }
    // A plain sheet of 3 columns and 4 rows, with texts "cr" (column, row).
    SPREAD_SHEET_class__& grid()
    {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 4);
        for (SInt32 c = 1; c <= 3; ++c)
            for (SInt32 r = 1; r <= 4; ++r)
                sheet.Set_Cell_To_CFString(c, r, text((std::to_string(c) + std::to_string(r)).c_str()).get());
        return sheet;
    }
    // The navigation key as the application hands it to the sheet.
    static void press(SPREAD_SHEET_class__& sheet, UInt8 character, UInt32 modifiers = 0, UInt16 key_code = 0)
    {
        if (character == 9)
            key_code = kTabKeyCode;
        if (KEY_DOWN__SPREADSHEET__Is_Key_Handled_specially(character, key_code, modifiers))
            EXPECT_EQ(sheet.KEY_DOWN__Handle_special_Keys(character, modifiers, 0), 1);
        else
            sheet.Do_Key_Down(character, key_code, modifiers);
    }
    static std::vector<SInt32> selectedRows(const SPREAD_SHEET_class__& sheet)
    {
        std::vector<SInt32> rows;
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r)
            if (sheet.Is_Row_Selected(r))
                rows.push_back(r);
        return rows;
    }
    Time_Line__& timeline()
    {
        timeline_window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(timeline_window_, 6, &timeline_, 6);
        timeline_.set_ns_window(timeline_window_);
        timeline_.set_window_ref(timeline_window_->windowRef_());
        timeline_.set_suppress_change_notices(1);
        timeline_.set_c_instance_marker_a_secs(12);
        timeline_.set_c_instance_marker_b_secs(10);
        return timeline_;
    }

    NSWindow* timeline_window_ = nullptr;
    Time_Line__ timeline_;
};

TEST_F(SheetKeys, TheNavigationKeysMoveTheFocus)
{
    struct Case {
        const char* what;
        SInt32 column, row;
        UInt8 character;
        UInt32 modifiers;
        SInt32 to_column, to_row;
    };
    const Case cases[] = {
        {"tab", 1, 1, 9, 0, 2, 1},
        {"tab at the end of a row", 3, 2, 9, 0, 1, 3},
        {"tab in the last cell", 3, 4, 9, 0, 1, 1},
        {"shift-tab", 2, 2, 9, shiftKey, 1, 2},
        {"shift-tab at the start of a row", 1, 3, 9, shiftKey, 3, 2},
        {"shift-tab in the first cell", 1, 1, 9, shiftKey, 3, 4},
        {"enter", 2, 2, 3, 0, 2, 3},
        {"enter in the last row", 2, 4, 3, 0, 2, 1},
        {"down", 2, 2, 31, 0, 2, 3},
        {"down in the last row", 2, 4, 31, 0, 2, 4},
        {"up in the first row", 2, 1, 30, 0, 2, 1},
        {"control-left in the first column", 1, 2, 28, controlKey, 1, 2},
        {"control-right", 1, 2, 29, controlKey, 2, 2},
        {"control-right in the last column", 3, 2, 29, controlKey, 3, 2},
    };
    SPREAD_SHEET_class__& sheet = grid();
    for (const Case& c : cases) {
        sheet.Set_Focus(c.column, c.row);
        press(sheet, c.character, c.modifiers);
        EXPECT_EQ(sheet.c_Focused_Column, c.to_column) << c.what;
        EXPECT_EQ(sheet.c_Focused_Row, c.to_row) << c.what;
        EXPECT_EQ(sheet.c_Focused_Text, sheet.Get_CELL_Ptr(c.to_column, c.to_row)->c_Text) << c.what;
    }
    // Left and right without Control stay with the text: nothing moves, nothing is typed.
    sheet.Set_Focus(2, 2);
    press(sheet, 28);
    EXPECT_EQ(sheet.c_Focused_Column, 2);
    EXPECT_EQ(cell(sheet, 2, 2), "22");
    EXPECT_EQ(sheet.c_Dirty, 0);
}

// A deleted column (width 0, after the others) is never focused by Tab or the arrows.
TEST_F(SheetKeys, SidewaysKeysPassOverDeletedColumns)
{
    SPREAD_SHEET_class__& sheet = grid();
    sheet.Add_Column(0);
    sheet.Set_Column_Width_to(4, 80);
    ASSERT_EQ(sheet.Delete_COLUMN(2), 0);   // now columns "1", "3", the new one, then "2" of width 0
    for (const auto& [n, column] : {std::pair{1, 1}, {2, 2}, {3, 3}, {4, 0}, {0, 0}})
        EXPECT_EQ(sheet.Get_Nth_Colum_with_Some_Width(n), column) << n;
    struct Case {
        const char* what;
        SInt32 column, row;
        UInt8 character;
        UInt32 modifiers;
        SInt32 to_column, to_row;
    };
    const Case cases[] = {
        {"tab in the last shown column", 3, 2, 9, 0, 1, 3},
        {"shift-tab in the first column", 1, 2, 9, shiftKey, 3, 1},
        {"control-right in the last shown column", 3, 2, 29, controlKey, 3, 2},
        {"control-left", 3, 2, 28, controlKey, 2, 2},
    };
    for (const Case& c : cases) {
        sheet.Set_Focus(c.column, c.row);
        press(sheet, c.character, c.modifiers);
        EXPECT_EQ(sheet.c_Focused_Column, c.to_column) << c.what;
        EXPECT_EQ(sheet.c_Focused_Row, c.to_row) << c.what;
    }
}

TEST_F(SheetKeys, WithoutAFocusTheArrowsMoveTheRowSelection)
{
    SPREAD_SHEET_class__& sheet = grid();
    sheet.Add_Row_to_ALL_columns(0);
    press(sheet, 31);
    EXPECT_EQ(selectedRows(sheet), std::vector<SInt32>{1});
    sheet.Select_Row(4, false);
    press(sheet, 31);
    EXPECT_EQ(selectedRows(sheet), std::vector<SInt32>{5});
    press(sheet, 31);
    EXPECT_EQ(selectedRows(sheet), std::vector<SInt32>{5});
    press(sheet, 30);
    EXPECT_EQ(selectedRows(sheet), std::vector<SInt32>{4});
    EXPECT_EQ(sheet.c_Focused_Text, nullptr);
}

TEST_F(SheetKeys, DeleteRemovesTheSelectedRowsAfterAskingAndUndoes)
{
    SPREAD_SHEET_class__& sheet = grid();
    sheet.Select_Row(2, false);
    sheet.Select_Row(3, true);
    testsupport::scriptedPrompts().queueAnswer(1);   // No
    press(sheet, 8, 0, 51);
    EXPECT_EQ(cell(sheet, 1, 2), "12");
    testsupport::scriptedPrompts().queueAnswer(0);   // Yes
    press(sheet, 8, 0, 51);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText,
              "Do you wish to delete the selected rows in 'Statistics'?");
    EXPECT_EQ(cell(sheet, 1, 1), "11");
    EXPECT_EQ(cell(sheet, 1, 2), "14");
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 3)->c_Height, 0);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 4)->c_Height, 0);
    EXPECT_EQ(sheet.c_Dirty, 1);
    EXPECT_EQ(g_last_undo_action, 27);
    EXPECT_EQ(sheet.Do_UNDO(), 0);
    for (SInt32 r = 1; r <= 4; ++r) {
        EXPECT_EQ(cell(sheet, 1, r), "1" + std::to_string(r));
        EXPECT_GT(sheet.Get_CELL_Ptr(1, r)->c_Height, 0);
    }
    // Only a row selected whole is deleted by the key; a lone cell is not.
    testsupport::scriptedPrompts().reset();
    sheet.Select_Cell(2, 1, false);
    sheet.Focus_Off();
    press(sheet, 8, 0, 51);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(SheetKeys, TypingKeepsOutOfLockedAndReferenceCellsAndMenuKeys)
{
    SPREAD_SHEET_class__& sheet = grid();
    sheet.Get_COLUMN_Ptr(1)->c_Locked = 1;
    sheet.Set_Focus(1, 1);
    press(sheet, 'x');
    EXPECT_EQ(cell(sheet, 1, 1), "11");
    EXPECT_EQ(sheet.c_Dirty, 0);
    sheet.Set_Focus(2, 1);
    for (UInt8 key : {'c', 'q', 's', 'z', 'v'})
        press(sheet, key, cmdKey);
    press(sheet, 'a', controlKey);
    EXPECT_EQ(cell(sheet, 2, 1), "21");
    EXPECT_EQ(sheet.c_Dirty, 0);
    // Backspace in a movie reference empties the cell.
    SPREADSHEET_CELL_class__* reference = sheet.Get_CELL_Ptr(3, 2);
    sheet.Clear_Cell(3, 2);
    reference->c_Movie_Reference = 1;
    reference->editDetails().c_Movie_Start = 4;
    sheet.Set_Focus(3, 2);
    press(sheet, 'x');
    EXPECT_EQ(reference->c_Movie_Reference, 1);
    press(sheet, 8, 0, 51);
    EXPECT_EQ(reference->c_Movie_Reference, 0);
    EXPECT_EQ(sheet.c_Dirty, 1);
}

TEST_F(SheetKeys, FunctionKeysWorkTheTimelinesMarkersAndInsertReferences)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Transcription, 0, 3);
    sheet.Set_Focus(3, 1);
    testsupport::scriptedPrompts().reset();
    press(sheet, 16, cmdKey, 96);   // Command-F5 without a timeline
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Could not find a Timeline window.");

    Time_Line__& line = timeline();
    press(sheet, 16, cmdKey, 96);
    const SPREADSHEET_CELL_class__* first = sheet.Get_CELL_Ptr(1, 1);
    EXPECT_EQ(first->c_Movie_Reference, 1);
    EXPECT_EQ(first->details().c_Movie_Start, 10.0);
    EXPECT_EQ(first->details().c_Movie_End, 12.0);
    EXPECT_EQ(line.window_state().c_tab_strip_markers_on, 1);
    // Command-F6: the reference, then the focus to the row below.
    press(sheet, 16, cmdKey, 97);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 1)->details().c_Movie_Start, 10.0);   // the first row kept its own
    EXPECT_EQ(sheet.c_Focused_Row, 2);
    EXPECT_EQ(sheet.c_Focused_Column, 3);
    // Without Command, F7 and F8 do nothing; F3 steps the red markers, F5 nudges them.
    line.window_state().c_tab_strip_markers_on = 0;
    press(sheet, 16, 0, 98);
    EXPECT_EQ(line.window_state().c_tab_strip_markers_on, 0);
    line.set_c_instance_marker_a_secs(10);
    line.set_c_instance_marker_b_secs(12);
    press(sheet, 16, 0, 99);
    EXPECT_EQ(line.window_state().c_tab_strip_markers_on, 1);
    EXPECT_NE(line.c_instance_marker_a_secs(), 10.0);
}

TEST_F(SheetKeys, MovingOntoARowTakesTheTimelineToItsReference)
{
    Time_Line__& line = timeline();
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Transcription, 0, 2);
    Insert_Movie_reference(sheet, 1, 2, timeline_window_->windowRef_(), 30, 40);
    sheet.Set_Focus(3, 1);
    press(sheet, 31);
    EXPECT_EQ(sheet.c_Focused_Row, 2);
    EXPECT_NEAR(line.c_instance_marker_a_secs(), 30, 0.01);
}

// The remote controls' row steps move the focus of the front sheet as the up and down arrows do.
TEST_F(SheetKeys, TheRemoteRowStepsMoveTheFrontSheetsFocus)
{
    struct Case {
        long direction;
        SInt32 to_row;
    };
    SPREAD_SHEET_class__& sheet = grid();
    for (const Case c : {Case{1, 3}, Case{0, 1}, Case{2, 2}, Case{-1, 2}}) {
        sheet.Set_Focus(2, 2);
        EXPECT_EQ(SPREADSHEET__Up_Down_one_row(c.direction, 123454), 0);
        EXPECT_EQ(sheet.c_Focused_Column, 2) << c.direction;
        EXPECT_EQ(sheet.c_Focused_Row, c.to_row) << c.direction;
    }
}

}  // namespace
