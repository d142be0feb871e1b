// Selection and text focus, clicks and keys, and deleting, moving and restoring rows and columns.
#include "cell_script_editor.h"
#include "movie_reference.h"
#include "spread_sheet.h"

#include "core/text/styled_text_objects.h"
#include "core/time.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/alerts.h"
#include "ui/keyboard_focus.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/translation.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>

namespace {

enum : SInt32 {
    kUndoDeletedColumn = 20,
    kUndoDeletedRow = 21,
    kUndoSelectedRowsDeleted = 27,
    kUndoRowsMovedOrSorted = 28,
};

Point globalMouse()
{
    Point where{};
    GetGlobalMouse(&where);
    return where;
}

}  // namespace

// ---- Selection and focus ----

void SPREAD_SHEET_class__::Deselect_All_Cells()
{
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells)
            cell->c_Selected = 0;
}

void SPREAD_SHEET_class__::Clear_Selection_and_Error_Flags()
{
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells)
            cell->c_Selected = cell->c_Error_Flag = 0;
}

void SPREAD_SHEET_class__::CELL_SELECTION__Select_all_cells_boundded_by_min_and_max_selected_cells()
{
    SInt32 firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
            const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            if (!cell || !cell->c_Selected)
                continue;
            firstColumn = firstColumn ? std::min(firstColumn, column) : column;
            firstRow = firstRow ? std::min(firstRow, row) : row;
            lastColumn = std::max(lastColumn, column);
            lastRow = std::max(lastRow, row);
        }
    for (SInt32 column = firstColumn; firstColumn && column <= lastColumn; ++column)
        for (SInt32 row = firstRow; row <= lastRow; ++row)
            if (SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row))
                cell->c_Selected = 1;
}

void SPREAD_SHEET_class__::Select_Cell(SInt32 column, SInt32 row, bool add)
{
    if (!add)
        Deselect_All_Cells();
    if (SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row))
        cell->c_Selected = add ? !cell->c_Selected : 1;
}

void SPREAD_SHEET_class__::Select_Row(SInt32 row, bool add)
{
    if (!add)
        Deselect_All_Cells();
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        if (SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row))
            cell->c_Selected = 1;
    }
}

std::vector<SInt32> SPREAD_SHEET_class__::Get_Selected_Rows() const
{
    std::vector<SInt32> rows;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
            const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            if (cell->c_Selected && cell->c_Height > 0) {
                rows.push_back(row);
                break;
            }
        }
    }
    return rows;
}

void SPREAD_SHEET_class__::Set_Focus(SInt32 column, SInt32 row)
{
    Focus_Off();
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    TXNObject object = nullptr;
    if (row == 0 && col)
        object = col->c_Title_Text[0];
    else if (const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row))
        object = cell->c_Text;
    if (!object)
        return;
    TXNFocus_(object, true);
    const long end = static_cast<long>(TXNText(object).size());
    TXNSetSelection(object, end, end);
    c_Focused_Text = c_Framed_Text = object;
    c_Focused_Column = column;
    c_Focused_Row = row;
    if (row > 0)
        EDIT_SCRIPT___Switch_front_Edit_Script_Window_to(window_ref, column, row);
}

void SPREAD_SHEET_class__::Focus_Off()
{
    TXNFocus_(c_Focused_Text, false);
    c_Focused_Text = c_Framed_Text = nullptr;
    c_Focused_Column = c_Focused_Row = 0;
}

void SPREAD_SHEET_class__::Select_All()
{
    if (c_Focused_Text) {
        long start = 0, end = 0;
        TXNGetSelection(c_Focused_Text, &start, &end);
        const long length = static_cast<long>(TXNText(c_Focused_Text).size());
        if (start != 0 || end != length) {
            TXNSetSelection(c_Focused_Text, 0, length);
            Draw_Content_();
            return;
        }
    }
    Focus_Off();
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells)
            cell->c_Selected = 1;
    Draw_Content_();
}

SInt32 SPREAD_SHEET_class__::Switch_tnx_FOCUS_to(TXNObject object, SInt32 setUserFocus)
{
    TXNFocus_(c_Focused_Text, false);
    TXNFocus_(object, true);
    c_Focused_Text = c_Framed_Text = object;
    if (object && setUserFocus)
        SetUserFocusWindow_(window_ref);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Defocus_Every_TXN_Object(SInt32 keepFramed)
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
        if (!col)
            continue;
        for (TXNObject title : col->c_Title_Text)
            TXNFocus_(title, false);
        for (SInt32 row = 1; row <= c_nu_Rows; ++row)
            if (const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row))
                TXNFocus_(cell->c_Text, false);
    }
    TXNFocus_(c_Time_Gap_Text, false);
    c_Focused_Text = nullptr;
    if (!keepFramed)
        c_Framed_Text = nullptr;
    return 0;
}

// ---- Input ----

void SPREAD_SHEET_class__::Handle_Click_In_Content(Point local, UInt32 modifiers, UInt32 clicks)
{
    SInt32 column = 0;
    SInt32 row = 0;
    SInt32 level = 0;
    if (c_Menu_Open)
        return;
    if (local.v < c_Ribbon_Height) {
        Handle_Click_In_Ribbon(local, modifiers);
        return;
    }
    if (Handle_Click_In_Scroll_Bars(local))
        return;
    // A sheet of one title level drags its separator only with Option; other presses there reach
    // the titles and cells as anywhere else.
    if (Is_on_Title_Separator(local) && ((modifiers & optionKey) || c_nu_Title_Levels > 1)) {
        Handle_Click_in_Column_Headers_and_Row_Separator(local, modifiers);
        return;
    }
    const bool copy = modifiers & optionKey;
    const bool menu = modifiers & controlKey;
    if (local.h < c_Row_Number_Width && local.v < Header_Bottom()) {
        Do_Menu_Right_Click_Area_Above_Row_Numbers();
        return;
    }
    if (const SInt32 divider = Get_Column_Divider_Clicked_on(local)) {
        Handle_Click_in_Column_divider(divider);
        return;
    }
    if (!copy && Handle_Click_in_Column_Icons(local, modifiers))
        return;
    for (SInt32 c = 1; c <= c_nu_Columns; ++c) {
        const Rect box = Get_Column_Number_Rect(c);
        if (local.h >= box.left && local.h < box.right && local.v >= box.top && local.v < box.bottom) {
            Handle_Click_in_Column_Number(c, local, modifiers);
            return;
        }
    }
    if (!Get_Column_and_Row_at(local, column, row, level)) {
        Clear_Selection_and_Error_Flags();
        Focus_Off();
        Draw_Content_();
        return;
    }
    const EventRef event = GetCurrentEvent();
    const bool middle = event && event->mouseButton == kMiddleButtonNumber;
    if ((copy || middle) && column > 0 && row > 0) {
        Focus_Off();
        Draw_Content_();
        LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Cell_y6(column, row, level, middle);
        return;
    }
    if (menu && row > 0) {
        // The cell being edited keeps its text for the menu's "Add label".
        if (column != c_Focused_Column || row != c_Focused_Row)
            Focus_Off();
        Draw_Content_();
        if (column == 0)
            Do_Menu_in_Row_Number(row);
        else
            Do_Menu_Right_Click_in_Cell(column, row);
        return;
    }
    if (column != 0 && row == 0 && (modifiers & controlKey)) {
        Handle_Right_Click_in_Column_Level(local, column);
        return;
    }
    if (column == 0) {
        Handle_Click_in_Row_Number(row, local, modifiers, clicks);
        return;
    }
    if ((modifiers & (shiftKey | cmdKey)) && !copy) {
        Handle_Click_in_Content_with_Shift_or_Command_Key(column, row);
        Draw_Content_();
        return;
    }
    Handle_Click_in_Title_or_Cell(local, column, row, modifiers, clicks);
}

void SPREAD_SHEET_class__::Handle_Click_in_Title_or_Cell(Point local, SInt32 column, SInt32 row, UInt32 modifiers,
                                                         UInt32 clicks)
{
    const WindowRef window = window_ref;
    if (Any_Cell_Selected())
        Clear_Selection_and_Error_Flags();
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    const bool totalTime = row == 0 && col->c_Header_Shows_Total_Time;
    if (totalTime)
        Focus_Off();
    else
        Set_Focus(column, row);
    if (row > 0 && Is_cell_a_MOVIE_Reference(*this, column, row))
        Handle_Left_Click_in_MOVIE_REFERENCE_Cell(*this, column, row, true, clicks);
    if (!IsValidWindowPtr(window))
        return;
    if (c_Focused_Text && !totalTime && !col->c_Locked)
        Track_Click_in_Text(c_Focused_Text, local, modifiers, clicks);
    if (IsValidWindowPtr(window))
        Draw_Content_();
}

SInt32 SPREAD_SHEET_class__::Handle_Click_in_Content_with_Shift_or_Command_Key(SInt32 column, SInt32 row)
{
    Focus_Off();
    SPREADSHEET_CELL_class__* cell = row > 0 ? Get_CELL_Ptr(column, row) : nullptr;
    if (!cell)
        return -1;
    cell->c_Selected = 1;
    CELL_SELECTION__Select_all_cells_boundded_by_min_and_max_selected_cells();
    return 0;
}

void SPREAD_SHEET_class__::Drop_Rows_on_Sheet_under_Mouse()
{
    const Point where = globalMouse();
    const WindowRef target = SPREADSHEET__Window_at_Global_Point(where);
    if (!target)
        return;
    Rect content{};
    std::ignore = GetWindowBounds(target, kWindowContentRgn, &content);
    SPREADSHEET__Drop_Selected_Rows_on_Sheet(window_ref, target, static_cast<SInt16>(where.v - content.top));
}

// ---- Rows and columns ----

void SPREAD_SHEET_class__::Move_Row_to(SInt32 from, SInt32 to)
{
    if (from < 1 || to < 1 || from > c_nu_Rows || to > c_nu_Rows || from == to)
        return;
    for (auto& column : c_Columns) {
        auto& cells = column->c_Cells;
        if (static_cast<SInt32>(cells.size()) < std::max(from, to))
            continue;
        auto moved = std::move(cells[static_cast<std::size_t>(from - 1)]);
        cells.erase(cells.begin() + (from - 1));
        cells.insert(cells.begin() + (to - 1), std::move(moved));
    }
    Recalculate_Running_Sums();
}

void SPREAD_SHEET_class__::Move_Column_to(SInt32 from, SInt32 to)
{
    if (from < 1 || to < 1 || from > c_nu_Columns || to > c_nu_Columns || from == to)
        return;
    auto moved = std::move(c_Columns[static_cast<std::size_t>(from - 1)]);
    c_Columns.erase(c_Columns.begin() + (from - 1));
    c_Columns.insert(c_Columns.begin() + (to - 1), std::move(moved));
    Recalculate_Running_Sums();
}

SInt32 SPREAD_SHEET_class__::Delete_ROW(SInt32 row)
{
    if (row < 1 || row > c_nu_Rows)
        return -1;
    if (c_Focused_Row == row)
        Focus_Off();
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
        cell->c_Remembered_Height = cell->c_Height;
        cell->c_Height = 0;
        cell->c_Selected = 0;
    }
    c_Dirty = 1;
    Move_Row_to(row, c_nu_Rows);
    g_last_undo_action = kUndoDeletedRow;
    g_last_undo_Window = window_ref;
    c_Undo_Deleted_Row = row;
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Delete_COLUMN(SInt32 column)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col)
        return -1;
    if (c_Focused_Column == column)
        Focus_Off();
    c_Dirty = 1;
    col->c_Remembered_Width = col->c_Width;
    col->c_Width = 0;
    Move_Column_to(column, c_nu_Columns);
    g_last_undo_action = kUndoDeletedColumn;
    g_last_undo_Window = window_ref;
    c_Undo_Deleted_Column = column;
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Do_UNDO()
{
    if (g_last_undo_Window != window_ref)
        return -1;
    if (g_last_undo_action == kUndoDeletedColumn) {
        SPREADSHEET_COLUMN_class__* last = Get_COLUMN_Ptr(c_nu_Columns);
        if (!last || last->c_Width > 10)
            return -1;
        Move_Column_to(c_nu_Columns, c_Undo_Deleted_Column);
        last->c_Width = last->c_Remembered_Width;
    } else if (g_last_undo_action == kUndoSelectedRowsDeleted || g_last_undo_action == kUndoRowsMovedOrSorted) {
        if (g_last_undo_action == kUndoSelectedRowsDeleted)
            for (auto& column : c_Columns)
                for (auto& cell : column->c_Cells)
                    cell->c_Height = cell->c_Remembered_Height;
        Undo_Rows_Moved_or_Sorted();
    } else if (g_last_undo_action == kSheetUndoPaste) {
        UNDO_paste_into_multiple_cells();
    } else if (g_last_undo_action == kSheetUndoReplace) {
        UNDO_replace_in_cells();
    } else if (g_last_undo_action == kSheetUndoSplit) {
        if (UNDO_split_row() != 0)
            return -1;
    } else if (g_last_undo_action == kUndoDeletedRow) {
        if (c_nu_Columns == 0 || c_nu_Rows == 0)
            return -1;
        Move_Row_to(c_nu_Rows, c_Undo_Deleted_Row);
        for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
            SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, c_Undo_Deleted_Row);
            cell->c_Height = cell->c_Remembered_Height;
        }
    } else {
        return -1;
    }
    g_last_undo_action = 0;
    Recalculate_Running_Sums();
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

void SPREAD_SHEET_class__::Prepare_Undo_MULTICEL_Shift_or_Sort_Rows()
{
    for (auto& column : c_Columns) {
        SInt32 row = 0;
        for (auto& cell : column->c_Cells)
            cell->c_Remembered_Row = ++row;
    }
    g_last_undo_action = kUndoRowsMovedOrSorted;
    g_last_undo_Window = window_ref;
}

bool SPREAD_SHEET_class__::Is_Row_Selected(SInt32 row) const
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        if (const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row); cell && cell->c_Selected)
            return true;
    return false;
}

SInt32 SPREAD_SHEET_class__::Move_All_SELECTED_ROWs_after_Row(SInt32 target)
{
    if (c_nu_Columns == 0 || c_nu_Rows == 0)
        return 0;
    Temp_Flags__Set_ALL_Cells_to(0);
    target = std::max<SInt32>(target, 0);
    while (target >= 1 && target <= c_nu_Rows && Is_Row_Selected(target))
        --target;
    // The anchor row is followed by the unique ID of its first cell.
    const SPREADSHEET_CELL_class__* anchor = Get_CELL_Ptr(1, target);
    const auto anchorRow = [this, anchor] {
        for (SInt32 row = 1; anchor && row <= c_nu_Rows; ++row)
            if (Get_CELL_Ptr(1, row) == anchor)
                return row;
        return SInt32{0};
    };
    SInt32 changed = 0;
    for (SInt32 handled = 0;; ++handled) {
        SInt32 row = 1;
        while (row <= c_nu_Rows && !(Is_Row_Selected(row) && Get_CELL_Ptr(1, row)->c_Temp_Flag == 0))
            ++row;
        if (row > c_nu_Rows)
            break;
        for (SInt32 column = 1; column <= c_nu_Columns; ++column)
            Get_CELL_Ptr(column, row)->c_Temp_Flag = 1;
        const SInt32 a = anchorRow();
        SInt32 destination = row > a + handled ? a + handled + 1 : a + handled;
        destination = std::clamp<SInt32>(destination, 1, c_nu_Rows);
        if (destination != row) {
            Move_Row_to(row, destination);
            ++changed;
        }
    }
    Recalculate_Running_Sums();
    Temp_Flags__Set_ALL_Cells_to(0);
    return changed;
}

SInt32 SPREAD_SHEET_class__::Delete__ROW_SELECTED__Rows()
{
    bool any = false;
    for (SInt32 row = 1; row <= c_nu_Rows && !any; ++row)
        any = Get_CELL_Ptr(1, row) && Get_CELL_Ptr(1, row)->c_Height > 0 && Is_Row_Selected(row);
    if (!any)
        return 0;
    const auto question = CFRef<CFMutableStringRef>::adopt(
        TRANSLATE_v2__MESSAGE_mut(CFSTR("Do you wish to delete the selected rows in")));
    CFStringRef title = nullptr;
    if (window_ref)
        std::ignore = CopyWindowTitleAsCFString(window_ref, &title);
    if (title && CFStringGetLength(title) > 0) {
        CFStringAppend(question.get(), CFSTR(" '"));
        CFStringAppend(question.get(), title);
        CFStringAppend(question.get(), CFSTR("'?"));
    }
    if (title)
        CFRelease(title);
    if (Msg_cf(kMsgKindYesNo, question.get()) != 1)
        return 0;
    Focus_Off();
    Prepare_Undo_MULTICEL_Shift_or_Sort_Rows();
    g_last_undo_action = kUndoSelectedRowsDeleted;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        const bool selected = Is_Row_Selected(row);
        for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
            SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            cell->c_Remembered_Height = cell->c_Height;
            if (selected) {
                cell->c_Height = 0;
                c_Dirty = 1;
            }
        }
    }
    Move_All_SELECTED_ROWs_after_Row(c_nu_Rows);
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

void SPREAD_SHEET_class__::Undo_Rows_Moved_or_Sorted()
{
    // The remembered position of each row: its first nonzero one from column 1 rightward.
    std::vector<SInt32> remembered;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        SInt32 position = 0;
        for (SInt32 column = 1; column <= c_nu_Columns && !position; ++column)
            position = Get_CELL_Ptr(column, row)->c_Remembered_Row;
        remembered.push_back(position);
    }
    // Row i takes the row at or below it with the smallest remembered position, when that is i or less.
    for (SInt32 i = 1; i < c_nu_Rows; ++i) {
        SInt32 best = 0;
        for (SInt32 b = i; b <= c_nu_Rows; ++b) {
            const SInt32 p = remembered[static_cast<std::size_t>(b - 1)];
            if (p && (!best || p < remembered[static_cast<std::size_t>(best - 1)]))
                best = b;
        }
        if (!best || remembered[static_cast<std::size_t>(best - 1)] > i || best == i)
            continue;
        std::swap(remembered[static_cast<std::size_t>(i - 1)], remembered[static_cast<std::size_t>(best - 1)]);
        for (auto& column : c_Columns)
            if (static_cast<SInt32>(column->c_Cells.size()) >= best)
                std::swap(column->c_Cells[static_cast<std::size_t>(i - 1)], column->c_Cells[static_cast<std::size_t>(best - 1)]);
    }
    Delete_PERMANENTLY_Zero_Width_Columns();
}

SInt32 SPREAD_SHEET_class__::Delete_Column_PERMANENTLY(SInt32 column)
{
    if (!Get_COLUMN_Ptr(column))
        return -1;
    if (c_Focused_Column == column)
        Focus_Off();
    c_Columns.erase(c_Columns.begin() + (column - 1));
    --c_nu_Columns;
    Recalculate_Running_Sums();
    return 0;
}

SInt32 SPREAD_SHEET_class__::Delete_Row_PERMANENTLY(SInt32 row)
{
    if (row < 1 || row > c_nu_Rows)
        return -1;
    if (c_Focused_Row == row)
        Focus_Off();
    for (auto& column : c_Columns) {
        if (static_cast<SInt32>(column->c_Cells.size()) >= row)
            column->c_Cells.erase(column->c_Cells.begin() + (row - 1));
    }
    --c_nu_Rows;
    Recalculate_Running_Sums();
    return 0;
}

SInt32 SPREAD_SHEET_class__::Delete_PERMANENTLY_Zero_Height_ROWs()
{
    if (c_nu_Rows < 1)
        return -3;
    bool deleted = false;
    for (SInt32 row = c_nu_Rows; row >= 1; --row) {
        const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(1, row);
        if (cell && cell->c_Height <= 0 && Delete_Row_PERMANENTLY(row) == 0)
            deleted = true;
    }
    if (deleted && g_last_undo_Window == window_ref && g_last_undo_action == kUndoDeletedRow)
        g_last_undo_action = 0;
    return 0;
}

// Deletes for good the first column that matches, again until none does: the number of the last
// column deleted, 0 when none.
SInt32 SPREAD_SHEET_class__::Delete_PERMANENTLY_Columns_Matching(const std::function<bool(const SPREADSHEET_COLUMN_class__&)>& matches)
{
    SInt32 last = 0;
    for (SInt32 column = 1; column <= c_nu_Columns;) {
        if (!matches(*Get_COLUMN_Ptr(column))) {
            ++column;
            continue;
        }
        if (Delete_Column_PERMANENTLY(column) != 0)
            break;
        last = column;
    }
    if (last && g_last_undo_Window == window_ref && g_last_undo_action == kUndoDeletedColumn)
        g_last_undo_action = 0;
    return last;
}

SInt32 SPREAD_SHEET_class__::Delete_PERMANENTLY_all_Columns()
{
    return Delete_PERMANENTLY_Columns_Matching([](const SPREADSHEET_COLUMN_class__&) { return true; });
}

SInt32 SPREAD_SHEET_class__::Delete_PERMANENTLY_Zero_Width_Columns()
{
    return Delete_PERMANENTLY_Columns_Matching([](const SPREADSHEET_COLUMN_class__& column) { return column.c_Width == 0; });
}

SInt32 SPREAD_SHEET_class__::Delete_PERMANENTLY_Columns_of_Type(SInt32 type)
{
    return Delete_PERMANENTLY_Columns_Matching([type](const SPREADSHEET_COLUMN_class__& column) { return column.c_Type == type; });
}

namespace {

bool holdsContent(const SPREADSHEET_CELL_class__* cell)
{
    if (!cell)
        return false;
    if (cell->c_Movie_Reference)
        return true;
    const std::u16string text = TXNText(cell->c_Text);
    return !text.empty() && !(text.size() == 1 && text[0] == 0);
}

}  // namespace

void SPREAD_SHEET_class__::Delete_Rows_with_no_content()
{
    for (SInt32 row = c_nu_Rows; row >= 1 && c_nu_Columns > 0; --row) {
        bool content = false;
        for (SInt32 column = 1; column <= c_nu_Columns && !content; ++column)
            content = holdsContent(Get_CELL_Ptr(column, row));
        if (!content)
            Delete_Row_PERMANENTLY(row);
    }
}

void SPREAD_SHEET_class__::Delete_Columns_with_no_content()
{
    for (SInt32 column = c_nu_Columns; column >= 1; --column) {
        bool content = false;
        for (SInt32 row = 1; row <= c_nu_Rows && !content; ++row)
            content = holdsContent(Get_CELL_Ptr(column, row));
        if (!content)
            Delete_Column_PERMANENTLY(column);
    }
}

OSType SPREAD_SHEET_class__::Does_Object_contain_unsupported_data_Types(TXNObject object) const
{
    constexpr OSType kPictureRun = 0x50494354;   // 'PICT'
    constexpr OSType kTextRun = 0x75747874;      // 'utxt'
    if (!object)
        return 0;
    const auto text = CFRef<CFStringRef>::adopt(TXNCopyText(object));
    for (const char16_t c : text->characters()) {
        const OSType type = c == kTXNPictureCharacter ? kPictureRun : kTextRun;
        if (!TXN_ALLOWED_Data_Type(type))
            return type;
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Remove_unsupported_data_Types(TXNObject object)
{
    TXNObject kept = nullptr;
    if (!object || TXNCreateObject_(0, &kept) != noErr)
        return 0;
    TXN_Copy_Objects(object, kept);
    TXN_Clear_Object_Safely(object);
    TXN_Copy_Objects(kept, object);
    TXNDeleteObject_(kept);
    return 0;
}

OSType SPREAD_SHEET_class__::Remove_unsupported_data_TypesIF_NECESSARY(TXNObject object)
{
    const OSType type = Does_Object_contain_unsupported_data_Types(object);
    if (!type)
        return 0;
    Remove_unsupported_data_Types(object);
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(0);
    return type;
}

void SPREAD_SHEET_class__::Remove_unsupported_data_TypesIF_NECESSARY()
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        for (SInt32 row = 1; row <= c_nu_Rows; ++row)
            if (const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row); cell && cell->c_Text)
                Remove_unsupported_data_TypesIF_NECESSARY(cell->c_Text);
}
