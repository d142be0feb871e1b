// Where columns, rows, titles and cells lie in the sheet window, how rows follow their text, and
// scrolling.
#include "spread_sheet.h"

#include "core/window_services.h"
#include "platform/appkit/event.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr SInt32 kScrollBarWidth = 15;

SInt16 s16(SInt32 value)
{
    return static_cast<SInt16>(std::clamp<SInt32>(value, -32000, 32000));
}

// The top of a cell: its custom offset when it has one, else its place below the top of its
// column's first row.
SInt32 cellTop(const SPREADSHEET_CELL_class__& cell, SInt32 firstRowTop)
{
    return cell.c_Custom_Y_Offset >= 0 ? cell.c_Custom_Y_Offset : firstRowTop + cell.c_Bottom - cell.c_Height;
}

}  // namespace

Rect SPREAD_SHEET_class__::Get_Content_Display_Rect() const
{
    const Rect port = window_ref ? Port_Rect(window_ref) : Rect{0, 0, 600, 800};
    return {s16(c_Ribbon_Height), 0, s16(port.bottom - kScrollBarWidth), s16(port.right - kScrollBarWidth)};
}

SInt32 SPREAD_SHEET_class__::Header_Bottom() const
{
    SInt32 bottom = c_Ribbon_Height + c_Column_Number_Height;
    for (SInt32 level = 0; level < c_nu_Title_Levels; ++level)
        bottom += c_Title_Level_Heights[static_cast<std::size_t>(level)];
    return bottom;
}

Rect SPREAD_SHEET_class__::Get_Column_Number_Rect(SInt32 column) const
{
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col)
        return {0, 0, 0, 0};
    const SInt32 right = c_Row_Number_Width + c_Horizontal_Offset + col->c_Right;
    return {s16(c_Ribbon_Height), s16(right - col->c_Width), s16(c_Ribbon_Height + c_Column_Number_Height), s16(right)};
}

Rect SPREAD_SHEET_class__::Get_Title_Rect(SInt32 column, SInt32 level) const
{
    Rect r = Get_Column_Number_Rect(column);
    if (r.right == r.left && r.left == 0)
        return r;
    SInt32 top = c_Ribbon_Height + c_Column_Number_Height;
    for (SInt32 l = 0; l < level; ++l)
        top += c_Title_Level_Heights[static_cast<std::size_t>(l)];
    r.top = s16(top);
    r.bottom = s16(top + c_Title_Level_Heights[static_cast<std::size_t>(level)]);
    return r;
}

Rect SPREAD_SHEET_class__::Get_Cell_Rect(SInt32 column, SInt32 row) const
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell)
        return {0, 0, 0, 0};
    Rect r = Get_Column_Number_Rect(column);
    const SInt32 top = cellTop(*cell, Header_Bottom() + c_Vertical_Offset);
    r.top = s16(top);
    r.bottom = s16(top + cell->c_Height);
    return r;
}

Rect SPREAD_SHEET_class__::Get_Row_Number_Rect(SInt32 row) const
{
    const SInt32 firstRowTop = Header_Bottom() + c_Vertical_Offset;
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(1, row);
    const SInt32 top = cell ? cellTop(*cell, firstRowTop) : firstRowTop;
    return {s16(top), 0, s16(top + (cell ? cell->c_Height : 0)), s16(c_Row_Number_Width)};
}

SInt32 SPREAD_SHEET_class__::Get_Overall_Height_of_Output_Display() const
{
    const SPREADSHEET_CELL_class__* last = Get_CELL_Ptr(1, c_nu_Rows);
    return (last ? last->c_Bottom : 0) + Header_Bottom() - c_Ribbon_Height + c_Content_Margin;
}

SInt32 SPREAD_SHEET_class__::Get_Overall_Width_of_Output_Display() const
{
    const SPREADSHEET_COLUMN_class__* last = Get_COLUMN_Ptr(c_nu_Columns);
    return (last ? last->c_Right : 0) + c_Row_Number_Width + c_Content_Margin;
}

void SPREAD_SHEET_class__::Set_All_Column_Widths_to(SInt32 width)
{
    for (auto& column : c_Columns)
        column->c_Width = width;
    Recalculate_Running_Sums();
}

void SPREAD_SHEET_class__::Set_Row_Number_Width()
{
    // The width of the row count written with "000" after it, at the row numbers' size (about 6
    // points per digit).
    const SInt32 digits = static_cast<SInt32>(std::to_string(std::max<SInt32>(c_nu_Rows, 0)).size()) + 3;
    c_Row_Number_Width = std::max<SInt32>(30, digits * 6);
}

bool SPREAD_SHEET_class__::Is_Row_Visible(SInt32 row) const
{
    const Rect r = Get_Row_Number_Rect(row);
    const Rect content = Get_Content_Display_Rect();
    return r.bottom > r.top && r.bottom > Header_Bottom() && r.top < content.bottom;
}

SInt32 SPREAD_SHEET_class__::Set_ROW_Height_to_FULL_text_height(SInt32 row)
{
    if (c_nu_Columns == 0 || row < 1 || row > c_nu_Rows)
        return 0;
    const auto index = static_cast<std::size_t>(row - 1);
    SInt32 needed = 0;
    for (const auto& col : c_Columns) {
        const SPREADSHEET_CELL_class__* cell = index < col->c_Cells.size() ? col->c_Cells[index].get() : nullptr;
        if (!cell || !cell->c_Text)
            continue;
        SInt32 height = 0;
        if (cell->c_Movie_Reference)
            height = col->c_Width < 7 ? 5 : c_Movie_Reference_Row_Height;
        else
            height = static_cast<SInt32>(
                TXNLaidOutHeight(cell->c_Text, std::max<SInt32>(1, col->c_Width - 2 * c_Text_Inset_H)));
        needed = std::max(needed, height);
    }
    const SInt32 target = needed + 2 * c_Text_Inset_V;
    SInt32 changed = 0;
    for (const auto& col : c_Columns) {
        SPREADSHEET_CELL_class__* cell = index < col->c_Cells.size() ? col->c_Cells[index].get() : nullptr;
        if (cell && cell->c_Height > 0 && cell->c_Height != target) {
            cell->c_Height = target;
            changed = 1;
        }
    }
    return changed;
}

SInt32 SPREAD_SHEET_class__::Set_Column_LEVEL_cell_Height_to_MAX_text_height()
{
    SInt32 changed = 0;
    for (SInt32 level = 0; level < c_nu_Title_Levels; ++level) {
        SInt32 tallest = 18;
        for (auto& column : c_Columns) {
            if (TXNObject title = column->c_Title_Text[static_cast<std::size_t>(level)])
                tallest = std::max(tallest, static_cast<SInt32>(TXNLaidOutHeight(title, column->c_Width)));
        }
        const SInt32 height = tallest + 2 * c_Text_Inset_V;
        if (c_Title_Level_Heights[static_cast<std::size_t>(level)] != height) {
            c_Title_Level_Heights[static_cast<std::size_t>(level)] = height;
            changed = 1;
        }
    }
    return changed;
}

Rect SPREAD_SHEET_class__::Inset_Text_Rect(Rect r) const
{
    r.left = s16(r.left + c_Text_Inset_H);
    r.right = s16(r.right - c_Text_Inset_H);
    r.top = s16(r.top + c_Text_Inset_V);
    r.bottom = s16(r.bottom - c_Text_Inset_V);
    return r;
}

SPREAD_SHEET_class__::Column_Edges SPREAD_SHEET_class__::Place_Title_Texts()
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        for (SInt32 level = 0; level < c_nu_Title_Levels; ++level)
            TXNSetViewRect(Get_COLUMN_Ptr(column)->c_Title_Text[static_cast<std::size_t>(level)],
                           Inset_Text_Rect(Get_Title_Rect(column, level)));
    }
    if (c_nu_Columns > 0)
        c_Header_Height = Get_Title_Rect(1, c_nu_Title_Levels - 1).bottom - c_Column_Number_Height - c_Ribbon_Height;
    Column_Edges columns;
    columns.reserve(static_cast<std::size_t>(std::max<SInt32>(c_nu_Columns, 0)));
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        columns.emplace_back(Get_Column_Number_Rect(column), Get_COLUMN_Ptr(column));
    return columns;
}

void SPREAD_SHEET_class__::Place_Row_Texts(SInt32 row, const Column_Edges& columns, SInt32 top)
{
    for (const auto& [edges, col] : columns) {
        const SPREADSHEET_CELL_class__& cell = *col->c_Cells[static_cast<std::size_t>(row - 1)];
        if (!cell.c_Text)
            continue;
        const SInt32 cell_top = cellTop(cell, top);
        TXNSetViewRect(cell.c_Text, Inset_Text_Rect({s16(cell_top), edges.left, s16(cell_top + cell.c_Height), edges.right}));
    }
}

void SPREAD_SHEET_class__::Update_Destination_and_View_rects_for_all_MLTE_objects(SInt32 row, SInt32 visible_only)
{
    if (c_Print_Context)
        return;
    visible_only = visible_only || c_Editing_Now;
    // Drawing into an image lays the sheet out as the image needs it: the widths and edges stay.
    if (!c_Offscreen_Drawing) {
        Set_Row_Number_Width();
        Recalculate_Running_Sums();
    }
    const Column_Edges columns = Place_Title_Texts();
    const SInt32 top = Header_Bottom() + c_Vertical_Offset;
    const SInt32 first = row ? row : 1;
    const SInt32 last = row ? std::min(row, c_nu_Rows) : c_nu_Rows;
    for (SInt32 r = std::max<SInt32>(first, 1); r <= last; ++r) {
        if (visible_only && !Is_Row_Visible(r))
            continue;
        Prefetch_Row_Ahead(r);
        Place_Row_Texts(r, columns, top);
    }
}

bool SPREAD_SHEET_class__::Fit_Sum_and_Place_All_Rows(SInt32& changed)
{
    // The sums are left to a batch, or kept for an image; printing places no text.
    if (c_Print_Context || c_Offscreen_Drawing || c_Running_Sums_Deferred)
        return false;
    for (const auto& column : c_Columns) {
        if (static_cast<SInt32>(column->c_Cells.size()) != c_nu_Rows)
            return false;
    }
    // The titles depend on no row: their heights come first, then each row is fitted, summed and
    // placed in turn.
    changed |= Set_Column_LEVEL_cell_Height_to_MAX_text_height();
    Set_Row_Number_Width();
    SInt32 right = 0;
    for (auto& column : c_Columns) {
        right += column->c_Width;
        column->c_Right = right;
    }
    const Column_Edges columns = Place_Title_Texts();
    const SInt32 top = Header_Bottom() + c_Vertical_Offset;
    std::vector<SInt32> bottoms(c_Columns.size(), 0);
    for (SInt32 r = 1; r <= c_nu_Rows; ++r) {
        Prefetch_Row_Ahead(r);
        changed |= Set_ROW_Height_to_FULL_text_height(r);
        for (std::size_t c = 0; c < c_Columns.size(); ++c) {
            SPREADSHEET_CELL_class__& cell = *c_Columns[c]->c_Cells[static_cast<std::size_t>(r - 1)];
            bottoms[c] += cell.c_Height;
            cell.c_Bottom = bottoms[c];
        }
        if (!c_Editing_Now || Is_Row_Visible(r))
            Place_Row_Texts(r, columns, top);
    }
    return true;
}

SInt32 SPREAD_SHEET_class__::COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects()
{
    SInt32 changed = 0;
    if (Fit_Sum_and_Place_All_Rows(changed))
        return changed;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        Prefetch_Row_Ahead(row);
        changed |= Set_ROW_Height_to_FULL_text_height(row);
    }
    changed |= Set_Column_LEVEL_cell_Height_to_MAX_text_height();
    Update_Destination_and_View_rects_for_all_MLTE_objects(0, c_Editing_Now);
    return changed;
}

void SPREAD_SHEET_class__::COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(SInt32 force)
{
    if (c_Drawing_Suspended)
        return;
    const SInt32 changed = COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    if (changed || force) {
        Draw_Ribbon();
        Draw_Content_();
    }
}

void SPREAD_SHEET_class__::Handle_Drag(SInt16)
{
    Remove_unsupported_data_TypesIF_NECESSARY();
    if (c_Drawing_Suspended || !COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects())
        return;
    Draw_Content_();
    Draw_Scroll_Bars();
    Dirty_linked_windows_if_menu_list();
}

void SPREAD_SHEET_class__::Scroll_UP_DOWN(SInt32 down, SInt32 page)
{
    const Rect content = Get_Content_Display_Rect();
    const SInt32 line = 5;
    const SInt32 step = page ? std::max<SInt32>(1, content.bottom - content.top - line) : line;
    SInt32 delta = step;
    if (down) {
        const SInt32 gap = content.bottom - content.top - Get_Overall_Height_of_Output_Display() - c_Vertical_Offset;
        delta = std::min<SInt32>(0, std::max(-step, gap));
    }
    c_Vertical_Offset = std::min<SInt32>(0, c_Vertical_Offset + delta);
    Update_Destination_and_View_rects_for_all_MLTE_objects(0, 1);
    Draw_Content_();
}

SInt32 SPREAD_SHEET_class__::Scroll_Cell_into_View_if_Necessary(SInt32 column, SInt32 row)
{
    const Rect cell = Get_Cell_Rect(column, row);
    if (cell.bottom == cell.top && cell.right == cell.left)
        return 0;
    const Rect content = Get_Content_Display_Rect();
    const SInt32 top = Header_Bottom();
    SInt32 down = 0;
    if (cell.bottom > content.bottom)
        down = content.bottom - cell.bottom;
    if (cell.top + down < top)
        down = top - cell.top;
    SInt32 right = 0;
    if (cell.right > content.right)
        right = content.right - cell.right;
    if (cell.left + right < c_Row_Number_Width)
        right = c_Row_Number_Width - cell.left;
    if (!down && !right)
        return 0;
    c_Vertical_Offset = std::min<SInt32>(0, c_Vertical_Offset + down);
    c_Horizontal_Offset = std::min<SInt32>(0, c_Horizontal_Offset + right);
    Update_Destination_and_View_rects_for_all_MLTE_objects(0, 1);
    return 1;
}

void SPREAD_SHEET_class__::Scroll_LEFT_RIGHT(SInt32 left, SInt32 page)
{
    const Rect content = Get_Content_Display_Rect();
    const SInt32 width = content.right - content.left;
    const SInt32 step = page ? std::max<SInt32>(2, width - 10) : 10;
    SInt32 delta = step;
    if (!left) {
        const SInt32 gap = Get_Overall_Width_of_Output_Display() + c_Horizontal_Offset - width;
        delta = gap < 0 ? 0 : -std::min(step, gap);
    }
    c_Horizontal_Offset = std::min<SInt32>(0, c_Horizontal_Offset + delta);
    Update_Destination_and_View_rects_for_all_MLTE_objects(0, 1);
    Draw_Content_();
}

bool SPREAD_SHEET_class__::Get_Column_and_Row_at(Point where, SInt32& column, SInt32& row, SInt32& level) const
{
    column = row = level = 0;
    for (SInt32 c = 1; c <= c_nu_Columns && !column; ++c) {
        const Rect r = Get_Column_Number_Rect(c);
        if (where.h >= r.left && where.h < r.right)
            column = c;
    }
    if (where.h < c_Row_Number_Width && where.v >= Header_Bottom()) {
        column = 0;
        for (SInt32 r = 1; r <= c_nu_Rows; ++r) {
            const Rect box = Get_Row_Number_Rect(r);
            if (where.v >= box.top && where.v < box.bottom)
                row = r;
        }
        return row > 0;
    }
    if (!column)
        return false;
    if (where.v < Header_Bottom()) {
        for (SInt32 l = 0; l < c_nu_Title_Levels; ++l) {
            const Rect r = Get_Title_Rect(column, l);
            if (where.v >= r.top && where.v < r.bottom) {
                level = l;
                return true;
            }
        }
        return false;
    }
    for (SInt32 r = 1; r <= c_nu_Rows; ++r) {
        const Rect box = Get_Cell_Rect(column, r);
        if (where.v >= box.top && where.v < box.bottom) {
            row = r;
            return true;
        }
    }
    return false;
}

void SPREAD_SHEET_class__::Update_Time_Reference_Column_Titles_with_total_movie_reference_time(SInt32 column)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col || col->c_Type != kColumnTimeReference || !col->c_Header_Shows_Total_Time)
        return;
    double total = 0;
    for (const auto& cell : col->c_Cells) {
        if (cell->c_Movie_Reference && cell->c_Height > 0)
            total += cell->details().c_Movie_End - cell->details().c_Movie_Start;
    }
    col->c_Total_Time = total;
}

void SPREAD_SHEET_class__::Update_Time_Reference_Column_Titles_with_total_movie_reference_time()
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        Update_Time_Reference_Column_Titles_with_total_movie_reference_time(column);
}

void SPREAD_SHEET_class__::WheelResponder::scrollWheel(const NSEvent* event)
{
    if (!event)
        return;
    const auto steps = [](CGFloat delta) { return std::min(10, static_cast<int>(std::ceil(std::fabs(delta)))); };
    for (int i = 0; i < steps(event->scrollingDeltaY()); ++i)
        sheet_.Scroll_UP_DOWN(event->scrollingDeltaY() < 0, 0);
    for (int i = 0; i < steps(event->scrollingDeltaX()); ++i)
        sheet_.Scroll_LEFT_RIGHT(event->scrollingDeltaX() > 0, 0);
}
