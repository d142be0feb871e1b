// The cell area and the two totals strips of a matrix window.
#include "analysis/matrix/matrix_draw_text.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"
#include "model/timeline/time_line.h"

#include <algorithm>
#include <cstdio>

using namespace matrix;

namespace {

// The visible range of one axis: from the first visible index to the last that fits (cut to an
// integer), no further than the last shown index.
SInt32 last_visible(SInt32 first, CGFloat extent, SInt32 size, SInt32 count)
{
    if (size <= 0)
        return first - 1;
    return std::min<SInt32>(first + static_cast<SInt32>(extent / size), count - 1);
}

CFRef<CFStringRef> number_text(SInt32 value)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(value));
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(digits));
}

void frame_colour(CGContextRef context, bool highlight)
{
    if (highlight)
        CGContextSetRGBFillColor(context, g_MATRIX_highlight_red, g_MATRIX_highlight_green, g_MATRIX_highlight_blue, 1);
    else
        CGContextSetRGBFillColor(context, g_MATRIX_unfocused_red, g_MATRIX_unfocused_green, g_MATRIX_unfocused_blue, 1);
}

void shade(CGContextRef context, CGRect rect) { fill_rect(context, rect, 0, 0, 0, g_MATRIX_shade_selection); }

CGFloat text_inset(SInt32 cell) { return std::max<SInt32>(0, (cell - matrix_font_points()) / 2); }

// A totals strip's background: the header colour when swapped, else the column colour.
void totals_background(CGContextRef context, CGSize bounds, bool swapped)
{
    const CGRect all = CGRectMake(0, 0, bounds.width, bounds.height);
    if (swapped)
        fill_rect(context, all, g_MATRIX_header_background_red, g_MATRIX_header_background_green,
                  g_MATRIX_header_background_blue);
    else
        fill_rect(context, all, g_MATRIX_column_background_red, g_MATRIX_column_background_green,
                  g_MATRIX_column_background_blue);
}

}  // namespace

// The colour of the cell's timeline row: of the shown row, or of the shown column when swapped.
static bool cell_colour(MATRIX__View& m, SInt32 c, SInt32 r, RGBColor& colour)
{
    CFArrayRef row = m.swap ? m.get_raw_Row(c) : m.get_raw_Row(r);
    return row && m.row_colour(row, colour);
}

bool MATRIX__View::show_dragged_info(SInt32 c, SInt32 r) const
{
    if (!drawing_column_drag_image && !drawing_row_drag_image)
        return true;
    if (drag_exists()) {
        for (SInt32 i = 0; get_drag(i) >= 0; ++i)
            if ((drawing_column_drag_image && get_drag(i) == c) || (drawing_row_drag_image && get_drag(i) == r))
                return true;
        return false;
    }
    const bool any_column = select.get_first_selected_column() >= 0;
    const bool any_row = select.get_first_selected_row() >= 0;
    if (drawing_column_drag_image)
        return select.is_column_selected(c) && (!any_row || select.is_row_selected(r));
    return select.is_row_selected(r) && (!any_column || select.is_column_selected(c));
}

void MATRIX__View::draw_info(CGContextRef context, CGSize bounds, bool drag_image, bool selection_changed_now)
{
    if (!context) {
        matrixLog("draw_info: context is NULL");
        return;
    }
    start_pending_count(selection_changed_now);

    const SInt32 columns_shown = num_columns(), rows_shown = num_rows();
    const SInt32 first_c = first_visible_column, first_r = first_visible_row;
    const SInt32 last_r = last_visible(first_r, bounds.height, row_height, rows_shown);
    const CGRect all = CGRectMake(0, 0, bounds.width, bounds.height);
    for (;;) {
        const SInt32 width_before = column_width;
        const SInt32 last_c = last_visible(first_c, bounds.width, column_width, columns_shown);
        if (!drag_image)
            fill_rect(context, all, g_MATRIX_info_red, g_MATRIX_info_green, g_MATRIX_info_blue);
        // Cell backgrounds in row colours.
        if (g_MATRIX_show_row_color) {
            for (SInt32 r = first_r; r <= last_r; ++r)
                for (SInt32 c = first_c; c <= last_c; ++c) {
                    RGBColor colour;
                    if ((get_Value(c, r) != 0 || g_MATRIX_show_zero) && (!drag_image || show_dragged_info(c, r)) &&
                        cell_colour(*this, c, r, colour))
                        fill_rect(context, CGRectMake((c - first_c) * column_width, (r - first_r) * row_height,
                                                      column_width, row_height), colour);
                }
        }
        draw_info_lines(context, bounds, drag_image, first_c, first_r, last_c, last_r);
        if (!drag_image)
            draw_info_shade(context, bounds, first_c, first_r, last_c, last_r);
        draw_info_numbers(context, drag_image, first_c, first_r, last_c, last_r);
        if (!drag_image)
            outline_bounds(context, bounds);
        if (column_width == width_before)
            break;
        if (on_column_width_grown)
            on_column_width_grown();
    }
    if (instances_selected) {
        if (Time_Line__* timeline = get_Timeline())
            timeline->Note_Selection_Changed();
        instances_selected = false;
    }
}

void MATRIX__View::draw_info_lines(CGContextRef context, CGSize bounds, bool drag_image, SInt32 first_c, SInt32 first_r,
                                   SInt32 last_c, SInt32 last_r)
{
    CGContextSetRGBFillColor(context, 0, 0, 0, g_MATRIX_line_alpha);
    if (drag_image) {
        for (SInt32 c = first_c; c <= last_c; ++c)
            for (SInt32 r = first_r; r <= last_r; ++r) {
                if (!show_dragged_info(c, r))
                    continue;
                const CGFloat x = (c - first_c) * column_width, y = (r - first_r) * row_height;
                if (g_MATRIX_Draw_Vertical_Lines)
                    CGContextFillRect(context, CGRectMake(x + column_width - 0.5, y, 1, row_height));
                if (g_MATRIX_Draw_Horizontal_Lines)
                    CGContextFillRect(context, CGRectMake(x, y + row_height - 0.5, column_width, 1));
            }
        return;
    }
    if (g_MATRIX_Draw_Vertical_Lines)
        for (SInt32 k = 1; k <= last_c - first_c + 1; ++k)
            CGContextFillRect(context, CGRectMake(k * column_width - 0.5, 0, 1, bounds.height));
    if (g_MATRIX_Draw_Horizontal_Lines)
        for (SInt32 k = 1; k <= last_r - first_r + 1; ++k)
            CGContextFillRect(context, CGRectMake(0, k * row_height - 0.5, bounds.width, 1));
}

void MATRIX__View::draw_info_shade(CGContextRef context, CGSize bounds, SInt32 first_c, SInt32 first_r, SInt32 last_c,
                                   SInt32 last_r)
{
    const bool any_column = select.get_first_selected_column() >= 0;
    const bool any_row = select.get_first_selected_row() >= 0;
    const bool crossing_mode = any_column && any_row;
    const bool focused = window_active && focus_area == 1;
    const auto crossing = [&](SInt32 c, SInt32 r) {
        return crossing_mode && select.is_column_selected(c) && select.is_row_selected(r);
    };
    const auto selected = [&](SInt32 c, SInt32 r) { return crossing(c, r) || select.is_cell_selected(c, r); };
    const SInt32 w = column_width, h = row_height;
    for (SInt32 c = first_c; c <= last_c; ++c)
        for (SInt32 r = first_r; r <= last_r; ++r) {
            if (!selected(c, r))
                continue;
            const bool cross = crossing(c, r);
            const auto same = [&](SInt32 nc, SInt32 nr) {
                if (nc < 0 || nr < 0 || nc >= num_columns() || nr >= num_rows())
                    return false;
                return cross ? crossing(nc, nr) || select.is_all_selected_cell(nc, nr, false) : selected(nc, nr);
            };
            const CGFloat x = (c - first_c) * w, y = (r - first_r) * h;
            shade(context, CGRectMake(x, y, w, h));
            frame_colour(context, cross && focused);
            if (!same(c - 1, r))
                CGContextFillRect(context, CGRectMake(x - 1, y - 1, 2, h + 2));
            if (!same(c, r - 1))
                CGContextFillRect(context, CGRectMake(x - 1, y - 1, w + 2, 2));
            if (!same(c, r + 1))
                CGContextFillRect(context, CGRectMake(x - 1, y + h - 1, w + 2, 2));
            if (!same(c + 1, r))
                CGContextFillRect(context, CGRectMake(x + w - 1, y - 1, 2, h + 2));
        }
    // Whole columns and rows continue beyond the last row and column.
    frame_colour(context, focused && !crossing_mode);
    if (last_r == num_rows() - 1) {
        const CGFloat top = (last_r - first_r + 1) * h, height = bounds.height - top;
        for (SInt32 c = first_c; c <= last_c && height > 0; ++c) {
            if (!select.is_column_selected(c))
                continue;
            const CGFloat x = (c - first_c) * w;
            shade(context, CGRectMake(x, top, w, height));
            frame_colour(context, focused && !crossing_mode);
            if (!select.is_column_selected(c - 1))
                CGContextFillRect(context, CGRectMake(x - 1, top, 2, height));
            if (!select.is_column_selected(c + 1))
                CGContextFillRect(context, CGRectMake(x + w - 1, top, 2, height));
        }
    }
    if (last_c == num_columns() - 1) {
        const CGFloat left = (last_c - first_c + 1) * w, width = bounds.width - left;
        for (SInt32 r = first_r; r <= last_r && width > 0; ++r) {
            if (!select.is_row_selected(r))
                continue;
            const CGFloat y = (r - first_r) * h;
            shade(context, CGRectMake(left, y, width, h));
            frame_colour(context, focused && !crossing_mode);
            if (!select.is_row_selected(r - 1))
                CGContextFillRect(context, CGRectMake(left, y - 1, width, 2));
            if (!select.is_row_selected(r + 1))
                CGContextFillRect(context, CGRectMake(left, y + h - 1, width, 2));
        }
    }
}

void MATRIX__View::draw_info_numbers(CGContextRef context, bool drag_image, SInt32 first_c, SInt32 first_r, SInt32 last_c,
                                     SInt32 last_r)
{
    const CGFloat inset = text_inset(row_height);
    for (SInt32 c = first_c; c <= last_c; ++c)
        for (SInt32 r = first_r; r <= last_r; ++r) {
            const SInt32 value = get_Value(c, r);
            if ((value == 0 && !g_MATRIX_show_zero) || (drag_image && !show_dragged_info(c, r)))
                continue;
            RGBColor colour;
            const bool dark = !g_MATRIX_show_row_color || !cell_colour(*this, c, r, colour) || is_light(colour);
            const CGFloat x = (c - first_c) * column_width, y = (r - first_r) * row_height;
            const CGFloat width = draw_text(context, number_text(value).get(), CGPointMake(x, y + inset), column_width - 2,
                                            dark ? kBlack : kWhite, false, !g_MATRIX_auto_cell_width, TextAlign::end);
            if (g_MATRIX_auto_cell_width && column_width < width + 2)
                column_width += 2;
        }
}

// The rows (or columns) a totals strip shows: the visible ones, or for a drag image the dragged
// or selected ones.
static std::vector<SInt32> totals_lines(const MATRIX__View& m, bool drag_image, bool rows, SInt32 first, SInt32 count)
{
    std::vector<SInt32> lines;
    if (!drag_image) {
        for (SInt32 i = first; i < count; ++i)
            lines.push_back(i);
    } else if (m.drag_exists() && (rows ? m.drawing_row_drag_image : m.drawing_column_drag_image)) {
        for (SInt32 i = 0; m.get_drag(i) >= 0; ++i)
            lines.push_back(m.get_drag(i));
    } else {
        for (SInt32 i = 0; i < count; ++i)
            if (rows ? m.select.is_row_selected(i) : m.select.is_column_selected(i))
                lines.push_back(i);
    }
    return lines;
}

void MATRIX__View::draw_row_total(CGContextRef context, CGSize bounds, bool drag_image)
{
    if (!context)
        return;
    if (!drag_image)
        totals_background(context, bounds, swap);
    if (num_rows() > 0) {
        const std::vector<SInt32> lines = totals_lines(*this, drag_image, true, first_visible_row, num_rows());
        const auto y_of = [&](SInt32 r) { return static_cast<CGFloat>((r - first_visible_row) * row_height); };
        for (SInt32 r : lines) {
            RGBColor colour;
            if (!swap && cell_colour(*this, 0, r, colour))
                fill_rect(context, CGRectMake(0, y_of(r), bounds.width, row_height), colour);
        }
        if (!drag_image) {
            frame_colour(context, window_active && focus_area == 1);
            for (SInt32 r : lines) {
                if (!select.is_row_selected(r))
                    continue;
                shade(context, CGRectMake(0, y_of(r), bounds.width, row_height));
                frame_colour(context, window_active && focus_area == 1);
                if (!select.is_row_selected(r - 1))
                    CGContextFillRect(context, CGRectMake(0, y_of(r) - 1, bounds.width, 2));
                CGContextFillRect(context, CGRectMake(bounds.width - 2, y_of(r) - 1, 2, row_height));
                if (!select.is_row_selected(r + 1))
                    CGContextFillRect(context, CGRectMake(0, y_of(r) + row_height - 1, bounds.width, 2));
            }
        }
        const CGFloat inset = text_inset(row_height);
        for (SInt32 r : lines) {
            RGBColor colour = kWhite;
            if (!swap)
                cell_colour(*this, 0, r, colour);
            const CGFloat width = draw_text(context, number_text(get_RowTotal(r)).get(), CGPointMake(2, y_of(r) + inset),
                                            bounds.width - 4, is_light(colour) ? kBlack : kWhite, false, false,
                                            TextAlign::end);
            if (width > row_total_width - 4)
                row_total_width = static_cast<SInt32>(width) + 4;
            if (g_MATRIX_Draw_Horizontal_Lines)
                fill_rect(context, CGRectMake(0, y_of(r) + row_height - 1, bounds.width, 1), 0, 0, 0, g_MATRIX_line_alpha);
        }
    }
    if (!drag_image)
        outline_bounds(context, bounds);
}

void MATRIX__View::draw_column_total(CGContextRef context, CGSize bounds, bool drag_image)
{
    if (!context)
        return;
    if (!drag_image)
        totals_background(context, bounds, swap);
    if (num_columns() > 0) {
        const std::vector<SInt32> lines = totals_lines(*this, drag_image, false, first_visible_column, num_columns());
        const auto x_of = [&](SInt32 c) { return static_cast<CGFloat>((c - first_visible_column) * column_width); };
        for (SInt32 c : lines) {
            RGBColor colour;
            if (swap && cell_colour(*this, c, 0, colour))
                fill_rect(context, CGRectMake(x_of(c), 0, column_width, bounds.height), colour);
        }
        if (!drag_image) {
            for (SInt32 c : lines) {
                if (!select.is_column_selected(c))
                    continue;
                shade(context, CGRectMake(x_of(c), 0, column_width, bounds.height));
                frame_colour(context, window_active && focus_area == 1);
                if (!select.is_column_selected(c - 1))
                    CGContextFillRect(context, CGRectMake(x_of(c) - 1, 0, 2, bounds.height));
                CGContextFillRect(context, CGRectMake(x_of(c) - 1, bounds.height - 2, column_width + 2, 2));
                if (!select.is_column_selected(c + 1))
                    CGContextFillRect(context, CGRectMake(x_of(c) + column_width - 1, 0, 2, bounds.height));
            }
        }
        const CGFloat inset = text_inset(column_width);
        for (SInt32 c : lines) {
            RGBColor colour = kWhite;
            if (swap)
                cell_colour(*this, c, 0, colour);
            const CGFloat length = draw_text(context, number_text(get_ColumnTotal(c)).get(),
                                             CGPointMake(x_of(c) + inset, bounds.height - 2), bounds.height - 4,
                                             is_light(colour) ? kBlack : kWhite, true, false, TextAlign::end);
            if (length > column_total_height - 6)
                column_total_height = static_cast<SInt32>(length) + 6;
            if (g_MATRIX_Draw_Vertical_Lines)
                fill_rect(context, CGRectMake(x_of(c) + column_width - 1, 0, 1, bounds.height), 0, 0, 0,
                          g_MATRIX_line_alpha);
        }
    }
    if (!drag_image)
        outline_bounds(context, bounds);
}
