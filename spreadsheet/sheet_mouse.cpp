// Presses on the column dividers, the row numbers and the icons of the column number boxes:
// resizing columns, dragging rows to a new place, and the lock, search and movie-text toggles.
#include "movie_reference.h"
#include "spreadsheet/services.h"
#include "spread_sheet.h"

#include "core/drawing_host.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_popup.h"
#include "platform/appkit/cursor.h"
#include "platform/toolbox/events.h"
#include "ui/drag_image.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/translation.h"

#include <algorithm>
#include <optional>

namespace {

constexpr SInt32 kRowDragThreshold = 5;
constexpr SInt16 kLockWidth = 10, kLockHeight = 12;
constexpr SInt16 kSearchSize = 12;
constexpr SInt16 kTypeIconSize = 14;
constexpr float kRowImageAlpha = 0.8f;
constexpr float kColumnImageAlpha = 0.9f;
// How far a moved column's image may go past the window's sides.
constexpr SInt32 kColumnImageOverhang = 30;
constexpr SInt32 kNearRightEdge = 15;
constexpr SInt32 kCountBandHeight = 40;
constexpr SInt32 kCountBaselineAboveBottom = 20;
constexpr SInt32 kLowestImageAboveBottom = 14;
const RGBColor kImageBlack{0, 0, 0};
const RGBColor kImageWhite{65535, 65535, 65535};

bool contains(const Rect& r, Point p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

Rect grown(Rect r, SInt16 by)
{
    return {static_cast<SInt16>(r.top - by), static_cast<SInt16>(r.left - by), static_cast<SInt16>(r.bottom + by),
            static_cast<SInt16>(r.right + by)};
}

bool typeHasIcon(SInt32 type)
{
    switch (type) {
    case kColumnTimeReference:
    case kColumnTranscription:
    case kColumnSpeaker:
    case kColumnLabel:
    case kColumnGroup:
    case kColumnCode:
    case kColumnPicture:
    case kColumnInstanceFlag: return true;
    default: return false;
    }
}

// A picture of the size centred vertically in the box with its horizontal centre at x.
Rect iconAt(const Rect& box, SInt32 centre_h, SInt16 width, SInt16 height)
{
    const SInt32 top = (box.top + box.bottom - height) / 2;
    const SInt32 left = centre_h - width / 2;
    return {static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(top + height),
            static_cast<SInt16>(left + width)};
}

Point globalMouse()
{
    Point where{};
    GetGlobalMouse(&where);
    return where;
}

Point localMouse(WindowRef window)
{
    Point where{};
    GetGlobalMouse(&where);
    GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
    return where;
}

}  // namespace

// ---- Hit tests ----

SInt32 SPREAD_SHEET_class__::Get_Column_Divider_Clicked_on(Point where) const
{
    if (c_nu_Columns < 1 || where.v < c_Ribbon_Height || where.v > Get_Title_Rect(1, 0).bottom)
        return 0;
    const SInt32 shift = c_Row_Number_Width + c_Horizontal_Offset;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const SInt32 right = Get_COLUMN_Ptr(column)->c_Right + shift;
        if (where.h >= right - c_Divider_Tolerance && where.h < right + c_Divider_Tolerance + 2)
            return column;
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Get_ROW_bounding_Y(SInt32 y) const
{
    if (c_nu_Columns < 1 || c_nu_Rows < 1)
        return 0;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        const Rect r = Get_Cell_Rect(1, row);
        if (y >= r.top && y <= r.bottom)
            return row;
    }
    return y > Get_Cell_Rect(1, c_nu_Rows).bottom ? c_nu_Rows + 1 : 0;
}

SInt32 SPREAD_SHEET_class__::Get_Column_bounding_X(SInt32 x) const
{
    if (c_nu_Columns < 1)
        return 0;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const Rect r = Get_Column_Number_Rect(column);
        if (x >= r.left && x <= r.right)
            return column;
    }
    return x > Get_Column_Number_Rect(c_nu_Columns).right ? c_nu_Columns + 1 : 0;
}

SInt32 SPREAD_SHEET_class__::Get_Column_bounding_X_Global(Point global, WindowRef& window, SInt32& column)
{
    window = SPREADSHEET__Window_at_Global_Point(global);
    column = 0;
    if (!window)
        return 0;
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    column = SPREAD_SHEET_class__::of(window)->Get_Column_bounding_X(global.h - content.left);
    return 0;
}

Rect SPREAD_SHEET_class__::Get_Full_Column_Rect_for_Drag(SInt32 column) const
{
    const SPREADSHEET_CELL_class__* last = Get_CELL_Ptr(column, c_nu_Rows);
    if (!last)
        return {0, 0, 0, 0};
    const Rect title = Get_Title_Rect(column, 0);
    const SInt32 contentBottom = Get_Content_Display_Rect().bottom;
    SInt32 bottom = std::min<SInt32>(Header_Bottom() + c_Vertical_Offset + last->c_Bottom, contentBottom);
    if (bottom <= 29)
        bottom = contentBottom;
    return {static_cast<SInt16>(c_Ribbon_Height), title.left, static_cast<SInt16>(bottom), static_cast<SInt16>(title.right + 1)};
}

Rect SPREAD_SHEET_class__::Get_ROW_Rect_for_Drag(SInt32 row) const
{
    if (row < 1 || row > c_nu_Rows || c_nu_Columns < 1)
        return {0, 0, 0, 0};
    const Rect cell = Get_Cell_Rect(c_nu_Columns, row);
    return {cell.top, 0, cell.bottom, std::min(cell.right, Get_Content_Display_Rect().right)};
}

void SPREAD_SHEET_class__::Clear_All_Custom_Y_offsets_for_all_Cells()
{
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells)
            cell->c_Custom_Y_Offset = -1;
}

SInt32 SPREAD_SHEET_class__::Get_Row_Height(SInt32 row) const
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(1, row);
    return cell ? cell->c_Height : 0;
}

SInt32 SPREAD_SHEET_class__::Get_Total_Height_of_SELECTED_ROWs(SInt32 n) const
{
    SInt32 total = 0;
    for (SInt32 row = 1; row <= c_nu_Rows && n > 0; ++row) {
        if (!Is_Row_Selected(row))
            continue;
        total += Get_Row_Height(row);
        --n;
    }
    return total;
}

Rect SPREAD_SHEET_class__::Get_little_Lock_Rect(SInt32 column) const
{
    if (!Get_COLUMN_Ptr(column))
        return {0, 0, 0, 0};
    const Rect box = Get_Column_Number_Rect(column);
    return iconAt(box, box.left + 10, kLockWidth, kLockHeight);
}

Rect SPREAD_SHEET_class__::Get_Search_Icon_Rect(SInt32 column) const
{
    if (!Get_COLUMN_Ptr(column))
        return {0, 0, 0, 0};
    const Rect box = Get_Column_Number_Rect(column);
    return iconAt(box, box.left + 25, kSearchSize, kSearchSize);
}

Rect SPREAD_SHEET_class__::Get_Column_Type_Icon_Rect(SInt32 column) const
{
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col)
        return {0, 0, 0, 0};
    const Rect box = Get_Column_Number_Rect(column);
    const SInt16 size = typeHasIcon(col->c_Type) ? kTypeIconSize : 0;
    SInt32 left = box.right - size / 2 - 11;
    if (left + size >= box.right)
        left = box.right - 1 - size;
    left = std::max<SInt32>(left, box.left + 50);
    Rect r = iconAt(box, left + size / 2, size, size);
    r.left = static_cast<SInt16>(left);
    r.right = static_cast<SInt16>(left + size);
    return r;
}

// ---- Column dividers ----

SInt32 SPREAD_SHEET_class__::Drag_Column_Divider_to(SInt32 column, SInt32 mouse_h, bool equalise)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col)
        return -1;
    c_Dirty = 1;
    const SInt32 left = col->c_Right - col->c_Width + c_Row_Number_Width + c_Horizontal_Offset;
    Set_Column_Width_to(column, std::max<SInt32>(2, mouse_h - left));
    if (equalise) {
        Delete_PERMANENTLY_Zero_Width_Columns();
        col = Get_COLUMN_Ptr(column);
        if (!col)
            return -1;
        Set_All_Column_Widths_to(col->c_Right / column);
    }
    COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    return 0;
}

void SPREAD_SHEET_class__::Handle_Click_in_Column_divider(SInt32 column)
{
    NSCursor::resizeLeftRightCursor()->set();
    const WindowRef window = window_ref;
    std::optional<Point> last;
    for (bool first = true; first || (Button_OSX() && IsValidWindowPtr(window)); first = false) {
        const Point where = localMouse(window);
        if (last && last->h == where.h && last->v == where.v)
            continue;
        last = where;
        if (Drag_Column_Divider_to(column, where.h, GetCurrentKeyModifiers() & optionKey) < 0)
            break;
        Draw_Content_();
    }
    NSCursor::arrowCursor()->set();
}

void SPREAD_SHEET_class__::Track_Click_in_Text(TXNObject object, Point local, UInt32 modifiers, UInt32 clicks)
{
    const WindowRef window = window_ref;
    long shownStart = -1, shownEnd = -1;
    TXNClick(object, local, modifiers & shiftKey, clicks, [&](Point& where) {
        long start = 0, end = 0;
        TXNGetSelection(object, &start, &end);
        if (start != shownStart || end != shownEnd) {
            Draw_Content_();
            shownStart = start;
            shownEnd = end;
        }
        if (!Button_OSX() || !IsValidWindowPtr(window))
            return false;
        where = localMouse(window);
        return true;
    });
}

// ---- Row numbers ----

void SPREAD_SHEET_class__::Select_Rows_for_Press(SInt32 row, UInt32 modifiers)
{
    if (modifiers & cmdKey) {
        const bool wasSelected = Is_Row_Selected(row);
        for (SInt32 column = 1; column <= c_nu_Columns; ++column)
            Get_CELL_Ptr(column, row)->c_Selected = wasSelected ? 0 : 1;
        return;
    }
    if (modifiers & shiftKey) {
        const std::vector<SInt32> selected = Get_Selected_Rows();
        const SInt32 first = selected.empty() ? row : std::min(selected.front(), row);
        const SInt32 last = selected.empty() ? row : std::max(selected.back(), row);
        for (SInt32 r = first; r <= last; ++r)
            Select_Row(r, true);
        return;
    }
    if (!(modifiers & optionKey))
        Clear_Selection_and_Error_Flags();
    Select_Row(row, true);
}

SInt32 SPREAD_SHEET_class__::Drop_Dragged_Rows(SInt32 row, SInt32 top)
{
    if (row < 1 || row > c_nu_Rows || c_nu_Columns < 1)
        return 0;
    const SInt32 drop = Get_ROW_bounding_Y(top);
    SInt32 moved = 0;
    if (Is_Row_Selected(row)) {
        moved = Move_All_SELECTED_ROWs_after_Row(drop);
    } else {
        const SInt32 target = std::clamp<SInt32>(drop < row ? drop + 1 : drop, 1, c_nu_Rows);
        moved = target != row ? 1 : 0;
        Move_Row_to(row, target);
    }
    if (moved)
        c_Dirty = 1;
    return moved;
}

SInt32 SPREAD_SHEET_class__::Scroll_for_Row_Drag(SInt32 top, Point where)
{
    constexpr SInt32 kAboveTitles = 10;
    constexpr SInt32 kFastestStep = 30;
    constexpr SInt32 kNearBottom = 15;
    constexpr double kSpeedUp = 1.05;
    constexpr double kFastest = 15;
    const SInt32 titles = Header_Bottom();
    if (const SInt32 over = titles - top - kAboveTitles; over > 0) {
        Set_Scroll_Bar_Value(true, Scroll_Bar_Value(true) - (over >= 62 ? kFastestStep : over / 2));
        Draw_Scroll_Bars();
        return titles - kAboveTitles;
    }
    const SInt32 below = where.v - Get_Content_Display_Rect().bottom + kNearBottom;
    if (below > 0) {
        const double now = Secs();
        c_Row_Drag_Scroll_Speed = now - c_Last_Row_Number_Click < 0.5 ? std::min(c_Row_Drag_Scroll_Speed * kSpeedUp, kFastest) : 1.0;
        c_Last_Row_Number_Click = now;
        const auto step = static_cast<SInt32>(std::min<double>((below / 2) * c_Row_Drag_Scroll_Speed, kFastestStep));
        Set_Scroll_Bar_Value(true, Scroll_Bar_Value(true) + step);
        Draw_Scroll_Bars();
    }
    return top;
}

// ---- The separator below the titles ----

bool SPREAD_SHEET_class__::Is_on_Title_Separator(Point local) const
{
    constexpr SInt32 kBand = 5;
    if (c_nu_Columns < 1)
        return false;
    const SInt32 y = Header_Bottom();
    return local.v >= y - kBand && local.v <= y + kBand && local.h >= 0 && local.h <= Get_Title_Rect(c_nu_Columns, 0).right;
}

SInt32 SPREAD_SHEET_class__::Title_Level_Boundary(SInt32 y) const
{
    if (c_nu_Columns < 1)
        return -1;
    for (SInt32 level = 0; level < kMaximumTitleLevels; ++level) {
        const Rect r = Get_Title_Rect(1, level);
        if (y >= r.top && y <= r.bottom)
            return y - r.top >= r.bottom - y ? level + 1 : level;
    }
    return y > Get_Title_Rect(1, kMaximumTitleLevels - 1).bottom ? kMaximumTitleLevels : -1;
}

namespace {

// The sheet shows the levels (1 to 20), every title of them with its text object.
void showTitleLevels(SPREAD_SHEET_class__& sheet, SInt32 levels)
{
    sheet.c_nu_Title_Levels = std::clamp<SInt32>(levels, 1, kMaximumTitleLevels);
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
        for (SInt32 level = 0; level < sheet.c_nu_Title_Levels; ++level)
            sheet.Add_TXNObject_Level(column, level);
}

}  // namespace

void SPREAD_SHEET_class__::Move_Title_Separator_to(SInt32 y)
{
    c_Dragged_Header_Level = y;
    c_Header_Height = y - c_Ribbon_Height - c_Column_Number_Height;
    showTitleLevels(*this, Title_Level_Boundary(y) + 1);
    c_Dirty = 1;
}

void SPREAD_SHEET_class__::Drop_Title_Separator_at(SInt32 y)
{
    // Zero levels would leave no title to end at: one at least.
    showTitleLevels(*this, Title_Level_Boundary(y));
    c_Dragged_Header_Level = 0;
    c_Header_Height = Get_Title_Rect(1, c_nu_Title_Levels - 1).bottom - c_Ribbon_Height - c_Column_Number_Height;
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
}

void SPREAD_SHEET_class__::Handle_Click_in_Column_Headers_and_Row_Separator(Point local, UInt32 modifiers)
{
    if (!(modifiers & optionKey) && c_nu_Title_Levels == 1)
        return;
    const SInt32 start = Header_Bottom();
    const SInt32 highest = Get_Title_Rect(1, 0).top + 1;
    c_Dragged_Header_Level = start;
    showTitleLevels(*this, Title_Level_Boundary(start) + 1);
    const WindowRef window = window_ref;
    SInt32 y = start;
    while (Button_OSX() && IsValidWindowPtr(window)) {
        const SInt32 next = std::max<SInt32>(start + localMouse(window).v - local.v, highest);
        if (next == y)
            continue;
        y = next;
        Move_Title_Separator_to(y);
        Draw_Content_();
    }
    if (IsValidWindowPtr(window))
        Drop_Title_Separator_at(y);
}

WindowRef SPREAD_SHEET_class__::Prepare_and_Drag_Drag_Window__v2(SInt32 row, Rect& out)
{
    out = {0, 0, 0, 0};
    if (row < 1 || row > c_nu_Rows || c_nu_Columns < 1 || !window_ref)
        return nullptr;
    Prepare_Undo_MULTICEL_Shift_or_Sort_Rows();
    c_Drag_Image_Max_Rows = 20;
    const std::vector<SInt32> selected = Get_Selected_Rows();
    const auto beyond = static_cast<SInt32>(selected.size()) - c_Drag_Image_Max_Rows;
    const Rect screen = Get_Biggest_Screen_Rect();
    const SInt32 rowsHeight =
        std::min<SInt32>(screen.bottom - screen.top, Get_Total_Height_of_SELECTED_ROWs(c_Drag_Image_Max_Rows));
    const SInt32 height = std::max<SInt32>(1, rowsHeight + (beyond > 0 ? kCountBandHeight : 0));
    const Rect pressed = Get_ROW_Rect_for_Drag(row);
    Rect bounds{pressed.top, 0, static_cast<SInt16>(pressed.top + height), std::max<SInt16>(pressed.right, 1)};
    QDX_LocalToGlobal_Rect(bounds, NSWindow::fromWindowRef(window_ref));
    out = bounds;
    const WindowRef image = Drag_Image_Window_Create(bounds, window_ref, kRowImageAlpha);
    if (!image)
        return nullptr;
    const SInt16 width = static_cast<SInt16>(bounds.right - bounds.left);
    PortDrawing drawing(image);
    if (!drawing.context())
        return image;
    drawing.paint({0, 0, static_cast<SInt16>(height), width}, kImageBlack);
    if (beyond > 0) {
        const auto more = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("+ " + std::to_string(beyond)));
        const double advance = CGTextMeasure(more.get(), CGTextStyle{14}).width;
        drawing.text(more.get(), (width - advance) / 2, height - kCountBaselineAboveBottom, kImageWhite, 14, false);
    }
    // The selected rows one below the other from the image's top, as they look in the sheet.
    Clear_All_Custom_Y_offsets_for_all_Cells();
    c_Offscreen_Drawing = image;
    std::vector<SInt32> placed;
    SInt32 top = 0;
    for (SInt32 r : selected) {
        if (static_cast<SInt32>(placed.size()) >= c_Drag_Image_Max_Rows || top >= rowsHeight)
            break;
        for (auto& column : c_Columns)
            column->c_Cells[static_cast<std::size_t>(r - 1)]->c_Custom_Y_Offset = top;
        top += Get_Row_Height(r);
        placed.push_back(r);
    }
    for (SInt32 r : placed)
        Update_Destination_and_View_rects_for_all_MLTE_objects(r, 0);
    for (SInt32 r : placed)
        Draw_Row_into(drawing, r);
    Clear_All_Custom_Y_offsets_for_all_Cells();
    c_Offscreen_Drawing = nullptr;
    for (SInt32 r : placed)
        Update_Destination_and_View_rects_for_all_MLTE_objects(r, 0);
    return image;
}

void SPREAD_SHEET_class__::Handle_Click_in_Row_Number(SInt32 row, Point local, UInt32 modifiers, UInt32 clicks)
{
    Focus_Off();
    Select_Rows_for_Press(row, modifiers);
    Draw_Content_();
    const WindowRef window = window_ref;
    const SInt32 rowTop = Get_ROW_Rect_for_Drag(row).top;
    bool copy = modifiers & optionKey;
    bool dragging = false;
    WindowRef image = nullptr;
    Rect made{};
    SInt32 top = rowTop;
    while (Button_OSX() && IsValidWindowPtr(window)) {
        const Point where = localMouse(window);
        copy = copy || (GetCurrentKeyModifiers() & optionKey);
        if (!dragging && std::abs(where.v - local.v) <= kRowDragThreshold)
            continue;
        if (!dragging) {
            dragging = true;
            c_Row_Click_In_Progress = 1;
        }
        if (!image && !(image = Prepare_and_Drag_Drag_Window__v2(row, made)))
            continue;
        if (copy) {
            const Point mouse = globalMouse();
            MoveWindow(image, mouse.h, mouse.v, false);
        } else {
            // The image moves up and down only; the rows scroll at the titles and the bottom.
            top = Scroll_for_Row_Drag(rowTop + where.v - local.v, where);
            top = std::min<SInt32>(top, Port_Rect(window).bottom - kLowestImageAboveBottom);
            MoveWindow(image, made.left, static_cast<SInt16>(made.top + top - rowTop), false);
        }
        Flush_Window_Port(image);
    }
    if (!IsValidWindowPtr(window)) {
        if (image)
            DisposeWindow(image);
        return;
    }
    c_Row_Click_In_Progress = 0;
    if (image) {
        if (copy)
            Drop_Rows_on_Sheet_under_Mouse();
        else
            Drop_Dragged_Rows(row, top);
        Drag_Image_Window_Fade_and_Dispose(image, kRowImageAlpha);
        if (IsValidWindowPtr(window))
            COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
        return;
    }
    if (clicks >= 2) {
        // A double click plays the selected rows, as the ribbon's play button does.
        Handle_Click_in_Play_Button(1);
        if (!IsValidWindowPtr(window))
            return;
    } else if (Window_of_type_Exists(INSTANCE_EDIT_POPUP_MOVIE_WINDOW)) {
        // An open instance edit movie follows the row clicked.
        SInt32 referenceColumn = 0, referenceRow = 0;
        if (Get_First_Movie_Reference_from_first_selected_row(*this, referenceColumn, referenceRow) == 0)
            spreadsheetServices().openSheetCell(window_ref, referenceColumn, referenceRow, 0);
        if (!IsValidWindowPtr(window))
            return;
    }
    Draw_Content_();
}

// ---- Column numbers ----

WindowRef SPREAD_SHEET_class__::Prepare_Column_Drag_Window(SInt32 column, Rect& out)
{
    out = Get_Full_Column_Rect_for_Drag(column);
    if (out.bottom <= out.top || !window_ref)
        return nullptr;
    QDX_LocalToGlobal_Rect(out, NSWindow::fromWindowRef(window_ref));
    const WindowRef image = Drag_Image_Window_Create(out, window_ref, kColumnImageAlpha);
    if (!image)
        return nullptr;
    PortDrawing drawing(image);
    if (!drawing.context())
        return image;
    drawing.paint({0, 0, static_cast<SInt16>(out.bottom - out.top), static_cast<SInt16>(out.right - out.left)}, kImageBlack);
    // The column is laid out from the image's top-left corner: no ribbon, no row numbers, no
    // sideways scroll, and itself as the first column.
    SPREADSHEET_COLUMN_class__& dragged = *Get_COLUMN_Ptr(column);
    const SInt32 ribbon = c_Ribbon_Height, rowNumbers = c_Row_Number_Width, across = c_Horizontal_Offset;
    const SInt32 right = dragged.c_Right;
    c_Offscreen_Drawing = image;
    c_Ribbon_Height = c_Row_Number_Width = c_Horizontal_Offset = 0;
    dragged.c_Right = dragged.c_Width;
    Update_Destination_and_View_rects_for_all_MLTE_objects(0, 0);
    Draw_Visible_Column(drawing, column);
    c_Offscreen_Drawing = nullptr;
    c_Ribbon_Height = ribbon;
    c_Row_Number_Width = rowNumbers;
    c_Horizontal_Offset = across;
    dragged.c_Right = right;
    Update_Destination_and_View_rects_for_all_MLTE_objects(0, 0);
    return image;
}

SInt32 SPREAD_SHEET_class__::Drop_Dragged_Column(SInt32 column, SInt32 x)
{
    if (column < 1 || column > c_nu_Columns)
        return column;
    SInt32 drop = Get_Column_bounding_X(x);
    if (drop < column)
        ++drop;
    drop = std::clamp<SInt32>(drop, 1, c_nu_Columns);
    if (drop != column) {
        Move_Column_to(column, drop);
        c_Dirty = 1;
    }
    return drop;
}

void SPREAD_SHEET_class__::Scroll_for_Column_Drag(SInt32 mouse_h)
{
    const SInt32 beyond = mouse_h - Get_Content_Display_Rect().right + kNearRightEdge;
    if (mouse_h < c_Row_Number_Width)
        Set_Scroll_Bar_Value(false, Scroll_Bar_Value(false) - (c_Row_Number_Width - mouse_h) / 2);
    else if (beyond > 0)
        Set_Scroll_Bar_Value(false, Scroll_Bar_Value(false) + beyond / 2);
    else
        return;
    Draw_Scroll_Bars();
}

void SPREAD_SHEET_class__::Handle_Click_in_Column_Number(SInt32 column, Point local, UInt32 modifiers)
{
    static bool pressed = false;
    if (pressed || !Get_COLUMN_Ptr(column))
        return;
    pressed = true;
    const WindowRef window = window_ref;
    Focus_Off();
    Draw_Content_();
    if (modifiers & controlKey) {
        Do_Menu_in_Column_Number_v2__1007(column);
        pressed = false;
        return;
    }
    const bool copy = modifiers & optionKey;
    Rect made{};
    const WindowRef image = Button_OSX() ? Prepare_Column_Drag_Window(column, made) : nullptr;
    if (!image) {
        pressed = false;
        return;
    }
    Rect sides{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &sides);
    Point at{made.top, made.left};
    MoveWindow(image, at.h, at.v, false);
    while (Button_OSX() && IsValidWindowPtr(window)) {
        const Point where = localMouse(window);
        SInt32 dh = where.h - local.h;
        if (copy) {
            at = {static_cast<SInt16>(made.top + where.v - local.v), static_cast<SInt16>(made.left + dh)};
        } else {
            // Sideways only, and no further than a little past the window's sides.
            dh = std::max<SInt32>(dh, sides.left - kColumnImageOverhang - made.left);
            dh = std::min<SInt32>(dh, sides.right + kColumnImageOverhang - made.right);
            at.h = static_cast<SInt16>(made.left + dh);
        }
        MoveWindow(image, at.h, at.v, false);
        Scroll_for_Column_Drag(where.h);
        Flush_Window_Port(image);
    }
    if (!IsValidWindowPtr(window)) {
        DisposeWindow(image);
        pressed = false;
        return;
    }
    if (copy) {
        WindowRef target = nullptr;
        SInt32 position = 0;
        Get_Column_bounding_X_Global(at, target, position);
        if (target)
            SPREADSHEET__Copy_Column_from_to__810(window, column, target, std::max<SInt32>(position, 1));
    } else {
        Drop_Dragged_Column(column, at.h - sides.left);
    }
    Drag_Image_Window_Fade_and_Dispose(image, kColumnImageAlpha);
    if (IsValidWindowPtr(window))
        COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    pressed = false;
}

// ---- Icons of the column number boxes ----

SInt32 SPREAD_SHEET_class__::Handle_click_in_Lock(SInt32 column)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col)
        return -1;
    col->c_Locked = col->c_Locked ? 0 : 1;
    c_Dirty = 1;
    return 0;
}

SInt32 SPREAD_SHEET_class__::Handle_click_in_Search_Icon(SInt32 column)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col)
        return -1;
    col->c_Can_Search = col->c_Can_Search ? 0 : 1;
    c_Dirty = 1;
    return 0;
}

SInt32 SPREAD_SHEET_class__::Handle_Click_in_Column_Type_Icon(SInt32 column)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col)
        return -1;
    col->c_Add_Text_To_Movie = col->c_Add_Text_To_Movie ? 0 : 1;
    c_Dirty = 1;
    return 0;
}

SInt32 SPREAD_SHEET_class__::Set_Movie_Text_of_Label_Columns(bool on)
{
    SInt32 changed = 0;
    for (auto& col : c_Columns) {
        const bool labels = col->c_Type == kColumnLabel || col->c_Type == kColumnGroup || col->c_Type == kColumnCode;
        if (labels && (col->c_Add_Text_To_Movie != 0) != on) {
            col->c_Add_Text_To_Movie = on ? 1 : 0;
            ++changed;
        }
    }
    if (changed)
        c_Dirty = 1;
    return changed;
}

void SPREAD_SHEET_class__::Handle_Right_Click_in_Column_Type_Icon()
{
    const auto allOn = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("all on")));
    const auto allOff = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("all off")));
    c_Menu_Open = 1;
    const SInt32 chosen = Organiser_Popup_Choice({{allOn.get(), true, false}, {allOff.get(), true, false}});
    c_Menu_Open = 0;
    if (chosen == 1 || chosen == 2)
        Set_Movie_Text_of_Label_Columns(chosen == 1);
}

bool SPREAD_SHEET_class__::Handle_Click_in_Column_Icons(Point local, UInt32 modifiers)
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        if (!contains(Get_Column_Number_Rect(column), local))
            continue;
        if (contains(grown(Get_little_Lock_Rect(column), 2), local))
            Handle_click_in_Lock(column);
        else if (contains(Get_Search_Icon_Rect(column), local))
            Handle_click_in_Search_Icon(column);
        else if (contains(Get_Column_Type_Icon_Rect(column), local) && (modifiers & controlKey))
            Handle_Right_Click_in_Column_Type_Icon();
        else if (contains(Get_Column_Type_Icon_Rect(column), local))
            Handle_Click_in_Column_Type_Icon(column);
        else
            return false;
        Draw_Content_();
        return true;
    }
    return false;
}
