// Where the rows and instances of a timeline lie in its window, which instance a point hits, and
// the order in which rows and their instances are painted.
#include "timeline/window/rows_on_screen.h"

#include "model/timeline/time_line.h"

#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/pen_utilities.h"
#include "core/row_colours.h"
#include "timeline/window/instance_drawing.h"
#include "timeline/window/row_name_column.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/port_accessors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFarthestX = 30000;

}  // namespace

// ---- Geometry ----

void Get_Line_Rect_Instances(const Time_Line__& timeline, SInt32 row, Rect& r)
{
    auto& state = timeline.window_state();
    r = {0, 0, 0, 0};
    if (row < 1 || row > timeline.Number_Code_Rows())
        return;
    Rect area;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, area);
    r.left = area.left;
    r.right = area.right;
    r.top = static_cast<SInt16>(area.top + (row - 1) * state.row_height + state.c_vert_scroll_offset);
    r.bottom = static_cast<SInt16>(area.top + row * state.row_height + state.c_vert_scroll_offset);
}

Rect Get_Full_Row_Rect(const Time_Line__& timeline, SInt32 row)
{
    Rect r;
    Get_Line_Rect_Instances(timeline, row, r);
    if (r.bottom == 0 && r.top == 0)
        return r;
    Rect port{};
    GetWindowPortBounds(timeline.window_ref(), &port);
    r.left = 0;
    r.right = static_cast<SInt16>(port.right - port.left);
    return r;
}

void Get_Line_Rect_for_Category(const Time_Line__& timeline, SInt32 row, Rect& r)
{
    auto& state = timeline.window_state();
    r = {0, 0, 0, 0};
    if (row < 1 || row > timeline.Number_Code_Rows())
        return;
    Rect column;
    Get_Category_List_Rect(timeline, column);
    r.left = column.left;
    r.right = column.right;
    if (state.c_use_special_offset_for_row_rect >= 0) {
        r.top = static_cast<SInt16>(state.c_use_special_offset_for_row_rect);
    } else {
        r.top = static_cast<SInt16>(column.top + (row - 1) * state.row_height + state.c_vert_scroll_offset);
    }
    r.bottom = static_cast<SInt16>(r.top + state.row_height);
}

void ROW_THUMB__Get_Row_Move_Thumb_Rect(const Time_Line__& timeline, SInt32 row, Rect& r)
{
    Get_Line_Rect_for_Category(timeline, row, r);
    r.left = 0;
    r.right = static_cast<SInt16>(timeline.window_state().c_row_name_indent);
}

void Get_Visible_Code_Instances_Rows(const Time_Line__& timeline, SInt32& first, SInt32& last)
{
    auto& state = timeline.window_state();
    Rect area;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, area);
    if (state.row_height <= 0) {
        first = 1;
        last = 0;
        return;
    }
    first = 1 - state.c_vert_scroll_offset / state.row_height;
    last = std::min((area.bottom - area.top - state.c_vert_scroll_offset) / state.row_height + 1, timeline.Number_Code_Rows());
}

void Get_Instance_Rect_from_Times(const Time_Line__& timeline, SInt32 row, double start, double end, Rect& r,
                                  Rect_double& rd)
{
    auto& state = timeline.window_state();
    r = {0, 0, 0, 0};
    rd = {0, 0, 0, 0};
    if (start == 0 && end == 0)
        return;
    if (row >= 1 && row <= timeline.Number_Code_Rows()) {
        Rect area;
        Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, area);
        rd.top = static_cast<SInt16>(area.top + (row - 1) * state.row_height + state.c_vert_scroll_offset) + 1;
        rd.bottom = static_cast<SInt16>(area.top + row * state.row_height + state.c_vert_scroll_offset) - 2;
    } else {
        rd.top = 1;
        rd.bottom = -2;
    }
    double fraction = 0;
    rd.left = std::clamp(Get_Timeline_Cursor_X_Position_given_Time(timeline, start, fraction), -kFarthestX, kFarthestX);
    rd.right = std::clamp(Get_Timeline_Cursor_X_Position_given_Time(timeline, end, fraction) + 1, -kFarthestX,
                          kFarthestX);
    if (rd.right < rd.left + 1)
        rd.right = rd.left + 1;
    r = {static_cast<SInt16>(rd.top), static_cast<SInt16>(rd.left), static_cast<SInt16>(rd.bottom),
         static_cast<SInt16>(rd.right)};
}

void Get_Instance_rect(const Time_Line__& timeline, SInt32 row, SInt32 instance, Rect& r)
{
    r = {0, 0, 0, 0};
    if (row < 1 || row > timeline.Number_Code_Rows())
        return;
    double start = 0;
    double end = 0;
    if (const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance)) {
        start = record->start_time;
        end = record->end_time;
    } else {
        Bug(CFSTR("Get_Instance_rect: no instance"), instance);
    }
    Rect_double rd;
    Get_Instance_Rect_from_Times(timeline, row, start, end, r, rd);
}

// ---- Hits ----

void Get_Instance_Clicked_In(const Time_Line__& timeline, SInt32 row, Point where, SInt32& instance)
{
    instance = 0;
    if (row < 1 || row > timeline.Number_Code_Rows())
        return;
    for (SInt32 i = timeline.Get_Number_Of_Instances_In_row_Abs(row); i >= 1; --i) {
        Rect r;
        timeline.Get_Instance_rect(row, i, r);
        if (PtInRect__64(where, r)) {
            instance = i;
            return;
        }
    }
}

void Get_Instance_Clicked_In_Approximately(const Time_Line__& timeline, SInt32 row, Point where, SInt32& instance,
                                           SInt32& zone)
{
    instance = 0;
    zone = 0;
    if (row < 1 || row > timeline.Number_Code_Rows())
        return;
    const SInt32 n = timeline.Get_Number_of_VISIBLE_Instances_In_row(row);
    Rect previous{};
    Rect current{};
    if (n >= 1)
        timeline.Get_Instance_rect(row, 1, current);
    for (SInt32 i = 1; i <= n; ++i) {
        Rect next{};
        if (i < n)
            timeline.Get_Instance_rect(row, i + 1, next);
        SInt32 leftMargin = 2;
        if (i > 1) {
            leftMargin = current.left - (previous.right + current.left) / 2;
            if (leftMargin >= 3)
                leftMargin = 2;
        }
        SInt32 rightMargin = 2;
        if (i < n) {
            rightMargin = (current.right + next.left) / 2 - current.right;
            if (rightMargin >= 3)
                rightMargin = 2;
        }
        Rect widened = current;
        widened.left = static_cast<SInt16>(current.left - leftMargin);
        widened.right = static_cast<SInt16>(current.right + rightMargin);
        if (PtInRect__64(where, widened)) {
            instance = i;
            const double edge = std::min((current.right - current.left) / 10.0, 5.0);
            zone = 3;
            if (where.h < current.left + edge)
                zone = 1;
            if (where.h > current.right - edge)
                zone = 2;
            return;
        }
        previous = current;
        current = next;
    }
}

bool Scroll_Row_into_View_as_required(Time_Line__& timeline, SInt32 row)
{
    auto& state = timeline.window_state();
    const SInt32 rows = timeline.Number_Code_Rows();
    if (rows == 0)
        return false;
    row = std::clamp(row, 1, rows);
    Rect area;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, area);
    bool scrolled = false;
    if ((row - 1) * state.row_height + state.c_vert_scroll_offset < 0) {
        state.c_vert_scroll_offset = -(row - 1) * state.row_height;
        scrolled = true;
    } else if (area.top + row * state.row_height + state.c_vert_scroll_offset > area.bottom) {
        state.c_vert_scroll_offset -= area.top + row * state.row_height + state.c_vert_scroll_offset - area.bottom;
        scrolled = true;
    }
    state.c_vert_scroll_offset = std::clamp(state.c_vert_scroll_offset, -state.row_height * (rows - 1), 0);
    if (scrolled)
        Draw_TimeLine_CodeWindow_Area(timeline, 0);
    return scrolled;
}

// ---- Drawing ----

void Draw_TimeLine_CodeWindow_Area(Time_Line__& timeline, long)
{
    bool made_context = false;
    if (!NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context))
        return;
    Draw_Visible_Code_Rows_and_Categories(timeline);
    Draw_Darker_Area_Below_Rows(timeline);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Visible_Code_Rows_and_Categories(Time_Line__& timeline)
{
    Draw_Visible_Code_Rows_and_Categories_row_First(timeline, 0);
}

void Draw_Visible_Code_Rows_and_Categories_row_First(Time_Line__& timeline, SInt32 row)
{
    bool made_context = false;
    if (!NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context))
        return;
    SInt32 first = 0;
    SInt32 last = 0;
    Get_Visible_Code_Instances_Rows(timeline, first, last);
    const bool rowFirst = row >= first && row <= last;
    const auto draw = [&timeline](SInt32 r) {
        Draw_Category(timeline, r);
        Draw_Row(timeline, r, 0);
    };
    if (rowFirst)
        draw(row);
    for (SInt32 r = first; r <= last; ++r)
        if (!rowFirst || r != row)
            draw(r);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Rows_on_Screen(Time_Line__& timeline, const std::vector<SInt32>& rows)
{
    SInt32 first = 0;
    SInt32 last = 0;
    Get_Visible_Code_Instances_Rows(timeline, first, last);
    const bool shown = std::ranges::any_of(rows, [&](SInt32 row) { return row >= first && row <= last; });
    bool made_context = false;
    if (!shown || !NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context))
        return;
    for (const SInt32 row : rows)
        if (row >= first && row <= last)
            Draw_Row(timeline, row, 0);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Row(Time_Line__& timeline, SInt32 row, SInt32 extra_instance)
{
    auto& state = timeline.window_state();
    row_struct* record = timeline.Get_Handle_to_row_struct(row);
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!record || !context) {
        if (context)
            NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
        return;
    }
    Rect strip;
    Get_Line_Rect_Instances(timeline, row, strip);
    if (state.c_use_special_offset_for_row_rect >= 0) {
        strip.bottom = static_cast<SInt16>(state.c_use_special_offset_for_row_rect + strip.bottom - strip.top);
        strip.top = static_cast<SInt16>(state.c_use_special_offset_for_row_rect);
    }
    Draw_Row_or_Category_Inside_Background(timeline, row, strip, record->selected, 0);

    if (timeline.view_start() != 0 || timeline.view_end() != 0)
        Draw_Row_Instances(timeline, row);
    if (row == state.c_insert_row)
        Draw_Any_Instance_Being_Inserted(timeline, row);
    if (record->foreground_row == row && record->foreground_instance != 0)
        Draw_An_Instance(timeline, row, record->foreground_instance, 0);
    else if (extra_instance != 0)
        Draw_An_Instance(timeline, row, extra_instance, 0);
    Draw_Move_INSTANCEs_Blended_if_necessary(timeline);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Row_Instances(Time_Line__& timeline, SInt32 row)
{
    // Instances outside the view are passed over here, without a drawing call each. In a row
    // sorted by start, the slots before the first whose latest end reaches the view all end
    // before it, and the slots after one that starts beyond the view all start beyond it.
    const row_struct* record = timeline.Get_Handle_to_row_struct(row);
    if (!record)
        return;
    const bool culled = timeline.window_state().c_use_special_offset_for_row_rect < 0;
    const double margin = View_Culling_Margin(timeline);
    const std::vector<double>* latestEnds = culled ? record->latest_ends() : nullptr;
    SInt32 first = 1;
    if (latestEnds)
        first += static_cast<SInt32>(std::ranges::lower_bound(*latestEnds,
                                                              timeline.view_start() - margin) - latestEnds->begin());
    for (SInt32 i = first; i <= record->c_nu_instances(); ++i) {
        const instance_STRUCT& instance = *record->instance(i);
        if (latestEnds && instance.start_time > timeline.view_end() + margin)
            break;
        if (culled && Is_Instance_Outside_View(timeline, instance, margin))
            continue;
        Draw_An_Instance(timeline, row, i, 0);
    }
}

void Draw_Any_Instance_Being_Inserted(Time_Line__& timeline, SInt32 row)
{
    auto& state = timeline.window_state();
    if (row != state.c_insert_row)
        return;
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    Rect box;
    Rect_double unused;
    Get_Instance_Rect_from_Times(timeline, row, std::min(state.c_insert_start_secs, state.c_insert_end_secs),
                                 std::max(state.c_insert_start_secs, state.c_insert_end_secs), box, unused);
    Rect area;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, area);
    box.left = std::max(box.left, area.left);
    box.right = std::min(box.right, area.right);
    if (box.right > box.left && box.bottom > box.top) {
        const RGBColor black{0, 0, 0};
        QDX_RGBForeColor(black, context, 0.8);
        CG_FrameRect(box, context, state.c_pass_flip_height);
        RGBColor fill;
        Get_RGB_Lighter_Colour_by_fraction(0.5, state.insertion_colour, fill);
        QDX_RGBForeColor(fill, context, 0.8);
        Rect inner{static_cast<SInt16>(box.top + 1), static_cast<SInt16>(box.left + 1),
                   static_cast<SInt16>(box.bottom - 1), static_cast<SInt16>(box.right - 1)};
        QDX_PaintRect(inner, context, state.c_pass_flip_height);
    }
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Move_INSTANCEs_Blended_if_necessary(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    const SInt32 rows = timeline.Number_Code_Rows();
    if (rows == 0 || !state.c_moving_instances)
        return;
    Rect area;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, area);
    state.c_move_draw_offset = state.c_move_current_y - state.c_move_start_y - state.c_vert_scroll_offset;
    Rect dragged;
    timeline.Get_Instance_rect(state.c_moved_row, state.c_moved_instance, dragged);
    if (dragged.top + state.c_move_draw_offset <= area.top)
        state.c_move_draw_offset = area.top + 1 - dragged.top;
    if (dragged.bottom + state.c_move_draw_offset >= area.bottom)
        state.c_move_draw_offset = area.bottom - 1 - dragged.bottom;
    const SInt32 lastRowBottom = area.top + rows * state.row_height + state.c_vert_scroll_offset;
    if (dragged.bottom + state.c_move_draw_offset > lastRowBottom - 2)
        state.c_move_draw_offset = lastRowBottom - 2 - dragged.bottom;

    Draw_An_Instance(timeline, state.c_moved_row, state.c_moved_instance, 0);
    const SInt32 count = timeline.Get_Number_Of_Instances_In_row_Abs(state.c_moved_row);
    for (SInt32 i = 1; i <= count; ++i)
        if (i != state.c_moved_instance && timeline.Get_Instance_Selection(state.c_moved_row, i) == 1)
            Draw_An_Instance(timeline, state.c_moved_row, i, 0);
    state.c_move_draw_offset = 0;

    SInt32 target = 0;
    SInt32 part = 0;
    SInt32 below = 0;
    Get_Row_Point_Is_In(timeline, Point{state.c_move_current_y, static_cast<SInt16>(area.left)}, target, part, below);
    if (below)
        target = rows;
    state.c_move_target_row = std::max(target, 1);
}

void Draw_Darker_Area_Below_Rows(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    Rect area;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, area);
    const SInt32 lastRowBottom = area.top + timeline.Number_Code_Rows() * state.row_height + state.c_vert_scroll_offset;
    if (lastRowBottom >= area.bottom)
        return;
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    RGBColor darker;
    Get_RGB_Darker_Colour_by_fraction(0.85, state.background_colour, darker);
    QDX_RGBForeColor(darker, context);
    const Rect below{static_cast<SInt16>(std::max<SInt32>(lastRowBottom, area.top)), 0, area.bottom, area.right};
    QDX_PaintRect(below, context, state.c_pass_flip_height);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}
