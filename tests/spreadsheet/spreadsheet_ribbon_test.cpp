// The ribbon of a sheet: its buttons by variation, laid out left to right with their titles
// under their pictures, drawn into the window; adding columns and rows, nested sorting and
// synchronising from its buttons.
#include "tests/analysis/spreadsheet_fixture.h"
#include "support/drawn_menus.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/controls/ribbon_buttons.h"

#include <vector>

namespace {

std::vector<SInt32> buttonsOf(const SPREAD_SHEET_class__& sheet)
{
    std::vector<SInt32> numbers;
    for (SInt32 n = Get_Next_Valid_Button_Number(sheet.window_ref, 0, 60); n > 0;
         n = Get_Next_Valid_Button_Number(sheet.window_ref, n, 60))
        numbers.push_back(n);
    return numbers;
}

TEST_F(SheetTest, EachVariationShowsItsRibbonButtonsInARow)
{
    struct Case {
        SInt32 variation;
        std::vector<SInt32> buttons;
        SInt16 first_left;
    };
    const std::vector<SInt32> sorter{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 48, 53};
    const Case cases[] = {
        {KQSpreadsheetType_Statistical, {4, 5, 6, 7, 8, 9, 10, 47, 48}, 20},
        {KQSpreadsheetType_LabelsList, {4, 5, 6, 7, 8, 9, 10}, 20},
        {KQSpreadsheetType_ImportPreferences, {4, 5, 6, 7, 8, 9, 10}, 20},
        {KQSpreadsheetType_Sorter, sorter, 10},
        {KQSpreadsheetType_SorterTemplate, sorter, 10},
        {KQSpreadsheetType_Transcription, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variation);
        const SPREAD_SHEET_class__& sheet = make(c.variation);
        const std::vector<SInt32> numbers = buttonsOf(sheet);
        EXPECT_EQ(numbers, c.buttons);
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(Get_BUTTONv4_Surrounding_Rect(sheet.window_ref, numbers.front()).left, c.first_left);
        for (std::size_t i = 1; i < numbers.size(); ++i)
            EXPECT_EQ(Get_BUTTONv4_Surrounding_Rect(sheet.window_ref, numbers[i]).left,
                      Get_BUTTONv4_Surrounding_Rect(sheet.window_ref, numbers[i - 1]).right + 10);
        for (SInt32 n : numbers) {
            EXPECT_GT(Get_Button_Rect(sheet.window_ref, n).bottom, Get_Button_Rect(sheet.window_ref, n).top);
            EXPECT_LE(Get_BUTTONv4_Surrounding_Rect(sheet.window_ref, n).bottom, sheet.c_Ribbon_Height);
        }
    }
}

TEST_F(SheetTest, TheRibbonDrawsItsPicturesOverTheRibbonColour)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter, 0, 1);
    ShowWindow(sheet.window_ref);
    sheet.Draw_Ribbon();
    const Rect picture = Get_Button_Rect(sheet.window_ref, 11);
    int ink = 0;
    for (SInt16 h = picture.left; h < picture.right; ++h)
        for (SInt16 v = picture.top; v < picture.bottom; ++v)
            ink += pixel(sheet.window_ref, h, v).red < 30000;
    EXPECT_GT(ink, 10);
    const Rect below = Get_BUTTONv4_Surrounding_Rect(sheet.window_ref, 11);
    EXPECT_GT(below.bottom, picture.bottom + 5);   // the title under the picture
    EXPECT_EQ(sheet.Get_Ribbon_Button_at(Point{static_cast<SInt16>((picture.top + picture.bottom) / 2),
                                               static_cast<SInt16>((picture.left + picture.right) / 2)}),
              11);
    EXPECT_EQ(sheet.Get_Ribbon_Button_at(Point{2, 2}), 0);
}

TEST_F(SheetTest, RibbonButtonsAddColumnsAndRowsAndToggleNestedSorting)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 4);
    for (SInt32 r = 1; r <= 4; ++r)
        sheet.Set_Cell_To_CFString(1, r, text(std::to_string(r).c_str()).get());
    sheet.Set_Focus(1, 2);
    sheet.Do_Ribbon_Button(5, 0);
    EXPECT_EQ(sheet.c_nu_Columns, 4);
    EXPECT_EQ(title(sheet, 2), "Column 4");   // after the focused column
    EXPECT_EQ(sheet.c_Dirty, 1);

    // Rows land after the last selected row, else after the focused one, else at the bottom.
    sheet.Select_Row(2, false);
    sheet.Do_Ribbon_Button(6, optionKey);
    EXPECT_EQ(sheet.c_nu_Rows, 14);
    EXPECT_EQ(cell(sheet, 1, 2), "2");
    EXPECT_EQ(cell(sheet, 1, 3), "");
    EXPECT_EQ(cell(sheet, 1, 13), "3");
    sheet.Deselect_All_Cells();
    sheet.Focus_Off();
    sheet.Do_Ribbon_Button(6, 0);
    EXPECT_EQ(sheet.c_nu_Rows, 15);
    EXPECT_EQ(cell(sheet, 1, 14), "4");

    EXPECT_EQ(sheet.Is_Nested_sort_ON(), 0);
    sheet.Do_Ribbon_Button(kRibbonNestSort, 0);
    EXPECT_EQ(sheet.Is_Nested_sort_ON(), 1);
    EXPECT_EQ(Get_BUTTONv4_Pic_Stage(sheet.window_ref, kRibbonNestSort), 2);
    sheet.Do_Ribbon_Button(kRibbonNestSort, 0);
    EXPECT_EQ(sheet.Is_Nested_sort_ON(), 0);

    // Synchronize without a selection tells the user.
    sheet.Do_Ribbon_Button(11, 0);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Please select at least one row.");
}

TEST_F(SheetTest, TheSizeButtonSetsTheTextSizeOfTheSelectedCells)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.Set_Cell_To_CFString(1, 1, text("Pass").get());
    sheet.Set_Cell_To_CFString(1, 2, text("Shot").get());
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    const SInt32 before = sheet.Get_CELL_Ptr(1, 1)->c_Height;
    sheet.Select_Cell(1, 1, false);
    std::vector<std::string> titles;
    setDrawnPopupMenuChooser([&titles](POPUP_MENU_class__& menu) {
        titles = testsupport::drawnItemTexts(menu);
        return 15;   // "40"
    });
    const Rect size = Get_Button_Rect(sheet.window_ref, 10);
    sheet.Handle_Click_In_Ribbon(Point{static_cast<SInt16>((size.top + size.bottom) / 2),
                                       static_cast<SInt16>((size.left + size.right) / 2)},
                                 0);
    setDrawnPopupMenuChooser({});
    EXPECT_EQ(titles, (std::vector<std::string>{"7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "24", "28",
                                                "32", "36", "40", "48", "56"}));
    EXPECT_GT(sheet.Get_CELL_Ptr(1, 1)->c_Height, before + 20);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 2)->c_Height, before);
    EXPECT_EQ(sheet.c_Dirty, 1);
}

TEST_F(SheetTest, BoldAndItalicToggleTheSelectionByItsFirstCellWithText)
{
    struct Case {
        TXNFace deciding_before;
        SInt32 button;
        TXNFace after;
    };
    const Case cases[] = {
        {kTXNFaceBold, 7, 0},                       // the first cell with text is bold: all end plain
        {0, 7, kTXNFaceBold},                       // it is not: all end bold
        {kTXNFaceBold, 8, kTXNFaceBold | kTXNFaceItalic},   // italic leaves bold alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button * 10 + c.deciding_before);
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 3);
        sheet.Set_Cell_To_CFString(1, 2, text("Pass").get());
        sheet.Set_Cell_To_CFString(1, 3, text("Shot").get());
        TXNSetFace(sheet.Get_CELL_Ptr(1, 2)->c_Text, c.deciding_before);
        TXNSetFace(sheet.Get_CELL_Ptr(1, 3)->c_Text, c.button == 7 ? kTXNFaceBold - c.deciding_before : kTXNFaceBold);
        for (SInt32 r = 1; r <= 3; ++r)
            sheet.Select_Cell(1, r, true);
        sheet.Do_Ribbon_Button(c.button, 0);
        for (SInt32 r = 1; r <= 3; ++r)
            EXPECT_EQ(TXNGetFace(sheet.Get_CELL_Ptr(1, r)->c_Text), r == 1 && c.button == 8 ? kTXNFaceItalic : c.after)
                << r;
        EXPECT_EQ(sheet.c_Dirty, 1);
    }

    // With a focused cell only its text changes.
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 2);
    sheet.Set_Focus(1, 1);
    sheet.Do_Ribbon_Button(8, 0);
    EXPECT_EQ(TXNGetFace(sheet.Get_CELL_Ptr(1, 1)->c_Text), kTXNFaceItalic);
    EXPECT_EQ(TXNGetFace(sheet.Get_CELL_Ptr(1, 2)->c_Text), 0);
}

}  // namespace

namespace {

bool isEmptyRect(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// A transcription sheet's loop-time entry: a click gives it the keys; each edit that leaves a
// whole number of seconds sets the loop time and fits the front timeline's right red marker to it
// (markers at 40 and 30 s become 30 and 42 s for 12 s).
TEST_F(SheetTest, TheLoopTimeEntryTakesTypedSecondsAndFitsTheRightRedMarker)
{
    NSWindow* host = nullptr;
    Time_Line__* timeline = Class_TiLi(Create_new_TIMELINE_Window(0, host));
    ASSERT_TRUE(timeline);
    timeline->set_c_instance_marker_a_secs(40);
    timeline->set_c_instance_marker_b_secs(30);
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Transcription, 2, 2);
    EXPECT_TRUE(isEmptyRect(make(KQSpreadsheetType_Statistical).Get_Time_Gap_Rect())) << "transcription sheets only";
    const Rect gap = sheet.Get_Time_Gap_Rect();
    ASSERT_FALSE(isEmptyRect(gap));
    ASSERT_TRUE(sheet.Handle_Click_in_Time_Gap({static_cast<SInt16>(gap.top + 5), static_cast<SInt16>(gap.left + 3)}));
    ASSERT_TRUE(sheet.c_Focused_Text);
    EXPECT_EQ(sheet.c_Focused_Text, sheet.c_Time_Gap_Text);
    sheet.Do_Key_Down(8, 0, 0);   // Backspace: the shown "2" erased: no number, the loop time stays
    EXPECT_EQ(sheet.c_Time_Gap, 2);
    for (UInt8 c : {'1', '2'})
        sheet.Do_Key_Down(c, 0, 0);
    EXPECT_EQ(sheet.c_Time_Gap, 12);
    EXPECT_DOUBLE_EQ(timeline->c_instance_marker_a_secs(), 30);
    EXPECT_DOUBLE_EQ(timeline->c_instance_marker_b_secs(), 42);
    sheet.Do_Key_Down('x', 0, 0);
    EXPECT_EQ(sheet.c_Time_Gap, 12) << "not a number: kept";
    delete timeline;
}

}  // namespace
