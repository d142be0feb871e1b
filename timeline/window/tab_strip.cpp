// The tab strip under the time bar: its tick box, its red instance-range and black loop markers,
// their drags and tab steps, and the loop that holds the playing movie between the black markers.
#include "timeline/window/all_timelines.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/tab_strip.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/window_mouse.h"

#include "core/drawing_host.h"
#include "core/input_state.h"
#include "core/window_types.h"
#include "movie/movie_handles.h"
#include "movie/movie_info.h"
#include "platform/media/movie.h"
#include "timeline/window/time_line_window.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kDeletedTime = 36'000'000;
constexpr SInt32 kHitPasses = 11;
constexpr double kNudgeSeconds = 0.5;
constexpr double kSmallestInterestingStep = 0.03;

RGBColor grey(SInt32 level)
{
    const auto v = static_cast<unsigned short>(std::clamp(level, 0, 65535));
    return {v, v, v};
}

void sortPair(double& a, double& b)
{
    if (a > b)
        std::swap(a, b);
}

void sortMarkers(Time_Line__& t)
{
    double instanceA = t.c_instance_marker_a_secs();
    double instanceB = t.c_instance_marker_b_secs();
    double loopA = t.c_loop_marker_a_secs();
    double loopB = t.c_loop_marker_b_secs();
    sortPair(instanceA, instanceB);
    sortPair(loopA, loopB);
    t.set_c_instance_marker_a_secs(instanceA);
    t.set_c_instance_marker_b_secs(instanceB);
    t.set_c_loop_marker_a_secs(loopA);
    t.set_c_loop_marker_b_secs(loopB);
}

double movieSeconds(Movie movie)
{
    const TimeScale scale = movie ? GetMovieTimeScale(movie) : 0;
    return scale > 0 ? static_cast<double>(GetMovieDuration(movie)) / scale : 0;
}

bool playing(Movie movie)
{
    return movie && GetMovieRate(movie) != 0;
}

// Move both red (instance range) or both black (loop) markers by d.
void shiftRed(Time_Line__& timeline, double d)
{
    timeline.set_c_instance_marker_a_secs(timeline.c_instance_marker_a_secs() + d);
    timeline.set_c_instance_marker_b_secs(timeline.c_instance_marker_b_secs() + d);
}

void shiftBlack(Time_Line__& timeline, double d)
{
    timeline.set_c_loop_marker_a_secs(timeline.c_loop_marker_a_secs() + d);
    timeline.set_c_loop_marker_b_secs(timeline.c_loop_marker_b_secs() + d);
}

void line(CGContextRef context, CGFloat H, SInt32 h1, SInt32 v1, SInt32 h2, SInt32 v2)
{
    QDX_MoveTo(static_cast<SInt16>(h1), static_cast<SInt16>(v1), context, H);
    QDX_LineTo(static_cast<SInt16>(h2), static_cast<SInt16>(v2), context, H);
    QDX_Stroke(context);
}

// A marker triangle at x: pointing down from the strip's top, or up standing on its bottom - 3.
void drawMarker(CGContextRef context, CGFloat H, const Rect& strip, SInt32 x, bool down)
{
    const SInt32 m = (strip.bottom - strip.top) / 2;
    for (SInt32 k = 0; k <= m - 2; ++k) {
        const SInt32 y = down ? strip.top + 1 + k : strip.bottom - 3 - k;
        line(context, H, x - m + 2 + k, y, x + m - 2 - k, y);
    }
}

// x of a time on the strip, held within the drawable range.
SInt32 markerX(const Time_Line__& t, double time)
{
    double fraction = 0;
    return static_cast<SInt32>(std::clamp(Get_Timeline_Cursor_X_Position_given_Time(t, time, fraction), -30000.0,
                                          30000.0));
}

void drawMarkerPair(Time_Line__& t, double a, double b, const RGBColor& colour, bool down)
{
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(t, made_context);
    if (!context)
        return;
    Rect strip;
    TAB_STRIP___Get_Rect(t, strip);
    if (strip.bottom - strip.top > 3) {
        QDX_RGBForeColor(colour, context);
        for (double time : {a, b})
            drawMarker(context, t.window_state().c_pass_flip_height, strip, markerX(t, time), down);
    }
    NSWINDOW__zero_and_unlock_nsCurrentContext(t, made_context);
}

}  // namespace

// ---- Geometry ----

SInt32 TAB_STRIP___Get_Rect(const Time_Line__& timeline, Rect& r)
{
    r = {0, 0, 0, 0};
    if (timeline.window_state().c_tab_strip_height == 0)
        return 0;
    Rect bar;
    Get_Time_Bar_Rect(timeline, bar);
    const SInt32 top = bar.bottom + 1;
    r = {static_cast<SInt16>(top), 0, static_cast<SInt16>(top + timeline.window_state().c_tab_strip_height), bar.right};
    return 0;
}

SInt32 TAB_STRIP___Get_Tick_Box_Rect(const Time_Line__& timeline, Rect& r)
{
    TAB_STRIP___Get_Rect(timeline, r);
    r = {static_cast<SInt16>(r.top + 2), static_cast<SInt16>(r.left + 2), static_cast<SInt16>(r.bottom - 2),
         static_cast<SInt16>(r.right - 2)};
    if (const SInt32 height = r.bottom - r.top; height > 10) {
        const auto inset = static_cast<SInt16>((height - 10) / 2);
        r = {static_cast<SInt16>(r.top + inset), static_cast<SInt16>(r.left + inset),
             static_cast<SInt16>(r.bottom - inset), static_cast<SInt16>(r.right - inset)};
    }
    const SInt16 top = r.top;
    r.top = static_cast<SInt16>(top - 1);
    r.left = 10;
    r.right = static_cast<SInt16>(12 + r.bottom - top);
    return 0;
}

// ---- Drawing ----

void TAB_STRIP___Draw(Time_Line__& timeline)
{
    Rect strip;
    TAB_STRIP___Get_Rect(timeline, strip);
    if (strip.bottom == strip.top)
        return;
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    const CGFloat H = timeline.window_state().c_pass_flip_height;
    const SInt16 W = static_cast<SInt16>(row_name_column_width(timeline));
    const RGBColor background = grey(55000);
    QDX_RGBForeColor(background, context);
    QDX_PaintRect(Rect{strip.top, strip.left, strip.bottom, W}, context, H);
    // The line between the time bar and the strip over the time area.
    QDX_PaintRect(Rect{static_cast<SInt16>(strip.top - 1), static_cast<SInt16>(W + 1), strip.top, strip.right},
                  context, H);
    TAB_STRIP___Draw_Tick_Box(timeline);
    QDX_RGBForeColor(background, context);
    QDX_PaintRect(Rect{strip.top, W, strip.bottom, strip.right}, context, H);
    CGContextSaveGState(context);
    QDX_ClipRect(Rect{strip.top, static_cast<SInt16>(W + 1), strip.bottom, strip.right}, context, H);
    TAB_STRIP___Draw_Red_End_Instance_Markers__CG(timeline);
    TAB_STRIP___Draw_Black_LOOP_Markers(timeline);
    CGContextRestoreGState(context);
    CGContextSaveGState(context);
    QDX_ClipRect(strip, context, H);
    QDX_RGBForeColor(RGBColor{0, 0, 0}, context);
    line(context, H, 0, strip.bottom - 1, strip.right - 1, strip.bottom - 1);
    line(context, H, W, strip.top, W, strip.bottom - 1);
    CGContextRestoreGState(context);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

SInt32 TAB_STRIP___Draw_Tick_Box(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return 0;
    const CGFloat H = state.c_pass_flip_height;
    Rect box;
    TAB_STRIP___Get_Tick_Box_Rect(timeline, box);
    const RGBColor frame = grey(10000);
    QDX_RGBForeColor(frame, context);
    QDX_PaintRect(box, context, H);   // the frame: the fill below leaves its outer pixels
    const Rect inside{static_cast<SInt16>(box.top + 1), static_cast<SInt16>(box.left + 1),
                      static_cast<SInt16>(box.bottom - 1), static_cast<SInt16>(box.right - 1)};
    QDX_RGBForeColor(state.c_tab_strip_markers_on ? RGBColor{36700, 55050, 64880} : grey(50000), context);
    QDX_PaintRect(inside, context, H);
    if (state.c_tab_strip_markers_on) {
        const CGFloat width = box.right - box.left;
        CGContextSetRGBStrokeColor(context, 10000 / 65535.0, 10000 / 65535.0, 10000 / 65535.0, 1);
        CGContextSetLineWidth(context, 2);
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, box.left, H - (box.top + box.bottom) / 2.0);
        CGContextAddLineToPoint(context, box.left + width / 3, H - (box.bottom - 1));
        CGContextAddLineToPoint(context, box.right, H - box.top);
        CGContextStrokePath(context);
    }
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
    return 0;
}

SInt32 TAB_STRIP___Draw_Red_End_Instance_Markers__CG(Time_Line__& timeline)
{
    const auto& state = timeline.window_state();
    const RGBColor colour = state.c_tab_strip_markers_on ? RGBColor{65535, 0, 0} : grey(state.c_tab_marker_shade - 25000);
    drawMarkerPair(timeline, timeline.c_instance_marker_a_secs(), timeline.c_instance_marker_b_secs(), colour, true);
    return 0;
}

SInt32 TAB_STRIP___Draw_Black_LOOP_Markers(Time_Line__& timeline)
{
    const auto& state = timeline.window_state();
    const RGBColor colour = state.c_tab_strip_markers_on ? RGBColor{0, 0, 0} : grey(state.c_tab_marker_shade - 8000);
    drawMarkerPair(timeline, timeline.c_loop_marker_a_secs(), timeline.c_loop_marker_b_secs(), colour, false);
    return 0;
}

// ---- Clicks ----

SInt32 TAB_STRIP___Handle_click_in(Time_Line__& timeline, Point where)
{
    if (!TAB_STRIP___Handle_click_in___Tick_Box(timeline, where))
        TAB_STRIP___Handle_click_in___MARKERS(timeline, where);
    return 0;
}

SInt32 TAB_STRIP___Handle_click_in___Tick_Box(Time_Line__& timeline, Point where)
{
    auto& state = timeline.window_state();
    Rect box;
    TAB_STRIP___Get_Tick_Box_Rect(timeline, box);
    if (!PtInRect__64(where, box))
        return 0;
    state.c_tab_strip_markers_on = !state.c_tab_strip_markers_on;
    if (state.c_tab_strip_markers_on)
        TAB_STRIP___Check_and_Reset_Marker_Ranges(timeline);
    TAB_STRIP___Draw(timeline);
    return 1;
}

SInt32 TAB_STRIP___Get_Strip_OBJECT_clicked_in(Time_Line__& timeline, Point where, SInt32& kind, SInt32& end)
{
    kind = 0;
    end = 0;
    Rect strip;
    TAB_STRIP___Get_Rect(timeline, strip);
    const SInt32 f = timeline.window_state().c_tab_strip_height / 8;
    const SInt32 redY = strip.top + f;
    const SInt32 blackY = strip.bottom - f;
    struct Marker {
        double time;
        SInt32 y, kind, end;
    };
    const Marker markers[] = {{timeline.c_loop_marker_a_secs(), blackY, 2, 1},
                              {timeline.c_loop_marker_b_secs(), blackY, 2, 2},
                              {timeline.c_instance_marker_a_secs(), redY, 1, 1},
                              {timeline.c_instance_marker_b_secs(), redY, 1, 2}};
    for (SInt32 grow = 1; grow <= kHitPasses; ++grow) {
        for (const Marker& m : markers) {
            const SInt32 x = markerX(timeline, m.time);
            const Rect box{static_cast<SInt16>(m.y - 1 - grow), static_cast<SInt16>(x - 1 - grow),
                           static_cast<SInt16>(m.y + 1 + grow), static_cast<SInt16>(x + 1 + grow)};
            if (PtInRect__64(where, box)) {
                kind = m.kind;
                end = m.end;
                return 0;
            }
        }
    }
    return 0;
}

namespace {

void announceMarkersDragged(const Time_Line__& timeline)
{
    NSWindow* window = NSWindow::fromWindowRef(timeline.window_ref());
    if (!NSWindow::isLive(window))
        return;
    TimelineChange change;
    change.window = window;
    change.timeline = timeline.window_unique_number();
    change.kinds = kTimelineChangeMarkersDragged;
    postTimelineChange(change);
}

}  // namespace

SInt32 TAB_STRIP___Handle_click_in___MARKERS(Time_Line__& timeline, Point where)
{
    sortMarkers(timeline);
    SInt32 kind = 0;
    SInt32 end = 0;
    TAB_STRIP___Get_Strip_OBJECT_clicked_in(timeline, where, kind, end);
    if (kind == 0)
        return 0;
    const bool selecting = Right_click_or_Control_click();
    Point last{-32768, -32768};
    do {
        const Point now = timelineWindowMouse(timeline.window_ref());
        Movie movie = timeline.Get_Source_QuickTime_Movie();
        if (movie)
            MoviesTask(movie, 0);
        if (now.h != last.h || now.v != last.v) {
            last = now;
            announceMarkersDragged(timeline);
            const double t = Get_Time_on_TimeBar_for_Point(timeline, now);
            if (kind == 1) {
                if (end == 1)
                    timeline.set_c_instance_marker_a_secs(t);
                else
                    timeline.set_c_instance_marker_b_secs(t);
                TAB_STRIP___Limit_Black_markers_to_inside_Red_Markers(timeline, 0);
                if (movie && !playing(movie)) {
                    Set_Current_Movie_Time_To_Seconds(timeline, t, movie);
                    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
                }
                if (selecting)
                    TAB_STRIP__Select_All_Instances_inside_RED_Markers(timeline);
            } else {
                if (end == 1)
                    timeline.set_c_loop_marker_a_secs(t);
                else
                    timeline.set_c_loop_marker_b_secs(t);
                const double low = timeline.c_instance_marker_a_secs();
                const double high = std::max(low, timeline.c_instance_marker_b_secs());
                double a = std::clamp(timeline.c_loop_marker_a_secs(), low, high);
                double b = std::clamp(timeline.c_loop_marker_b_secs(), low, high);
                if (a > b) {
                    std::swap(a, b);
                    end = 3 - end;
                }
                timeline.set_c_loop_marker_a_secs(a);
                timeline.set_c_loop_marker_b_secs(b);
            }
            TAB_STRIP___Draw(timeline);
        }
        TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 0);
    } while (Button_OSX() && IsValidWindowPtr(timeline.window_ref()) && !timeline.is_closing());
    sortMarkers(timeline);
    if (kind == 1) {
        timeline.set_c_loop_marker_a_secs(std::max(timeline.c_loop_marker_a_secs(), timeline.c_instance_marker_a_secs()));
        timeline.set_c_loop_marker_b_secs(std::min(timeline.c_loop_marker_b_secs(), timeline.c_instance_marker_b_secs()));
    } else {
        timeline.set_c_instance_marker_a_secs(std::min(timeline.c_instance_marker_a_secs(), timeline.c_loop_marker_a_secs()));
        timeline.set_c_instance_marker_b_secs(std::max(timeline.c_instance_marker_b_secs(), timeline.c_loop_marker_b_secs()));
    }
    TAB_STRIP___Draw(timeline);
    announceMarkersDragged(timeline);
    return kind;
}

// ---- Ranges ----

SInt32 TAB_STRIP___Limit_Black_markers_to_inside_Red_Markers(Time_Line__& timeline, SInt32 clamp_only)
{
    const double R1 = timeline.c_instance_marker_a_secs();
    const double R2 = timeline.c_instance_marker_b_secs();
    double B1 = timeline.c_loop_marker_a_secs();
    double B2 = timeline.c_loop_marker_b_secs();
    if (!clamp_only) {
        const double C = std::fabs(B2 - B1);
        if (B1 > R2) {
            B1 = R2;
            B2 = R2 + C;
        }
        if (B2 > R2) {
            B2 = R2;
            B1 = R2 - C;
        }
        if (R1 > B1) {
            B1 = R1;
            B2 = R1 + C;
        }
        if (R1 > B2) {
            B2 = R1;
            B1 = R1 - C;
        }
    }
    timeline.set_c_loop_marker_a_secs(std::max(std::min(B1, R2), R1));
    timeline.set_c_loop_marker_b_secs(std::max(std::min(B2, R2), R1));
    return 0;
}

SInt32 TAB_STRIP___Check_and_Reset_Marker_Ranges(Time_Line__& timeline)
{
    Movie movie = timeline.Get_Source_QuickTime_Movie();
    if (!movie)
        return 0;
    sortMarkers(timeline);
    const double D = movieSeconds(movie);
    timeline.set_c_instance_marker_a_secs(std::clamp(timeline.c_instance_marker_a_secs(), 0.0, D));
    timeline.set_c_instance_marker_b_secs(std::clamp(timeline.c_instance_marker_b_secs(), 0.0, D));
    timeline.set_c_loop_marker_a_secs(std::clamp(timeline.c_loop_marker_a_secs(), 0.0, D));
    timeline.set_c_loop_marker_b_secs(std::clamp(timeline.c_loop_marker_b_secs(), 0.0, D));
    timeline.set_c_instance_marker_a_secs(std::min(timeline.c_instance_marker_a_secs(), timeline.c_loop_marker_a_secs()));
    timeline.set_c_instance_marker_b_secs(std::max(timeline.c_instance_marker_b_secs(), timeline.c_loop_marker_b_secs()));
    TAB_STRIP___Set_Zoom_View_to_Show_RED_Markers(timeline);
    return 0;
}

SInt32 TAB_STRIP___Set_Zoom_View_to_Show_RED_Markers(Time_Line__& timeline)
{
    if (timeline.window_state().c_tab_strip_height == 0)
        return 0;
    const double R1 = timeline.c_instance_marker_a_secs();
    const double R2 = timeline.c_instance_marker_b_secs();
    double S = 0, P = 0, E = 0;
    timeline.Get_Movie_Times(S, P, E);
    double start = S, end = E;
    if (start > R1) {
        end -= start - R1;
        start = R1;
    }
    if (end < R2) {
        start += R2 - end;
        end = R2;
    }
    start = std::min(start, R1);
    end = std::max(end, R2);
    if (start == S && end == E)
        return 0;
    timeline.Set_Movie_Times(start, P, end, 0);
    Update_window(timeline);
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 0);
    return 0;
}

SInt32 TAB_STRIP__Get_RED_or_BLACK_marker_limits_constrained_by_Active_movie_times(Time_Line__& timeline, double& lower,
                                                                                   double& upper)
{
    double S = 0, P = 0, E = 0;
    timeline.Get_Movie_Times(S, P, E);
    Tab_Strip_Loop_Limits(timeline, S, E, lower, upper);
    return 0;
}

void Tab_Strip_Loop_Limits(const Time_Line__& timeline, double start, double end, double& lower, double& upper)
{
    const bool red = Escape_Key();
    lower = red ? timeline.c_instance_marker_a_secs() : timeline.c_loop_marker_a_secs();
    upper = red ? timeline.c_instance_marker_b_secs() : timeline.c_loop_marker_b_secs();
    sortPair(lower, upper);
    lower = std::max(lower, start);
    upper = std::min(upper, end);
}

bool Tab_Strip_Loop_Holds_Play_Head(const Time_Line__& timeline)
{
    return timeline.window_state().c_tab_strip_height != 0 && timeline.window_state().c_tab_strip_markers_on &&
           playing(timeline.Get_Source_QuickTime_Movie());
}

SInt32 TAB_STRIP___LOOP_Movie_back_if_markers_passed(Time_Line__& timeline, SInt32 force)
{
    Stop_Attached_Movie_if_end_of_selected_instance_for_POST_CODE_LABELING_is_passed(timeline);
    Movie movie = timeline.Get_Source_QuickTime_Movie();
    if (timeline.window_state().c_tab_strip_height == 0 || !timeline.window_state().c_tab_strip_markers_on || !movie)
        return 0;
    const bool moving = playing(movie);
    if (!moving && !force)
        return 0;
    double S = 0, P = 0, E = 0;
    timeline.Get_Movie_Times(S, P, E);
    double lower = 0, upper = 0;
    Tab_Strip_Loop_Limits(timeline, S, E, lower, upper);
    if (lower <= P && P <= upper)
        return 0;
    const double target = P < lower || moving ? lower : upper;
    const TimeScale scale = GetMovieTimeScale(movie);
    const double units = std::clamp(std::trunc(target * scale), 0.0, static_cast<double>(GetMovieDuration(movie)));
    SetMovieTimeValue(movie, static_cast<TimeValue>(units));
    return 0;
}

SInt32 TAB_STRIP__Select_All_Instances_inside_RED_Markers(Time_Line__& timeline)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, n);
            if (!record || record->start_time >= kDeletedTime || record->end_time >= kDeletedTime)
                continue;
            const bool inside = record->start_time >= timeline.c_instance_marker_a_secs() && record->end_time <= timeline.c_instance_marker_b_secs();
            if ((record->selected != 0) != inside)
                timeline.Set_Instance_Selection(row, n, inside ? 1 : 0);
        }
    }
    Draw_Visible_Code_Rows_and_Categories(timeline);
    return 0;
}

// ---- Tab steps ----

SInt32 TAB_STRIP___Do_Tab_RED_Markers(Time_Line__& timeline, SInt32 direction)
{
    sortMarkers(timeline);
    double step = timeline.c_instance_marker_b_secs() - timeline.c_instance_marker_a_secs();
    if (Option_Key())
        step /= 10;
    shiftRed(timeline, direction < 0 ? -step : step);
    if (timeline.c_instance_marker_a_secs() < 0)
        shiftRed(timeline, -timeline.c_instance_marker_a_secs());
    const double D = movieSeconds(timeline.Get_Source_QuickTime_Movie());
    if (timeline.c_instance_marker_b_secs() > D)
        shiftRed(timeline, D - timeline.c_instance_marker_b_secs());
    TAB_STRIP___Limit_Black_markers_to_inside_Red_Markers(timeline, 0);
    TAB_STRIP___Set_Zoom_View_to_Show_RED_Markers(timeline);
    TAB_STRIP___Draw(timeline);
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 0);
    return 0;
}

SInt32 TAB_STRIP___Do_Tab_RED_Markers__using_Default_LOOP_Time(Time_Line__& timeline, double length)
{
    sortMarkers(timeline);
    timeline.set_c_instance_marker_a_secs(timeline.c_instance_marker_b_secs());
    timeline.set_c_instance_marker_b_secs(timeline.c_instance_marker_b_secs() + (length));
    if (timeline.c_instance_marker_a_secs() < 0)
        shiftRed(timeline, -timeline.c_instance_marker_a_secs());
    const double D = movieSeconds(timeline.Get_Source_QuickTime_Movie());
    if (timeline.c_instance_marker_b_secs() > D)
        shiftRed(timeline, D - timeline.c_instance_marker_b_secs());
    timeline.set_c_loop_marker_a_secs(timeline.c_instance_marker_a_secs());
    timeline.set_c_loop_marker_b_secs(timeline.c_instance_marker_b_secs());
    TAB_STRIP___Set_Zoom_View_to_Show_RED_Markers(timeline);
    TAB_STRIP___Draw(timeline);
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 1);
    return 0;
}

SInt32 TAB_STRIP___Do_Tab__NUDGE__RED_Markers(Time_Line__& timeline, SInt32 direction)
{
    Movie movie = timeline.Get_Source_QuickTime_Movie();
    if (!movie)
        return 0;
    sortMarkers(timeline);
    const bool moveStart = Control_Key();
    double moved = moveStart ? timeline.c_instance_marker_a_secs() : timeline.c_instance_marker_b_secs();
    const bool forward = direction >= 0;
    double d = forward ? kNudgeSeconds : -kNudgeSeconds;
    if (Option_Key()) {
        const TimeScale scale = GetMovieTimeScale(movie);
        const double from = forward ? moved : moved - kSmallestInterestingStep;
        TimeValue next = -1;
        GetMovieNextInterestingTime(movie, nextTimeStep, 0, nullptr, static_cast<TimeValue>(from * scale),
                                    forward ? 0x10000 : -0x10000, &next, nullptr);
        const double found = next >= 0 && scale > 0 ? static_cast<double>(next) / scale : from;
        d = forward ? std::max(found - moved, kSmallestInterestingStep) : std::min(found - from,
                                                                                   -kSmallestInterestingStep);
    }
    moved += d;
    if (moveStart)
        timeline.set_c_instance_marker_a_secs(moved);
    else
        timeline.set_c_instance_marker_b_secs(moved);
    shiftBlack(timeline, d);
    if (timeline.c_instance_marker_a_secs() < 0) {
        shiftBlack(timeline, -timeline.c_instance_marker_a_secs());
        timeline.set_c_instance_marker_a_secs(0);
    }
    const double D = movieSeconds(movie);
    if (timeline.c_instance_marker_b_secs() > D) {
        shiftBlack(timeline, D - timeline.c_instance_marker_b_secs());
        timeline.set_c_instance_marker_b_secs(D);
    }
    TAB_STRIP___Limit_Black_markers_to_inside_Red_Markers(timeline, 0);
    TAB_STRIP___Set_Zoom_View_to_Show_RED_Markers(timeline);
    TAB_STRIP___Draw(timeline);
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 0);
    if (!playing(movie))
        SetMovieTime_Seconds(movie, moved);
    return 0;
}

namespace {

// Steps the loop of the timeline by 0.8 of its length; a loop passing the instance range's end is
// pushed back, or widens the range when widen is set.
void stepLoop(Time_Line__& t, SInt32 direction, bool widen)
{
    sortMarkers(t);
    double step = 0.8 * (t.c_loop_marker_b_secs() - t.c_loop_marker_a_secs());
    if (Option_Key())
        step /= 10;
    const bool backward = Shift_Key() || direction < 0;
    shiftBlack(t, backward ? -step : step);
    if (t.c_loop_marker_b_secs() > t.c_instance_marker_b_secs()) {
        if (widen)
            t.set_c_instance_marker_b_secs(t.c_loop_marker_b_secs());
        else
            shiftBlack(t, t.c_instance_marker_b_secs() - t.c_loop_marker_b_secs());
    }
    if (t.c_instance_marker_a_secs() > t.c_loop_marker_a_secs())
        shiftBlack(t, t.c_instance_marker_a_secs() - t.c_loop_marker_a_secs());
    sortMarkers(t);
    if (Control_Key()) {
        if (backward)
            t.set_c_instance_marker_b_secs(t.c_loop_marker_b_secs());
        else
            t.set_c_instance_marker_a_secs(t.c_loop_marker_a_secs());
    }
    TAB_STRIP___Draw(t);
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(t, 0);
}

}  // namespace

SInt32 TAB_STRIP___Do_Tab_BLACK_markers(Time_Line__& timeline, SInt32 direction)
{
    stepLoop(timeline, direction, false);
    return 0;
}

SInt32 TAB_STRIP___Do_Tab_BLACK_markers__and_expand_RED_MARKERS(Time_Line__& timeline, SInt32 direction)
{
    stepLoop(timeline, direction, true);
    return 0;
}

SInt32 TAB_STRIP___Set_Tick_state_and_draw_strip_if_necessary(Time_Line__& timeline, SInt32 state)
{
    if (timeline.window_state().c_tab_strip_markers_on == state)
        return 0;
    timeline.window_state().c_tab_strip_markers_on = state;
    TAB_STRIP___Draw(timeline);
    return 0;
}

SInt32 TAB_STRIP___Set_Tick_state_and_draw_strip_if_necessary_for_ALL_Timelines(SInt32 state)
{
    For_Each_Timeline([state](Time_Line__& timeline) { TAB_STRIP___Set_Tick_state_and_draw_strip_if_necessary(timeline, state); });
    return 0;
}

// ---- The single instance playing, and movie times ----

SInt32 Stop_Attached_Movie_if_end_of_selected_instance_for_POST_CODE_LABELING_is_passed(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    static bool guard = false;
    Movie movie = state.c_instance_play_stop_secs != 0 ? timeline.Get_Source_QuickTime_Movie() : nullptr;
    if (guard || !playing(movie))
        return 0;
    guard = true;
    const TimeScale scale = GetMovieTimeScale(movie);
    const double t = scale > 0 ? static_cast<double>(GetMovieTime(movie, nullptr)) / scale : 0;
    if (t >= state.c_instance_play_stop_secs - 0.0001) {
        SInt32 row = 0, instance = 0;
        timeline.INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
        if (const instance_STRUCT* record = instance ? timeline.Get_instance_struct_Handle(row, instance) : nullptr)
            MOVIE__SetMovieTimeValue_Seconds(nullptr, movie, record->start_time);
    } else if (t < state.c_instance_play_start_secs) {
        MOVIE__SetMovieTimeValue_Seconds(nullptr, movie, state.c_instance_play_start_secs);
    }
    guard = false;
    return 0;
}

void Clear_Label_Mode_Stop_Time(Time_Line__& timeline)
{
    timeline.window_state().c_instance_play_stop_secs = 0;
}

void Set_Current_Movie_Time_To_Seconds(Time_Line__& timeline, double seconds, Movie movie)
{
    Movie own = timeline.Get_Source_QuickTime_Movie();
    if (!own || !movie)
        return;
    if (Tab_Strip_Loop_Holds_Play_Head(timeline)) {
        double lower = 0, upper = 0;
        TAB_STRIP__Get_RED_or_BLACK_marker_limits_constrained_by_Active_movie_times(timeline, lower, upper);
        seconds = std::clamp(seconds, lower, std::max(lower, upper));
    }
    SetMovieTime_Seconds(own, seconds);
}
