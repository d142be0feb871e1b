// Mouse work on a sheet: the divider zones and column resizing, the row hit test, selections by row
// number presses, dropping dragged rows, the icons of the column number boxes, and presses on cells
// and titles: the selection, the focus and the caret they leave.
#include "tests/analysis/spreadsheet_fixture.h"
#include "app/drag_manager.h"
#include "support/drawn_menus.h"
#include "support/environment.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/toolbox/events.h"
#include "ui/port_accessors.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>

#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

Texts column1(const SPREAD_SHEET_class__& sheet)
{
    Texts texts;
    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row) {
        const auto value = CFRef<CFStringRef>::adopt(sheet.Get_Cell_as_cfString(1, row));
        texts.push_back(CFStringToUTF8(value.get()));
    }
    return texts;
}

std::vector<SInt32> selectedRows(const SPREAD_SHEET_class__& sheet)
{
    return sheet.Get_Selected_Rows();
}

TEST_F(SheetTest, DividerZoneIsAsymmetricAndOnlyInTheHeader)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    const SInt32 right = sheet.c_Row_Number_Width + sheet.Get_COLUMN_Ptr(1)->c_Right;
    const SInt16 inTitle = static_cast<SInt16>(sheet.Get_Title_Rect(1, 0).top + 3);
    const SInt16 inCell = static_cast<SInt16>(sheet.Get_Cell_Rect(1, 1).top + 3);
    struct Case {
        SInt32 dx;
        SInt16 v;
        SInt32 column;
    };
    for (const Case& c : {Case{-4, inTitle, 0}, Case{-3, inTitle, 1}, Case{0, inTitle, 1}, Case{4, inTitle, 1},
                          Case{5, inTitle, 0}, Case{0, static_cast<SInt16>(sheet.c_Ribbon_Height + 2), 1},
                          Case{0, inCell, 0}})
        EXPECT_EQ(sheet.Get_Column_Divider_Clicked_on({c.v, static_cast<SInt16>(right + c.dx)}), c.column)
            << c.dx << " at " << c.v;
}

TEST_F(SheetTest, DraggingADividerResizesOrEqualisesColumns)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 1);
    const SInt32 w1 = sheet.Get_COLUMN_Ptr(1)->c_Width;
    const SInt32 w3 = sheet.Get_COLUMN_Ptr(3)->c_Width;
    const SInt32 left2 = sheet.c_Row_Number_Width + w1;
    ASSERT_EQ(sheet.Drag_Column_Divider_to(2, left2 + 120, false), 0);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(2)->c_Width, 120);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(3)->c_Right, w1 + 120 + w3);
    EXPECT_EQ(sheet.c_Dirty, 1);
    sheet.Drag_Column_Divider_to(2, left2 - 40, false);   // left of the column's own left edge
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(2)->c_Width, 2);

    // With Option, a first-stage deleted column goes for good and every column shares the
    // dragged right edge.
    sheet.Set_Column_Width_to(3, 0);
    sheet.Drag_Column_Divider_to(2, left2 + 101, true);
    ASSERT_EQ(sheet.c_nu_Columns, 2);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(1)->c_Width, (w1 + 101) / 2);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(2)->c_Width, (w1 + 101) / 2);
    EXPECT_EQ(sheet.Drag_Column_Divider_to(3, 500, false), -1);
}

TEST_F(SheetTest, RowBoundingYPrefersTheUpperRowOnABorder)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 3);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    const Rect first = sheet.Get_Cell_Rect(1, 1);
    const Rect last = sheet.Get_Cell_Rect(1, 3);
    EXPECT_EQ(sheet.Get_ROW_bounding_Y(first.top - 1), 0);
    EXPECT_EQ(sheet.Get_ROW_bounding_Y(first.top), 1);
    EXPECT_EQ(sheet.Get_ROW_bounding_Y(first.bottom), 1);
    EXPECT_EQ(sheet.Get_ROW_bounding_Y(first.bottom + 1), 2);
    EXPECT_EQ(sheet.Get_ROW_bounding_Y(last.bottom + 1), 4);
}

// A dragged row is its cell of the last column from the window's left edge, cut at the content's
// right; rows out of range and sheets without columns give nothing.
TEST_F(SheetTest, TheRowDragRectangleRunsFromTheLeftEdgeToTheLastColumn)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 3);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    const Rect cell = sheet.Get_Cell_Rect(2, 2);
    const Rect drag = sheet.Get_ROW_Rect_for_Drag(2);
    EXPECT_EQ(drag.top, cell.top);
    EXPECT_EQ(drag.bottom, cell.bottom);
    EXPECT_EQ(drag.left, 0);
    EXPECT_EQ(drag.right, cell.right);
    sheet.Set_All_Column_Widths_to(3000);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(2)->c_Right, 6000);
    EXPECT_EQ(sheet.Get_ROW_Rect_for_Drag(2).right, sheet.Get_Content_Display_Rect().right);
    for (SInt32 row : {0, 4})
        EXPECT_EQ(sheet.Get_ROW_Rect_for_Drag(row).bottom, 0) << row;
    EXPECT_EQ(make(KQSpreadsheetType_Statistical, 0, 0, 1).Get_ROW_Rect_for_Drag(1).bottom, 0);
}

// A dragged column reaches from the ribbon down to its last row, or to the content's bottom when
// the rows go further; nothing moves for a column out of range or a sheet without rows.
TEST_F(SheetTest, TheColumnDragRectangleCoversTheColumnFromTheRibbonDown)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 3);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    const Rect drag = sheet.Get_Full_Column_Rect_for_Drag(2);
    const Rect title = sheet.Get_Title_Rect(2, 0);
    EXPECT_EQ(drag.top, sheet.c_Ribbon_Height);
    EXPECT_EQ(drag.left, title.left);
    EXPECT_EQ(drag.right, title.right + 1);
    EXPECT_EQ(drag.bottom, sheet.Get_Cell_Rect(2, 3).bottom);
    for (SInt32 row = 0; row < 100; ++row)
        sheet.Add_Row_to_ALL_columns(1);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    EXPECT_EQ(sheet.Get_Full_Column_Rect_for_Drag(2).bottom, sheet.Get_Content_Display_Rect().bottom);
    for (SInt32 column : {0, 3})
        EXPECT_EQ(sheet.Get_Full_Column_Rect_for_Drag(column).bottom, 0) << column;
    EXPECT_EQ(make(KQSpreadsheetType_Statistical, 2, 0, 1).Get_Full_Column_Rect_for_Drag(1).bottom, 0);
}

TEST_F(SheetTest, RowNumberPressesSelectByModifier)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 12);
    struct Case {
        const char* what;
        std::vector<SInt32> before;
        SInt32 row;
        UInt32 modifiers;
        std::vector<SInt32> after;
    };
    const std::vector<Case> cases = {
        {"plain", {3, 7}, 5, 0, {5}},
        {"option keeps", {3}, 5, optionKey, {3, 5}},
        {"shift without selection", {}, 4, shiftKey, {4}},
        {"shift extends", {3, 7}, 10, shiftKey, {3, 4, 5, 6, 7, 8, 9, 10}},
        {"command adds", {3}, 6, cmdKey, {3, 6}},
        {"command removes", {3, 6}, 6, cmdKey, {3}},
    };
    for (const Case& c : cases) {
        sheet.Deselect_All_Cells();
        for (SInt32 row : c.before)
            sheet.Select_Row(row, true);
        sheet.Select_Rows_for_Press(c.row, c.modifiers);
        EXPECT_EQ(selectedRows(sheet), c.after) << c.what;
    }
    // Command on a row with one selected cell deselects the whole row.
    sheet.Deselect_All_Cells();
    sheet.Select_Cell(2, 8, true);
    sheet.Select_Rows_for_Press(8, cmdKey);
    EXPECT_TRUE(selectedRows(sheet).empty());
}

TEST_F(SheetTest, DroppedRowsMoveAfterTheRowUnderTheirTop)
{
    const auto fresh = [this] {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 5);
        for (SInt32 row = 1; row <= 5; ++row)
            sheet.Set_Cell_To_CFString(1, row, text(std::string(1, static_cast<char>('a' + row - 1)).c_str()).get());
        sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
        return &sheet;
    };
    const auto middleOf = [](const SPREAD_SHEET_class__& sheet, SInt32 row) {
        const Rect r = sheet.Get_Cell_Rect(1, row);
        return (r.top + r.bottom) / 2;
    };
    SPREAD_SHEET_class__& down = *fresh();
    down.Select_Rows_for_Press(1, 0);
    EXPECT_EQ(down.Drop_Dragged_Rows(1, middleOf(down, 3)), 1);
    EXPECT_EQ(column1(down), (Texts{"b", "c", "a", "d", "e"}));
    EXPECT_EQ(down.c_Dirty, 1);

    SPREAD_SHEET_class__& two = *fresh();
    two.Select_Rows_for_Press(4, 0);
    two.Select_Rows_for_Press(5, cmdKey);
    two.Drop_Dragged_Rows(4, two.Get_Cell_Rect(1, 1).top - 5);   // above the first row: to the top
    EXPECT_EQ(column1(two), (Texts{"d", "e", "a", "b", "c"}));

    SPREAD_SHEET_class__& alone = *fresh();   // a row deselected by its press moves alone
    alone.Deselect_All_Cells();
    alone.Select_Row(5, true);
    alone.Drop_Dragged_Rows(2, alone.Get_Cell_Rect(1, 5).bottom + 30);
    EXPECT_EQ(column1(alone), (Texts{"a", "c", "d", "e", "b"}));

    SPREAD_SHEET_class__& still = *fresh();
    still.Select_Rows_for_Press(2, 0);
    EXPECT_EQ(still.Drop_Dragged_Rows(2, middleOf(still, 1)), 0);
    EXPECT_EQ(column1(still), (Texts{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(still.c_Dirty, 0);
}

// A row drag scrolls the sheet at its edges: rows come down into view while the dragged top rises
// above the titles, and go up, ever faster, while the mouse stays at the content's bottom.
TEST_F(SheetTest, RowDragsScrollAtTheTitlesAndAtTheBottom)
{
    testsupport::ScopedFakeClock clock;
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 200);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    ASSERT_GT(sheet.Scroll_Bar_Maximum(true), 200);
    const SInt32 titles = sheet.Header_Bottom();
    const Rect content = sheet.Get_Content_Display_Rect();
    const Point middle{static_cast<SInt16>((content.top + content.bottom) / 2), 10};
    EXPECT_EQ(sheet.Scroll_for_Row_Drag(titles + 40, middle), titles + 40) << "inside: no scroll";
    EXPECT_EQ(sheet.Scroll_Bar_Value(true), 0);

    const Point low{static_cast<SInt16>(content.bottom + 5), 10};
    struct Step {
        double after;   // seconds since the step before
        SInt32 value;   // the scroll value after the step
    };
    const Step steps[] = {{1.0, 10}, {0.1, 20}, {0.1, 31}, {1.0, 41}};   // factor 1, 1.05, 1.1025, then 1 again
    for (const Step& step : steps) {
        clock.advance(step.after);
        EXPECT_EQ(sheet.Scroll_for_Row_Drag(titles + 40, low), titles + 40);
        EXPECT_EQ(sheet.Scroll_Bar_Value(true), step.value);
    }
    EXPECT_EQ(sheet.Scroll_for_Row_Drag(titles - 30, middle), titles - 10) << "above the titles: held 10 px above them";
    EXPECT_EQ(sheet.Scroll_Bar_Value(true), 31) << "(30 - 10) / 2 back down";
    sheet.Scroll_for_Row_Drag(titles - 200, middle);
    EXPECT_EQ(sheet.Scroll_Bar_Value(true), 1) << "30 at most";
}

// The separator below the titles: where it is pressed, the level boundary nearest a point, and the
// titles a drag leaves (a drop in a level's lower half ends the titles below it; one level at least).
TEST_F(SheetTest, DraggingTheTitleSeparatorSetsTheTitleLevels)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 3);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    const SInt32 level = sheet.Get_Title_Rect(1, 0).bottom - sheet.Get_Title_Rect(1, 0).top;
    const SInt32 first = sheet.Get_Title_Rect(1, 0).top;
    const SInt16 separator = static_cast<SInt16>(sheet.Header_Bottom());
    EXPECT_TRUE(sheet.Is_on_Title_Separator({static_cast<SInt16>(separator + 5), 40}));
    EXPECT_FALSE(sheet.Is_on_Title_Separator({static_cast<SInt16>(separator + 6), 40}));
    EXPECT_FALSE(sheet.Is_on_Title_Separator({separator, static_cast<SInt16>(sheet.Get_Title_Rect(2, 0).right + 1)}));
    struct Case {
        SInt32 y;
        SInt32 boundary;
    };
    for (const Case& c : {Case{first - 1, -1}, Case{first + 1, 0}, Case{first + level - 2, 1}, Case{first + 2 * level + 1, 2},
                          Case{first + 20 * level + 5, 20}})
        EXPECT_EQ(sheet.Title_Level_Boundary(c.y), c.boundary) << c.y - first;

    sheet.Move_Title_Separator_to(first + 2 * level + 3);
    EXPECT_EQ(sheet.c_nu_Title_Levels, 3) << "while dragged, the level the separator is in shows";
    EXPECT_EQ(sheet.c_Dragged_Header_Level, first + 2 * level + 3);
    sheet.Drop_Title_Separator_at(first + 2 * level + 3);
    EXPECT_EQ(sheet.c_nu_Title_Levels, 2);
    EXPECT_EQ(sheet.c_Dragged_Header_Level, 0);
    EXPECT_EQ(sheet.Header_Bottom(), sheet.Get_Title_Rect(1, 1).bottom);
    EXPECT_TRUE(sheet.Get_COLUMN_Ptr(2)->c_Title_Text[1]) << "the new level's titles can take text";
    EXPECT_EQ(sheet.c_Dirty, 1);
    sheet.Drop_Title_Separator_at(first + 1);
    EXPECT_EQ(sheet.c_nu_Title_Levels, 1) << "one level at least";
}

TEST_F(SheetTest, ColumnIconsToggleTheirFlags)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 1);
    const SInt32 label = 1;
    sheet.Set_Column_Type(label, kColumnLabel);
    sheet.Set_Column_Width_to(label, 120);
    SPREADSHEET_COLUMN_class__& col = *sheet.Get_COLUMN_Ptr(label);
    const auto centre = [](const Rect& r) {
        return Point{static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>((r.left + r.right) / 2)};
    };
    sheet.Handle_Click_In_Content(centre(sheet.Get_little_Lock_Rect(label)), 0, 1);
    EXPECT_EQ(col.c_Locked, 1);
    sheet.Handle_Click_In_Content(centre(sheet.Get_Search_Icon_Rect(label)), 0, 1);
    EXPECT_EQ(col.c_Can_Search, 0);
    sheet.Handle_Click_In_Content(centre(sheet.Get_Column_Type_Icon_Rect(label)), 0, 1);
    EXPECT_EQ(col.c_Add_Text_To_Movie, 0);
    EXPECT_EQ(sheet.c_Dirty, 1);
    sheet.Handle_Click_In_Content(centre(sheet.Get_little_Lock_Rect(label)), 0, 1);
    EXPECT_EQ(col.c_Locked, 0);

    // A type without icon has a zero-sized one; the icon keeps 50 pixels from the box's left.
    const SInt32 plain = sheet.Add_Column_of_Type(kColumnDefault);
    const Rect none = sheet.Get_Column_Type_Icon_Rect(plain);
    EXPECT_EQ(none.right, none.left);
    sheet.Set_Column_Width_to(label, 40);
    EXPECT_EQ(sheet.Get_Column_Type_Icon_Rect(label).left, sheet.Get_Column_Number_Rect(label).left + 50);
    EXPECT_EQ(sheet.Handle_click_in_Lock(99), -1);
}

TEST_F(SheetTest, TypeIconMenuSwitchesMovieTextOfLabelColumnsOnly)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter, 0, 1);
    const Rect icon = sheet.Get_Column_Type_Icon_Rect(1);
    const Point press{static_cast<SInt16>((icon.top + icon.bottom) / 2), static_cast<SInt16>((icon.left + icon.right) / 2)};
    const auto movieText = [&sheet] {
        std::vector<SInt32> flags;
        for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
            flags.push_back(sheet.Get_COLUMN_Ptr(c)->c_Add_Text_To_Movie);
        return flags;
    };
    const std::vector<SInt32> before = movieText();
    for (const SInt32 item : {1, 0}) {   // "all off", then "all on"
        platform::setContextMenuPresenter([item](NSMenu* menu) { menu->itemAtIndex(item)->performAction(); });
        sheet.Handle_Click_In_Content(press, controlKey, 1);
        for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
            const SInt32 type = sheet.Get_Column_TYPE(c);
            const bool label = type == kColumnLabel || type == kColumnGroup || type == kColumnCode;
            EXPECT_EQ(movieText()[static_cast<std::size_t>(c - 1)],
                      label ? (item == 0 ? 1 : 0) : before[static_cast<std::size_t>(c - 1)])
                << c;
        }
    }
    platform::setContextMenuPresenter({});
    EXPECT_EQ(sheet.c_Dirty, 1);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(1)->c_Add_Text_To_Movie, before[0]);   // the pressed time reference column
}

}  // namespace

namespace {

TEST_F(SheetTest, PositionButtonPlacesTheSheet)
{
    SPREAD_SHEET_class__& labels = make(KQSpreadsheetType_LabelsList, 0, 2);
    labels.Do_Ribbon_Button(1, 0);
    Rect content{};
    EXPECT_EQ(GetWindowBounds(labels.window_ref, kWindowContentRgn, &content), noErr);
    const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
    EXPECT_EQ(content.left, 3);
    EXPECT_EQ(content.right, std::min<SInt32>(area.right / 3, 600));
    EXPECT_EQ(content.bottom, area.bottom - 100);

    SPREAD_SHEET_class__& sorter = make(KQSpreadsheetType_Sorter, 0, 2);
    sorter.Do_Ribbon_Button(1, 0);
    EXPECT_EQ(GetWindowBounds(sorter.window_ref, kWindowContentRgn, &content), noErr);
    EXPECT_EQ(sorter.c_Placement_State, 1);   // no movie windows
    EXPECT_EQ(content.left, area.left);
    EXPECT_EQ(content.bottom, area.bottom);
}

TEST_F(SheetTest, LinesPopupOfTranscriptionsSetsTheMovieLines)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Transcription, 0, 1);
    const Rect lines = sheet.Get_Lines_Popup_Rect();
    ASSERT_LT(lines.left, lines.right);
    EXPECT_GT(lines.left, sheet.Ribbon_Buttons_Right());
    platform::setContextMenuPresenter([](NSMenu* menu) { menu->itemAtIndex(5)->performAction(); });
    sheet.Handle_Click_In_Content({static_cast<SInt16>(lines.top + 5), static_cast<SInt16>(lines.left + 5)}, 0, 1);
    platform::setContextMenuPresenter({});
    EXPECT_EQ(sheet.c_Movie_Lines, 5);
    EXPECT_EQ(sheet.c_Dirty, 1);
    const Rect none = make(KQSpreadsheetType_Statistical, 1, 1).Get_Lines_Popup_Rect();
    EXPECT_EQ(none.right, none.left);
}

TEST(SheetPlacement, StatesCycleAndSkipTheSourceMovieArrangement)
{
    struct Case {
        SInt32 state;
        bool source, display, edit;
        SInt32 next;
    };
    for (const Case& c : {Case{0, true, true, false, 1}, Case{1, true, true, false, 2}, Case{5, true, true, false, 1},
                          Case{5, false, true, false, 2}, Case{5, true, false, true, 2}, Case{3, true, false, false, 1},
                          Case{4, true, true, false, 5}})
        EXPECT_EQ(SPREADSHEET__Next_Placement_State(c.state, c.source, c.display, c.edit), c.next)
            << c.state << c.source << c.display << c.edit;
}

TEST(SheetPlacement, SheetGoesBelowOrRightOfTheMovies)
{
    Sheet_Placement p;
    p.area = {0, 0, 800, 1280};
    p.title_bar = 20;
    p.movies = {Rect{14, 3, 314, 403}};
    struct Case {
        SInt32 state;
        Rect frame;
    };
    for (const Case& c : {Case{1, {336, 0, 800, 1280}}, Case{2, {40, 403, 800, 1280}}, Case{5, {336, 0, 800, 1280}}}) {
        p.state = c.state;
        const Rect r = SPREADSHEET__Placement_Rect(p);
        EXPECT_EQ((std::vector<SInt16>{r.top, r.left, r.bottom, r.right}),
                  (std::vector<SInt16>{c.frame.top, c.frame.left, c.frame.bottom, c.frame.right}))
            << c.state;
    }
    // Without movies, below the source movie; never smaller than 200 x 100.
    p.movies.clear();
    p.state = 1;
    p.source_movie = {20, 0, 760, 500};
    p.area = {0, 0, 800, 100};
    const Rect r = SPREADSHEET__Placement_Rect(p);
    EXPECT_EQ(r.top, 782);
    EXPECT_EQ(r.bottom, 882);
    EXPECT_EQ(r.right, 200);
}

}  // namespace

// A cell with a custom y offset lies at that y whatever the vertical scroll, its row number with
// it; -1 puts it back at its place in the column.
TEST_F(SheetTest, ACustomYOffsetPlacesACellWhateverTheScroll)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 3);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    sheet.c_Vertical_Offset = -30;
    const Rect placed = sheet.Get_Cell_Rect(1, 2);
    const SInt32 height = placed.bottom - placed.top;
    for (const SInt32 offset : {0, 75, -1}) {
        sheet.Get_CELL_Ptr(1, 2)->c_Custom_Y_Offset = offset;
        const SInt32 top = offset >= 0 ? offset : placed.top;
        EXPECT_EQ(sheet.Get_Cell_Rect(1, 2).top, top) << offset;
        EXPECT_EQ(sheet.Get_Cell_Rect(1, 2).bottom, top + height) << offset;
        EXPECT_EQ(sheet.Get_Row_Number_Rect(2).top, top) << offset;
        EXPECT_EQ(sheet.Get_Cell_Rect(2, 2).top, placed.top) << "the row's other cell keeps its place";
    }
    sheet.Get_CELL_Ptr(2, 3)->c_Custom_Y_Offset = 10;
    sheet.Clear_All_Custom_Y_offsets_for_all_Cells();
    EXPECT_EQ(sheet.Get_Cell_Rect(2, 3).top, sheet.Get_Cell_Rect(1, 3).top);
}

TEST_F(SheetTest, TheTotalHeightOfSelectedRowsAddsTheFirstNOfThem)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 5);
    for (SInt32 row = 1; row <= 5; ++row)
        for (SInt32 column = 1; column <= 2; ++column)
            sheet.Get_CELL_Ptr(column, row)->c_Height = 10 * row;
    sheet.Select_Cell(2, 2, false);   // one selected cell selects its row
    sheet.Select_Row(4, true);
    sheet.Select_Row(5, true);
    for (const auto& [n, total] : {std::pair{0, 0}, {1, 20}, {2, 60}, {3, 110}, {9, 110}})
        EXPECT_EQ(sheet.Get_Total_Height_of_SELECTED_ROWs(n), total) << n;
}

// The image of a row drag: the selected rows one below the other as the sheet draws them, on
// black, at most 20 of them, the others counted in a band below; the sheet's own cells keep their
// places and the move is undoable.
TEST_F(SheetTest, TheRowDragImageShowsTheSelectedRowsAndCountsTheRest)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 27);
    for (SInt32 row = 3; row <= 27; ++row)
        sheet.Select_Row(row, true);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    const Rect view = TXNGetViewRect(sheet.Get_CELL_Ptr(1, 3)->c_Text);
    const SInt32 rowHeight = sheet.Get_Row_Height(3);
    g_last_undo_action = 0;

    Rect bounds{};
    const WindowRef image = sheet.Prepare_and_Drag_Drag_Window__v2(3, bounds);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(bounds.bottom - bounds.top, 20 * rowHeight + 40);
    EXPECT_EQ(bounds.right - bounds.left, sheet.Get_ROW_Rect_for_Drag(3).right);
    const RGBColor selected{45000, 52000, 65535};
    const SInt16 inCell = static_cast<SInt16>(sheet.Get_Cell_Rect(1, 3).left + 5);
    const struct {
        const char* what;
        SInt16 h, v;
        RGBColor colour;
    } expected[] = {
        {"first row's cell", inCell, 3, selected},
        {"last row's cell", inCell, static_cast<SInt16>(20 * rowHeight - 3), selected},
        {"first row's number", 2, 3, selected},
        {"the count band", 2, static_cast<SInt16>(20 * rowHeight + 5), {0, 0, 0}},
    };
    for (const auto& p : expected) {
        const RGBColor c = pixel(image, p.h, p.v);
        EXPECT_NEAR(c.red, p.colour.red, 1000) << p.what;
        EXPECT_NEAR(c.green, p.colour.green, 1000) << p.what;
        EXPECT_NEAR(c.blue, p.colour.blue, 1000) << p.what;
    }
    SInt32 white = 0;   // "+ 5", centred in the band
    const SInt16 width = static_cast<SInt16>(bounds.right - bounds.left);
    for (SInt16 v = static_cast<SInt16>(20 * rowHeight); v < 20 * rowHeight + 40; ++v)
        for (SInt16 h = static_cast<SInt16>(width / 2 - 20); h < width / 2 + 20; ++h)
            white += pixel(image, h, v).red > 50000;
    EXPECT_GT(white, 10);
    DisposeWindow(image);

    for (SInt32 row = 1; row <= 27; ++row)
        ASSERT_EQ(sheet.Get_CELL_Ptr(2, row)->c_Custom_Y_Offset, -1) << row;
    const Rect after = TXNGetViewRect(sheet.Get_CELL_Ptr(1, 3)->c_Text);
    EXPECT_EQ(after.top, view.top);
    EXPECT_EQ(after.bottom, view.bottom);
    EXPECT_EQ(g_last_undo_action, 28);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 27)->c_Remembered_Row, 27);
}

// The image of a column drag is the column as the sheet shows it, from its number box down to
// its last row, whatever the row numbers and the sideways scroll: title and cells included.
TEST_F(SheetTest, TheColumnDragImageShowsTheColumnAsTheSheetDrawsIt)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 4);
    sheet.Set_Column_Title(2, text("Zone").get());
    sheet.Set_Cell_To_CFString(2, 1, text("Left wing").get());
    sheet.Get_CELL_Ptr(2, 3)->c_Private_Colour = {65535, 20000, 20000};
    sheet.c_Horizontal_Offset = -20;
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    sheet.Draw_Content_();
    const Rect local = sheet.Get_Full_Column_Rect_for_Drag(2);

    Rect bounds{};
    const WindowRef image = sheet.Prepare_Column_Drag_Window(2, bounds);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(bounds.bottom - bounds.top, local.bottom - local.top);
    ASSERT_EQ(bounds.right - bounds.left, local.right - local.left);
    const WindowRef window = sheet.window_ref;
    SInt32 compared = 0, differing = 0;
    for (SInt16 v = 0; v < bounds.bottom - bounds.top - 1; v += 2)
        for (SInt16 h = 0; h < bounds.right - bounds.left - 1; h += 2) {
            const RGBColor a = pixel(image, h, v);
            const RGBColor b = pixel(window, static_cast<SInt16>(local.left + h), static_cast<SInt16>(local.top + v));
            ++compared;
            differing += std::abs(a.red - b.red) > 2000 || std::abs(a.green - b.green) > 2000 ||
                         std::abs(a.blue - b.blue) > 2000;
        }
    EXPECT_GT(compared, 500);
    EXPECT_EQ(differing, 0);

    // Not two blanks alike: the title's and the first cell's texts stand out from their
    // backgrounds, the marked cell is red around its text.
    const auto count = [&](const Rect& r, auto&& is) {
        SInt32 n = 0;
        for (SInt16 v = static_cast<SInt16>(r.top - local.top); v < r.bottom - local.top; ++v)
            for (SInt16 h = static_cast<SInt16>(r.left - local.left); h < r.right - local.left; ++h)
                n += is(pixel(image, h, v));
        return n;
    };
    const RGBColor titleBack = sheet.Get_COLUMN_Ptr(2)->c_Title_Background;
    EXPECT_GT(count(sheet.Get_Title_Rect(2, 0), [&](const RGBColor& p) { return std::abs(p.red - titleBack.red) > 20000; }), 10);
    EXPECT_GT(count(sheet.Get_Cell_Rect(2, 1), [](const RGBColor& p) { return p.red < 20000; }), 10);
    EXPECT_GT(count(sheet.Get_Cell_Rect(2, 3), [](const RGBColor& p) { return p.red > 60000 && p.green < 25000; }), 50);
    DisposeWindow(image);
}

// Drawing the image lays the sheet out from the image's corner; afterwards every layout field and
// every text object's rectangle is as it was.
TEST_F(SheetTest, TheColumnDragImageLeavesTheSheetsLayoutAsItWas)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 5);
    sheet.c_Horizontal_Offset = -15;
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    const auto layout = [&] {
        std::vector<SInt32> fields{sheet.c_Ribbon_Height, sheet.c_Row_Number_Width, sheet.c_Horizontal_Offset,
                                   sheet.c_Vertical_Offset, sheet.c_Header_Height};
        for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column) {
            fields.push_back(sheet.Get_COLUMN_Ptr(column)->c_Right);
            std::vector<TXNObject> objects{sheet.Get_COLUMN_Ptr(column)->c_Title_Text[0]};
            for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
                objects.push_back(sheet.Get_CELL_Ptr(column, row)->c_Text);
            for (TXNObject object : objects) {
                const Rect r = TXNGetViewRect(object);
                fields.insert(fields.end(), {r.top, r.left, r.bottom, r.right});
            }
        }
        return fields;
    };
    const std::vector<SInt32> before = layout();
    Rect bounds{};
    const WindowRef image = sheet.Prepare_Column_Drag_Window(3, bounds);
    ASSERT_NE(image, nullptr);
    DisposeWindow(image);
    EXPECT_EQ(layout(), before);
    EXPECT_EQ(sheet.c_Offscreen_Drawing, nullptr);
    EXPECT_EQ(sheet.Prepare_Column_Drag_Window(4, bounds), nullptr);
}

// A moved column goes to the place of the column under its image's left edge, after it when that
// lies left of the pressed column; a release where it was pressed leaves the order and the sheet
// unchanged.
TEST_F(SheetTest, AMovedColumnGoesToThePlaceUnderItsImage)
{
    struct Case {
        SInt32 pressed;
        SInt32 over;   // the column under the image's left edge, 0 for the row numbers
        SInt32 into;   // pixels into it
        Texts order;
    };
    const Case cases[] = {
        {2, 2, 0, {"A", "B", "C", "D"}},
        {1, 1, 0, {"A", "B", "C", "D"}},
        {2, 4, 5, {"A", "C", "D", "B"}},
        {3, 1, 5, {"A", "C", "B", "D"}},
        {3, 0, 5, {"C", "A", "B", "D"}},
        {1, 5, 5, {"B", "C", "D", "A"}},
    };
    for (const Case& c : cases) {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 4, 2);
        for (SInt32 column = 1; column <= 4; ++column)
            sheet.Set_Column_Title(column, text(std::string(1, static_cast<char>('A' + column - 1)).c_str()).get());
        sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
        sheet.c_Dirty = 0;
        const SInt32 x = c.over == 0   ? 0
                         : c.over > 4 ? sheet.Get_Column_Number_Rect(4).right
                                      : sheet.Get_Column_Number_Rect(c.over).left;
        sheet.Drop_Dragged_Column(c.pressed, x + c.into);
        Texts order;
        for (SInt32 column = 1; column <= 4; ++column)
            order.push_back(title(sheet, column));
        EXPECT_EQ(order, c.order) << c.pressed << " over " << c.over;
        const Texts unchanged{"A", "B", "C", "D"};
        EXPECT_EQ(sheet.c_Dirty != 0, c.order != unchanged) << c.pressed << " over " << c.over;
        delete &sheet;
    }
}

// A drag passing over a sheet lays its text cells out again: a cell that got taller meanwhile pushes
// the rows below it down.
TEST_F(SheetTest, ADragOverTheSheetRecalculatesItsTextCells)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 2);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    const SInt16 before = sheet.Get_Cell_Rect(1, 2).top;
    sheet.Set_Cell_To_CFString(1, 1, CFSTR("one\ntwo\nthree\nfour"));
    EXPECT_EQ(sheet.Get_Cell_Rect(1, 2).top, before);
    EXPECT_EQ(MyDragTrackingHandler(kDragTrackingInWindow, NSWindow::fromWindowRef(sheet.window_ref), nullptr, nullptr), 0);
    EXPECT_GT(sheet.Get_Cell_Rect(1, 2).top, before);
    EXPECT_EQ(MyDragReceiveHandler(NSWindow::fromWindowRef(sheet.window_ref), nullptr, nullptr), 1) << "the drop is refused";
}

namespace {

// Cells of "abcdef" in a shown sheet, cells (1, 1) and (2, 1) selected, (2, 1) marked as an error.
class SheetPress : public SheetTest {
protected:
    SPREAD_SHEET_class__& sheet()
    {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 3);
        for (SInt32 c = 1; c <= 3; ++c)
            for (SInt32 r = 1; r <= 3; ++r)
                sheet.Set_Cell_To_CFString(c, r, text("abcdef").get());
        ShowWindow(sheet.window_ref);
        sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
        sheet.Get_CELL_Ptr(1, 1)->c_Selected = 1;
        sheet.Get_CELL_Ptr(2, 1)->c_Selected = 1;
        sheet.Get_CELL_Ptr(2, 1)->c_Error_Flag = 1;
        return sheet;
    }
    // The window point before unit at of the cell's text, measured in the cell's own font.
    static Point before(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, long at)
    {
        TXNObject cellText = sheet.Get_CELL_Ptr(column, row)->c_Text;
        TXNObject measure = nullptr;
        EXPECT_EQ(TXNCreateObject_(0, &measure), noErr);
        TXNSetFontSize(measure, TXNGetFontSize(cellText));
        TXNSetFontFamily(measure, TXNGetFontFamily(cellText));
        TXNSetFace(measure, TXNGetFace(cellText));
        const std::u16string& text = TXNText(cellText);
        TXNSetTextUTF16(measure, text.substr(0, static_cast<std::size_t>(at)) + u"|");
        double width = TXNLastLineWidth(measure, 1000);
        TXNSetTextUTF16(measure, u"|");
        width -= TXNLastLineWidth(measure, 1000);
        TXNDeleteObject_(measure);
        const Rect view = TXNGetViewRect(cellText);
        return {static_cast<SInt16>(view.top + 4), static_cast<SInt16>(view.left + width + 0.5)};
    }
    static std::vector<std::pair<SInt32, SInt32>> selected(const SPREAD_SHEET_class__& sheet)
    {
        std::vector<std::pair<SInt32, SInt32>> cells;
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r)
            for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
                if (sheet.Get_CELL_Ptr(c, r)->c_Selected)
                    cells.emplace_back(c, r);
        return cells;
    }
    static std::pair<long, long> selection(TXNObject object)
    {
        long start = 0, end = 0;
        TXNGetSelection(object, &start, &end);
        return {start, end};
    }
};

using Cells = std::vector<std::pair<SInt32, SInt32>>;

// What stays selected and what takes the focus after a press: a plain press on a cell or a title
// clears the selection and the error marks and focuses the pressed text; a press on nothing clears
// the focus as well; a Control press keeps the selection; Shift and Command select the box the
// selected cells span, without a focus.
TEST_F(SheetPress, APressSetsTheSelectionAndTheFocusByWhereAndHow)
{
    struct Case {
        const char* what;
        UInt32 modifiers;
        bool locked;
        SInt32 column, row;   // row 0: the title; column 0: below the last row
        Cells selected;
        bool focused;         // the pressed text has the focus
        bool caretPlaced;     // the caret went to the pressed character, not to the end
    };
    const Cells earlier{{1, 1}, {2, 1}};
    const Case cases[] = {
        {"plain press on a cell", 0, false, 3, 2, {}, true, true},
        {"plain press on a title", 0, false, 3, 0, {}, true, false},
        {"plain press on nothing", 0, false, 0, 0, {}, false, false},
        {"Control press on a cell", controlKey, false, 3, 2, earlier, false, false},
        {"plain press in a locked column", 0, true, 3, 2, {}, true, false},
        {"Shift press on a cell", shiftKey, false, 3, 3, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}, false, false},
        {"Command press on a cell", cmdKey, false, 2, 2, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, false, false},
    };
    platform::setContextMenuPresenter([](NSMenu*) {});
    const testsupport::ScopedDrawnMenuChooser unchosen([](POPUP_MENU_class__&) { return 0; });   // the cell menu
    for (const Case& c : cases) {
        SPREAD_SHEET_class__& sheet = this->sheet();
        sheet.Get_COLUMN_Ptr(3)->c_Locked = c.locked;
        Point press{};
        TXNObject pressed = nullptr;
        if (c.column == 0) {
            const Rect last = sheet.Get_Cell_Rect(1, sheet.c_nu_Rows);
            press = {static_cast<SInt16>(last.bottom + 10), static_cast<SInt16>(last.left + 10)};
        } else if (c.row == 0) {
            const Rect title = sheet.Get_Title_Rect(c.column, 0);
            press = {static_cast<SInt16>((title.top + title.bottom) / 2), static_cast<SInt16>((title.left + title.right) / 2)};
            pressed = sheet.Get_COLUMN_Ptr(c.column)->c_Title_Text[0];
        } else {
            press = before(sheet, c.column, c.row, 2);
            pressed = sheet.Get_CELL_Ptr(c.column, c.row)->c_Text;
        }
        sheet.Handle_Click_In_Content(press, c.modifiers, 1);
        EXPECT_EQ(selected(sheet), c.selected) << c.what;
        EXPECT_EQ(sheet.Get_CELL_Ptr(2, 1)->c_Error_Flag, c.selected.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(sheet.c_Focused_Text != nullptr && sheet.c_Focused_Text == pressed, c.focused) << c.what;
        const long caret = c.caretPlaced ? 2 : 6;
        if (c.focused && c.row > 0)
            EXPECT_EQ(selection(pressed), std::make_pair(caret, caret)) << c.what;
        delete &sheet;
    }
    platform::setContextMenuPresenter({});
}

// After a plain press into a cell, Paste goes into that cell's text at the caret, not into the
// cells that were selected before.
TEST_F(SheetPress, PasteAfterAPlainPressGoesToThePressedCellsCaret)
{
    SPREAD_SHEET_class__& sheet = this->sheet();
    sheet.Handle_Click_In_Content(before(sheet, 1, 2, 3), 0, 1);
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const void* types[] = {NSPasteboardTypeString};
    pasteboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(),
                                   nullptr);
    pasteboard->setString_forType(text("XY").get(), NSPasteboardTypeString);
    sheet.Do_Paste();
    EXPECT_EQ(cell(sheet, 1, 2), "abcXYdef");
    EXPECT_EQ(cell(sheet, 1, 1), "abcdef");
    EXPECT_EQ(cell(sheet, 2, 1), "abcdef");
    EXPECT_EQ(cell(sheet, 1, 3), "abcdef");
}

}  // namespace

namespace {

// The press reaches the text with its click count: a double press on a cell selects the word.
TEST_F(SheetPress, ADoublePressOnACellSelectsTheWordUnderIt)
{
    SPREAD_SHEET_class__& sheet = this->sheet();
    sheet.Set_Cell_To_CFString(2, 2, text("a bcd e").get());   // one line at the cell's width
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    sheet.Handle_Click_In_Content(before(sheet, 2, 2, 3), 0, 2);
    EXPECT_EQ(sheet.c_Focused_Text, sheet.Get_CELL_Ptr(2, 2)->c_Text);
    EXPECT_EQ(selection(sheet.c_Focused_Text), std::make_pair(2L, 5L));
}

}  // namespace
