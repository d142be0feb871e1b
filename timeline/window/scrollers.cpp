// The zoom slider and the two scroll bars of a timeline window: where they lie, what they show for
// the view, how presses and the wheel on them change the view or the rows' offset.
#include "timeline/window/scrollers.h"

#include "model/timeline/time_line.h"
#include "timeline/window/play_head.h"
#include "timeline/window/time_bar_zoom.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/window_mouse.h"

#include "core/console.h"
#include "core/drawing_host.h"
#include "platform/toolbox/events.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "platform/appkit/views/view.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr SInt32 kButtonWidth = 30;
constexpr SInt32 kSliderWidth = 160;
constexpr SInt32 kThumbWidth = 15;
constexpr SInt32 kBarThickness = 15;
constexpr double kSmallestKnob = 16;

CGRect scrollerCGRect(const Rect& r, CGFloat H)
{
    return CGRectMake(r.left, H - r.bottom, r.right - r.left, r.bottom - r.top);
}

// The host window of a timeline that has its scrollers; null otherwise.
NSWindow_Carbon_replacement_YL* scrollingHost(const Time_Line__& timeline)
{
    NSWindow_Carbon_replacement_YL* host = timeline.is_closing() ? nullptr : NSWindow_Carbon_replacement_YL::of(timeline.window_ref());
    return host && host->c_horizontal_scroller() && host->c_vertical_scroller() ? host : nullptr;
}

// A port rectangle as a frame in the content view (y up from its bottom).
NSRect contentFrame(const Rect& r, CGFloat H)
{
    return NSMakeRect(r.left, H - r.bottom, r.right - r.left, r.bottom - r.top);
}

// The scrollers lie where the bars are drawn without them, with their knobs and values.
void placeScrollers(Time_Line__& timeline, NSWindow_Carbon_replacement_YL& host)
{
    Set_Zoom_Control_and_buttons_width(timeline);
    Rect vertical, horizontal;
    Get_Vertical_Horizontal_scroll_bar_Rects(timeline, vertical, horizontal);
    Rect port{};
    GetWindowPortBounds(timeline.window_ref(), &port);
    const CGFloat H = port.bottom - port.top;
    host.c_horizontal_scroller()->setFrame(contentFrame(horizontal, H));
    host.c_vertical_scroller()->setFrame(contentFrame(vertical, H));
    NSScroller__Set_Horizontal_Scroll_Bar_Values(timeline);
    Update_Vertical_ScrollBar(timeline);
}

// The knob's first pixel and length along a track of the given length.
std::pair<double, double> scrollerKnobSpan(double track, double proportion, double value)
{
    const double length = std::min(track, std::max(kSmallestKnob, track * proportion));
    return {(track - length) * value, length};
}

// The view's width at a slider value: even on a log scale from the shortest view to the whole
// timeline.
double zoomSliderSpan(Time_Line__& timeline, double value)
{
    const double shortest = timeline.window_state().minimum_view_span;
    const double longest = std::max(timeline.Get_Source_Movie_or_Fake_Duration_secs(), shortest);
    return shortest * std::pow(longest / shortest, value);
}

}  // namespace

// ---- Zoom control ----

SInt32 Set_Zoom_Control_and_buttons_width(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    if (state.c_horizontal_scroll_bar_left > 1)
        return state.c_horizontal_scroll_bar_left;
    state.c_horizontal_scroll_bar_left = kButtonWidth + kSliderWidth + kButtonWidth;
    return state.c_horizontal_scroll_bar_left;
}

SInt32 Set_Zoom_Control_Rect(Time_Line__& timeline)
{
    Rect port{};
    GetWindowPortBounds(timeline.window_ref(), &port);
    const SInt32 B = port.bottom - port.top;
    const SInt32 p = kButtonWidth + 2;
    const SInt32 m = kButtonWidth + 2;
    auto& state = timeline.window_state();
    state.c_zoom_control_rect = {static_cast<SInt16>(B - 14), 0, static_cast<SInt16>(B),
                                 static_cast<SInt16>(p + kSliderWidth + m)};
    state.c_zoom_slider_rect = {static_cast<SInt16>(B - 15), static_cast<SInt16>(p - 2), static_cast<SInt16>(B + 1),
                                static_cast<SInt16>(p + kSliderWidth - 2)};
    return 1;
}

double Get_0_1_ZOOM_control_value_bottom(Time_Line__& timeline)
{
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    const double shortest = timeline.window_state().minimum_view_span;
    const double longest = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    if (!(shortest > 0) || !(longest > shortest))
        return 1.0;
    const double span = std::max(end - start, shortest);
    return std::clamp(std::log(span / shortest) / std::log(longest / shortest), 0.0, 1.0);
}

SInt32 Zoom_Slider_Thumb_Left(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    const SInt32 width = state.c_zoom_slider_rect.right - state.c_zoom_slider_rect.left;
    return state.c_zoom_slider_rect.left + static_cast<SInt32>((width - 23) * Get_0_1_ZOOM_control_value_bottom(timeline)) + 4;
}

void Draw_Sliding_Part_Zoom_Control(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    const CGFloat H = state.c_pass_flip_height;
    Set_Zoom_Control_Rect(timeline);
    const bool hasMovie = timeline.Get_Source_Movie_Class() != nullptr;
    const double alpha = hasMovie ? 1 : 0.5;
    CGContextSetRGBFillColor(context, 0.85, 0.85, 0.85, 1);
    CGContextFillRect(context, scrollerCGRect(state.c_zoom_control_rect, H));
    const Rect& s = state.c_zoom_slider_rect;
    const double mid = (s.top + s.bottom) / 2.0;
    CGContextSetRGBFillColor(context, 0.45, 0.45, 0.45, alpha);
    CGContextFillRect(context, CGRectMake(s.left + 4, H - (mid + 1.5), s.right - s.left - 8, 3));
    if (hasMovie) {
        const SInt32 left = Zoom_Slider_Thumb_Left(timeline);
        CGContextSetRGBFillColor(context, 0.25, 0.25, 0.3, 1);
        CGContextFillRect(context, CGRectMake(left, H - (s.bottom - 3), kThumbWidth, s.bottom - s.top - 5));
    }
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Track_Zoom_Control_from_click(Time_Line__& timeline, Point where)
{
    auto& state = timeline.window_state();
    const double track = state.c_zoom_slider_rect.right - state.c_zoom_slider_rect.left - 23;
    if (!(track > 0))
        return;
    // The view follows the mouse: a pixel changes its width by the same ratio at every zoom, and
    // it changes only when the mouse has moved by half a pixel or more.
    double shown = Get_0_1_ZOOM_control_value_bottom(timeline);
    for (Point at = where;; at = timelineWindowMouse(timeline.window_ref())) {
        const double target = std::clamp((at.h - state.c_zoom_slider_rect.left - 10) / track, 0.0, 1.0);
        if (std::fabs(target - shown) >= 0.5 / track) {
            shown = target;
            double start = 0, play = 0, end = 0;
            timeline.Get_Movie_Times(start, play, end);
            const double ratio = zoomSliderSpan(timeline, target) / (end - start);
            if (ratio > 0 && std::isfinite(ratio))
                Zoom_Time_Bar(timeline, ratio < 1 ? 1 : 0, ratio < 1 ? 1 / ratio : ratio, 0);
        }
        if (!Button_OSX() || !IsValidWindowPtr(timeline.window_ref()) || timeline.is_closing())
            break;
    }
    timeline.dirty_file_for_CLOSE_if_auto_saving_is_ON(true);
}

void Handle_Click_In_Bottom_Zoom_Control_Area(Time_Line__& timeline, Point where)
{
    if (!timeline.Get_Source_Movie_Class() && timeline.c_FAKE_Source_Movie_DURATION_secs() == 0)
        return;
    if (PtInRect__64(where, timeline.window_state().c_zoom_slider_rect))
        Track_Zoom_Control_from_click(timeline, where);
}

SInt32 ZOOM_VIEW__Zoom_out_fully(Time_Line__& timeline)
{
    if (!timeline.Get_Source_QuickTime_Movie())
        return 0;
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    start = 0;
    end = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    timeline.Set_Movie_Times(start, play, end, 0);
    Update_window(timeline);
    return 1;
}

// ---- Scroll bars ----

void Horizontal_Scroller_Knob(Time_Line__& timeline, double& proportion, double& value)
{
    proportion = 1;
    value = 0;
    const double D = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    if (!(D > 0))
        return;
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    const double span = end - start;
    proportion = span / D;
    if (proportion > 0.999999999)
        proportion = 1;
    proportion = std::max(proportion, 0.0);
    value = D - span > 0 ? std::clamp(start / (D - span), 0.0, 1.0) : 0;
}

void Vertical_Scroller_Knob(Time_Line__& timeline, double& proportion, double& value)
{
    const double total = Get_Overall_Height_of_Output_Display(timeline);
    const double visible = Get_Height_of_Content_Display_Rect(timeline);
    proportion = total > visible ? visible / total : 1;
    value = total > visible ? std::clamp(-timeline.window_state().c_vert_scroll_offset / (total - visible), 0.0,
                                         1.0) : 0;
}

void Draw_Scroll_Bars(Time_Line__& timeline)
{
    if (NSWindow_Carbon_replacement_YL* host = scrollingHost(timeline)) {
        placeScrollers(timeline, *host);
        return;
    }
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    const CGFloat H = timeline.window_state().c_pass_flip_height;
    Set_Zoom_Control_and_buttons_width(timeline);
    Rect vertical, horizontal;
    Get_Vertical_Horizontal_scroll_bar_Rects(timeline, vertical, horizontal);
    const auto draw = [&](const Rect& bar, double proportion, double value, bool across) {
        CGContextSetRGBFillColor(context, 0.93, 0.93, 0.93, 1);
        CGContextFillRect(context, scrollerCGRect(bar, H));
        if (proportion >= 1 && value == 0)
            return;   // everything is in view: no knob
        const double track = across ? bar.right - bar.left : bar.bottom - bar.top;
        const auto [first, length] = scrollerKnobSpan(track, proportion, value);
        CGContextSetRGBFillColor(context, 0.55, 0.55, 0.58, 1);
        if (across)
            CGContextFillRect(context, CGRectMake(bar.left + first, H - (bar.bottom - 3), length,
                                                  bar.bottom - bar.top - 5));
        else
            CGContextFillRect(context, CGRectMake(bar.left + 3, H - (bar.top + first + length),
                                                  bar.right - bar.left - 5, length));
    };
    double k = 1, v = 0;
    Horizontal_Scroller_Knob(timeline, k, v);
    draw(horizontal, k, v, true);
    Vertical_Scroller_Knob(timeline, k, v);
    draw(vertical, k, v, false);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void NSScroller__update_TIMELINE_VIEW_after_HORIZONTAL_scrollbar_adjustment(Time_Line__& timeline, double value)
{
    double proportion = 1, old = 0;
    Horizontal_Scroller_Knob(timeline, proportion, old);
    const double D = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    const double span = end - start;
    start = std::max((D - span) * std::clamp(value, 0.0, 1.0), 0.0);
    end = std::min(start + span, D);
    play = std::clamp(play, start, end);
    timeline.Set_Movie_Times(start, play, end, 1);
    Update_window(timeline);
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
}

void NSScroller__update_TIMELINE_VIEW_after_VERTICAL_scrollbar_adjustment(Time_Line__& timeline, double value)
{
    auto& state = timeline.window_state();
    const SInt32 before = state.c_vert_scroll_offset;
    const SInt32 excess = Get_Overall_Height_of_Output_Display(timeline) - Get_Height_of_Content_Display_Rect(timeline);
    state.c_vert_scroll_offset = excess > 0 ? -static_cast<SInt32>(std::clamp(value, 0.0, 1.0) * excess) : 0;
    Limit_Vertical_Scroll_Offset_to_Rows(timeline);
    if (state.c_vert_scroll_offset != before) {
        PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
        Update_window(timeline);
    }
}

SInt32 Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(Time_Line__& timeline, SInt32 right, double amount,
                                                          SInt32 whole_page, long no_movie_update)
{
    auto& state = timeline.window_state();
    if (!timeline.Get_Source_Movie_Class() && timeline.c_FAKE_Source_Movie_DURATION_secs() == 0)
        return 0;
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    const double before = start;
    const double width = end - start;
    double step = whole_page ? width : width / 100 * amount;
    // With a movie the step is a whole number of its units, so steps there and back cancel out.
    if (const double scale = state.c_movie_time_scale; timeline.Get_Source_QuickTime_Movie() && scale > 0)
        step = std::round(step * scale) / scale;
    start += right ? step : -step;
    end = start + width;
    const UInt8 keep = state.c_dont_move_movie;
    if (no_movie_update)
        state.c_dont_move_movie = 1;
    timeline.Set_Movie_Times(start, play, end, 1);
    state.c_dont_move_movie = keep;
    Update_window(timeline);
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
    return start != before;
}

void Limit_Vertical_Scroll_Offset_to_Rows(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    const SInt32 rows = timeline.Number_Code_Rows();
    state.c_vert_scroll_offset =
        rows == 0 ? 0 : std::clamp(state.c_vert_scroll_offset, -state.row_height * (rows - 1), 0);
    const SInt32 gap = Get_Gap_Between_Bottom_Row_and_Bottom_of_Content(timeline);
    if (gap > 0)
        state.c_vert_scroll_offset = std::min(state.c_vert_scroll_offset + gap, 0);
}

SInt32 Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(Time_Line__& timeline, double amount, long page)
{
    auto& state = timeline.window_state();
    const SInt32 before = state.c_vert_scroll_offset;
    const double step = page ? Get_Height_of_Content_Display_Rect(timeline) : state.row_height;
    state.c_vert_scroll_offset = std::min(static_cast<SInt32>(state.c_vert_scroll_offset + step * amount), 0);
    Limit_Vertical_Scroll_Offset_to_Rows(timeline);
    if (state.c_vert_scroll_offset != before) {
        PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
        Update_window(timeline);
    }
    return state.c_vert_scroll_offset - before;
}

SInt32 Scroll_Instance_Into_View_if_Necessary(Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    timeline.Scroll_Row_into_View_as_required(row);
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (!record)
        return -1;
    if (!record->is_visible()) {
        Show_cStr("can't scroll instance into view because it is past MAX_INSTANCE_TIME", 1);
        return -1;
    }
    const double s = record->start_time;
    const double e = record->end_time;
    double a = 0, play = 0, b = 0;
    timeline.Get_Movie_Times(a, play, b);
    const double width = b - a;
    const bool inside = e - s < width && s > a && e < b;
    if (!inside && e - s < width && s >= a) {
        a = e - width;
        b = e;
    } else if (!inside) {
        a = s;
        b = s + width;
    }
    play = s;
    timeline.Set_Movie_Times(a, play, b, 1);
    if (!inside)
        Update_window(timeline);
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
    return 0;
}

SInt32 Scroll_TimeBar_if_mouse_is_outside_TimeBar_Limits(Time_Line__& timeline, Point where)
{
    Rect bar;
    Get_Time_Bar_Rect(timeline, bar);
    double beyond = 0;
    if (where.h > bar.right)
        beyond = where.h - bar.right;
    else if (where.h < bar.left)
        beyond = where.h - bar.left;
    else
        return 0;
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    // Up to 2.5 % of the view per call, more the farther the mouse is.
    const double step = (end - start) / 100 * std::clamp(beyond, -50.0, 50.0) / 20;
    start += step;
    play += step;
    end += step;
    timeline.Set_Movie_Times(start, play, end, 0);
    Update_window(timeline);
    return 1;
}

void NSEVENT__Scroll_Wheel__LEFT_RIGHT_UP_DOWN(Time_Line__& timeline, double horizontal, double vertical)
{
    if (vertical != 0 && (GetCurrentKeyModifiers() & optionKey))
        std::swap(horizontal, vertical);
    if (vertical != 0)
        Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(timeline, vertical / 3, 0);
    if (horizontal != 0)
        timeline.Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(horizontal < 0, std::max(std::fabs(horizontal),
                                                                                             1.0), 0, 1);
}

bool Handle_Click_In_Scroll_Bars(Time_Line__& timeline, Point where)
{
    Rect vertical, horizontal;
    Get_Vertical_Horizontal_scroll_bar_Rects(timeline, vertical, horizontal);
    const bool across = PtInRect__64(where, horizontal);
    if (!across && !PtInRect__64(where, vertical))
        return false;
    if (scrollingHost(timeline))
        return true;   // the press is the scroller's own
    double k = 1, v = 0;
    if (across)
        Horizontal_Scroller_Knob(timeline, k, v);
    else
        Vertical_Scroller_Knob(timeline, k, v);
    const Rect& bar = across ? horizontal : vertical;
    const double origin = across ? bar.left : bar.top;
    const double track = across ? bar.right - bar.left : bar.bottom - bar.top;
    const auto [first, length] = scrollerKnobSpan(track, k, v);
    const double pressed = (across ? where.h : where.v) - origin;
    if (pressed >= first && pressed < first + length) {
        // The knob follows the mouse until the button is released.
        const double grip = pressed - first;
        Point last = where;
        do {
            const double along = (across ? last.h : last.v) - origin - grip;
            const double value = track > length ? along / (track - length) : 0;
            if (across)
                NSScroller__update_TIMELINE_VIEW_after_HORIZONTAL_scrollbar_adjustment(timeline, value);
            else
                NSScroller__update_TIMELINE_VIEW_after_VERTICAL_scrollbar_adjustment(timeline, value);
            last = timelineWindowMouse(timeline.window_ref());
        } while (Button_OSX() && IsValidWindowPtr(timeline.window_ref()) && !timeline.is_closing());
        return true;
    }
    const bool forward = pressed >= first + length;
    if (across)
        timeline.Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(forward, 1, 1, 1);
    else
        Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(timeline, forward ? -1 : 1, 1);
    return true;
}

// ---- Scrollers of the host window ----

SInt32 set_up_scrolling_controls(Time_Line__& timeline)
{
    NSWindow_Carbon_replacement_YL* host = timeline.is_closing() ? nullptr : NSWindow_Carbon_replacement_YL::of(timeline.window_ref());
    NSView* content = host ? NSWindow_contentView(host) : nullptr;
    if (!content)
        return 0;
    const CGFloat w = content->frame().size.width;
    const CGFloat h = content->frame().size.height;
    const CGFloat z = Set_Zoom_Control_and_buttons_width(timeline);
    const auto make = [&](NSRect frame) {
        const auto scroller = CFRef<NSScroller_timeline*>::adopt(new NSScroller_timeline(frame));
        scroller->setKnobProportion(0.5);
        scroller->setDoubleValue(0.5);
        scroller->setEnabled(true);
        scroller->setAction(CFSTR("SCROLL_BAR__respond:"));
        return scroller;
    };
    const auto horizontal = make(NSMakeRect(z, 0, w - z - kBarThickness, kBarThickness));
    horizontal->setAutoresizingMask(NSViewWidthSizable);
    const auto vertical = make(NSMakeRect(w - 20, kBarThickness, kBarThickness, h + 100));
    content->addSubview(horizontal.get());
    content->addSubview(vertical.get());
    host->set_c_horizontal_scroller(horizontal.get());
    host->set_c_vertical_scroller(vertical.get());
    return 0;
}

void NSScroller__Set_Horizontal_Scroll_Bar_Values(Time_Line__& timeline)
{
    NSWindow_Carbon_replacement_YL* host = NSWindow_Carbon_replacement_YL::of(timeline.window_ref());
    NSScroller* scroller = host ? host->c_horizontal_scroller() : nullptr;
    if (!scroller || (!timeline.Get_Source_Movie_Class() && timeline.c_FAKE_Source_Movie_DURATION_secs() == 0))
        return;
    if (!(timeline.Get_Source_Movie_or_Fake_Duration_secs() > 0))
        return;
    double proportion = 1, value = 0;
    Horizontal_Scroller_Knob(timeline, proportion, value);
    auto& state = timeline.window_state();
    const UInt8 suspended = state.c_suspend_drawing;
    state.c_suspend_drawing = 1;
    scroller->setKnobProportion(proportion);
    scroller->setDoubleValue(value);
    scroller->setEnabled(!(proportion >= 1 && value == 0));
    state.c_suspend_drawing = suspended;
}

void Update_Vertical_ScrollBar(Time_Line__& timeline)
{
    NSWindow_Carbon_replacement_YL* host = NSWindow_Carbon_replacement_YL::of(timeline.window_ref());
    NSScroller* scroller = host ? host->c_vertical_scroller() : nullptr;
    if (!scroller)
        return;
    if (timeline.Number_Code_Rows() == 0)
        timeline.window_state().c_vert_scroll_offset = 0;
    double proportion = 1, value = 0;
    Vertical_Scroller_Knob(timeline, proportion, value);
    scroller->setKnobProportion(proportion);
    scroller->setDoubleValue(value);
    scroller->setEnabled(proportion < 1);
}

void NSScroller__Respond_timeline(Time_Line__& timeline, NSScroller* scroller)
{
    NSWindow_Carbon_replacement_YL* host = scrollingHost(timeline);
    if (!host || !scroller || scroller->hitPart() == NSScrollerNoPart)
        return;
    const bool across = scroller == host->c_horizontal_scroller();
    if (!across && scroller != host->c_vertical_scroller())
        return;
    auto* own = dynamic_cast<NSScroller_timeline*>(scroller);
    if (own && own->c_dont_recurse_this_scroller)
        return;
    const CFRef<NSScroller*> kept = CFRef<NSScroller*>::retain(scroller);
    if (own)
        own->c_dont_recurse_this_scroller = 1;
    auto& state = timeline.window_state();
    state.c_scroller_tracking = 1;
    const NSScrollerPart part = scroller->hitPart();
    const double v = scroller->doubleValue();
    const double k = scroller->knobProportion();
    const double page = k > 0 && k < 1 ? k / (1 - k) : k;   // one view's width in values
    if (across) {
        double value = v;
        switch (part) {
        case NSScrollerDecrementPage: value = v - page; break;
        case NSScrollerIncrementPage: value = v + page; break;
        case NSScrollerDecrementLine: value = v - 0.01; break;
        case NSScrollerIncrementLine: value = v + 0.01; break;
        default: break;
        }
        if (part != NSScrollerKnobSlot)
            NSScroller__update_TIMELINE_VIEW_after_HORIZONTAL_scrollbar_adjustment(timeline, std::clamp(value, 0.0, 1.0));
    } else {
        switch (part) {
        case NSScrollerDecrementPage: Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(timeline, 1, 1); break;
        case NSScrollerIncrementPage: Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(timeline, -1, 1); break;
        case NSScrollerDecrementLine: Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(timeline, 1, 0); break;
        case NSScrollerIncrementLine: Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(timeline, -1, 0); break;
        case NSScrollerKnob: NSScroller__update_TIMELINE_VIEW_after_VERTICAL_scrollbar_adjustment(timeline, v); break;
        default: break;
        }
    }
    state.c_scroller_tracking = 0;
    if (own)
        own->c_dont_recurse_this_scroller = 0;
    if (!timeline.is_closing() && NSWindow::isLive(host))
        placeScrollers(timeline, *host);
}
