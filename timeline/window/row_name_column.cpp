// The row-name column of a timeline window and the backgrounds of its row lines.
#include "timeline/window/row_name_column.h"

#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/pen_utilities.h"
#include "core/row_colours.h"
#include "platform/cf/string.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The colour of the row move thumbs.
constexpr RGBColor kDragThumbColour{50000, 52000, 58000};

constexpr double kRowNumberSize = 10;
constexpr double kRowNameSize = 12;

// A QuickDraw line from (h1, v1) to (h2, v2), one pixel wide.
void drawLine(CGContextRef context, CGFloat H, const RGBColor& colour, SInt32 h1, SInt32 v1, SInt32 h2, SInt32 v2)
{
    QDX_RGBForeColor(colour, context);
    QDX_MoveTo(static_cast<SInt16>(h1), static_cast<SInt16>(v1), context, H);
    QDX_LineTo(static_cast<SInt16>(h2), static_cast<SInt16>(v2), context, H);
    QDX_Stroke(context);
}

// Runs draw with the context clipped to where the rectangles meet, restoring the clip afterwards.
template <typename Draw, typename... Rects>
void clipped(CGContextRef context, CGFloat H, Draw draw, const Rects&... rects)
{
    CGContextSaveGState(context);
    (QDX_ClipRect(rects, context, H), ...);
    draw();
    CGContextRestoreGState(context);
}

// The parts of an instance line outside the time range that a linked live code matrix or matrix
// window counts, a shade darker.
void darkenOutsideLinkedMatrixRange(Time_Line__& timeline, const Rect& line, const RGBColor& colour,
                                    CGContextRef context, CGFloat H)
{
    double start = -1, end = -1;
    long whole = 0;
    if (!timeline.Get_front_Dynamic_Code_Matrix_WPtr_and_Restricted_Times(start, end, whole) || whole || start < 0 ||
        end < 0)
        return;
    RGBColor shade;
    Get_RGB_Darker_Colour_by_fraction(0.87, colour, shade);
    QDX_RGBForeColor(shade, context);
    const auto xOf = [&](double time) {
        double fraction = 0;
        return static_cast<SInt16>(std::clamp<double>(Get_Timeline_Cursor_X_Position_given_Time(timeline, time, fraction),
                                                      line.left, line.right));
    };
    const SInt16 startX = xOf(start);
    const SInt16 endX = xOf(end);
    if (startX > line.left)
        QDX_PaintRect(Rect{line.top, line.left, line.bottom, startX}, context, H);
    if (endX < line.right)
        QDX_PaintRect(Rect{line.top, endX, line.bottom, line.right}, context, H);
}

}  // namespace

SInt32 Draw_Category(Time_Line__& timeline, SInt32 row)
{
    if (row < 1 || row > timeline.Number_Code_Rows())
        return 0;
    const row_struct* record = timeline.Get_Handle_to_row_struct(row);
    if (!record) {
        Bug(CFSTR("No row. - Draw_Category - CIC 3"));
        return 0;
    }
    bool made_context = false;
    if (!NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context))
        return 0;
    Rect cell;
    Get_Line_Rect_for_Category(timeline, row, cell);
    Draw_Category_grey_Background(timeline, row, cell, record->selected);
    ROW_THUMB__Draw(timeline, row, record->selected);
    Rect column;
    Get_Category_List_Rect(timeline, column);
    const Timeline_Window_State& state = timeline.window_state();
    const SInt32 baseline = state.c_use_special_offset_for_row_rect >= 0
                                ? state.c_use_special_offset_for_row_rect
                                : row * state.row_height + column.top + state.c_vert_scroll_offset;
    Draw_Row_Name(timeline, row, cell, baseline);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
    return 0;
}

void ROW_THUMB__Draw(Time_Line__& timeline, SInt32 row, SInt32 selected)
{
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    const CGFloat H = timeline.window_state().c_pass_flip_height;
    Rect thumb;
    ROW_THUMB__Get_Row_Move_Thumb_Rect(timeline, row, thumb);
    Rect column;
    Get_Category_List_Rect(timeline, column);
    clipped(context, H, [&] {
        RGBColor fill = kDragThumbColour;
        if (selected)
            Get_RGB_Darker_Colour_by_fraction(0.7, kDragThumbColour, fill);
        QDX_RGBForeColor(fill, context);
        QDX_PaintRect(thumb, context, H);

        const Rect r{thumb.top, static_cast<SInt16>(thumb.left + 1), static_cast<SInt16>(thumb.bottom - 1),
                     static_cast<SInt16>(thumb.right - 1)};
        const auto number = CFRef<CFStringRef>::adopt(
            CFStringCreateWithCString(nullptr, std::to_string(row).c_str(), kCFStringEncodingUTF8));
        const CGTextStyle style{kRowNumberSize};
        const CGFloat width = CGTextMeasure(number.get(), style).width;
        const CGFloat x = std::max<CGFloat>(r.left + 2, r.left + (r.right - r.left - width) / 2);
        QDX_RGBForeColor(selected ? RGBColor{65535, 65535, 65535} : RGBColor{0, 0, 0}, context);
        CGContextShowTextAtPoint(context, number.get(), style, CGPointMake(x, H - (r.bottom - 4)));

        RGBColor top;
        if (selected)
            Get_RGB_Darker_Colour_by_fraction(0.4, kDragThumbColour, top);
        else
            Get_RGB_Lighter_Colour_by_fraction(0.3, kDragThumbColour, top);
        drawLine(context, H, top, r.left - 1, r.top, r.right, r.top);
        drawLine(context, H, RGBColor{30000, 30000, 30000}, r.right, r.bottom, r.left - 1, r.bottom);
    }, thumb, column);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Row_or_Category_Inside_Background(Time_Line__& timeline, SInt32 row, const Rect& r, SInt32 selected,
                                            SInt32 name_cell)
{
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    const CGFloat H = timeline.window_state().c_pass_flip_height;
    Rect cell = r;
    if (name_cell)
        cell.left = static_cast<SInt16>(timeline.window_state().c_row_name_indent);
    else
        cell.right = static_cast<SInt16>(cell.right + 1);
    Rect rows;
    Get_Category_List_and_Code_rows_Rect(timeline, rows);
    clipped(context, H, [&] {
        RGBColor colour;
        timeline.Get_Row_Colour_v2(row, colour);
        if (name_cell && selected) {
            RGBColor fill;
            Get_RGB_Darker_Colour_by_fraction(0.75, colour, fill);
            QDX_RGBForeColor(fill, context);
            QDX_PaintRect(cell, context, H);
            RGBColor shade;
            Get_RGB_Darker_Colour_by_fraction(0.55, colour, shade);
            drawLine(context, H, shade, cell.left + 1, cell.bottom - 2, cell.left + 1, cell.top);
            drawLine(context, H, shade, cell.left + 1, cell.top, cell.right - 3, cell.top);
            Get_RGB_Darker_Colour_by_fraction(0.85, colour, shade);
            drawLine(context, H, shade, cell.right - 2, cell.top, cell.right - 2, cell.bottom - 2);
            drawLine(context, H, shade, cell.right - 2, cell.bottom - 2, cell.left + 3, cell.bottom - 2);
        } else {
            QDX_RGBForeColor(colour, context);
            QDX_PaintRect(cell, context, H);
        }
        if (!name_cell)
            darkenOutsideLinkedMatrixRange(timeline, cell, colour, context, H);
        if (name_cell) {
            const RGBColor edge{40000, 40000, 40000};
            drawLine(context, H, edge, cell.left, cell.top, cell.left, cell.bottom - 1);
            drawLine(context, H, edge, cell.right - 1, cell.top, cell.right - 1, cell.bottom - 1);
        }
        drawLine(context, H, RGBColor{45000, 45000, 45000}, cell.right - 1, cell.bottom - 1, cell.left,
                 cell.bottom - 1);
    }, rows, cell);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Category_grey_Background(Time_Line__& timeline, SInt32 row, const Rect& r, SInt32 selected)
{
    Draw_Row_or_Category_Inside_Background(timeline, row, r, selected, 1);
}

void Draw_Row_Name(Time_Line__& timeline, SInt32 row, const Rect& r, SInt32 baseline)
{
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    const row_struct* record = timeline.Get_Handle_to_row_struct(row);
    RGBColor colour{0, 0, 0};
    if (record && record->selected)
        colour = {65535, 65535, 65535};
    else if (timeline.Is_Row_Colour_Dark(row))
        colour = {58982, 58982, 58982};
    const double textHeight = CGTextMeasure(CFSTR("[g"), CGTextStyle{kRowNameSize}).height;
    const double x = timeline.window_state().c_row_name_indent + r.left + 7;
    const double y = baseline - ((timeline.window_state().row_height - textHeight) / 2 + 3);
    Rect line;
    Get_Line_Rect_for_Category(timeline, row, line);
    const Rect narrowed{r.top, static_cast<SInt16>(r.left + 1), r.bottom, static_cast<SInt16>(r.right - 1)};
    Rect rows;
    Get_Category_List_and_Code_rows_Rect(timeline, rows);
    clipped(
        context, timeline.window_state().c_pass_flip_height,
        [&] { Draw_Name_of_Category(timeline, row, x, y, kRowNameSize, colour, context); }, narrowed, line, rows);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Name_of_Category(const Time_Line__& timeline, SInt32 row, double x, double y, double size,
                           const RGBColor& colour, CGContextRef context)
{
    if (row < 1 || row > timeline.Number_Code_Rows() || !context)
        return;
    const auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
    if (!name)
        return;
    QDX_RGBForeColor(colour, context);
    const double flipHeight = timeline.window_state().c_pass_flip_height;
    CGContextShowTextAtPoint(context, name.get(), CGTextStyle{size}, CGPointMake(x, flipHeight - y));
}

SInt32 ROW_THUMB__Reset_to_Max_Row_Number(Time_Line__& timeline)
{
    const auto digits = static_cast<double>(std::to_string(std::max<SInt32>(timeline.Number_Code_Rows(), 0)).size());
    const CGFloat zero = CGTextMeasure(CFSTR("0"), CGTextStyle{kRowNumberSize}).width;
    timeline.window_state().c_row_name_indent = static_cast<SInt32>(std::lround(zero * (digits + 4)));
    return timeline.window_state().c_row_name_indent;
}

void Set_Category_list_width_to_max_category_name(Time_Line__& timeline)
{
    constexpr CGFloat kNameSize = 12;
    constexpr SInt32 kWidestNameColumn = 300;
    const auto width = [](CFStringRef text) { return CGTextMeasure(text, CGTextStyle{kNameSize}).width; };
    const CGFloat padding = timeline.window_state().c_row_name_indent + width(CFSTR(" 00."));
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const CFRef<CFStringRef> number = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(row)));
        const CFStringRef name = timeline.Get_Row_Name_cfStr_Ptr(row);
        const auto needed = static_cast<SInt32>(width(name ? name : CFSTR("")) + width(number.get()) + padding);
        timeline.set_row_name_column_width_setting(std::max(timeline.row_name_column_width_setting(), needed));
    }
    timeline.set_row_name_column_width_setting(std::min(timeline.row_name_column_width_setting(), kWidestNameColumn));
}
