// The play-head line window of a timeline window: a thin transparent child window over the bars
// and rows, moved to the play-head's x instead of redrawing the rows.
#include "timeline/window/play_head.h"

#include "model/timeline/time_line.h"

#include "core/drawing_host.h"
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/clock.h"
#include "platform/appkit/graphics.h"
#include "timeline/window/time_display.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/view_follow.h"
#include "ui/beep_silencing_responder.h"
#include "ui/windows/play_head_line_window.h"

#include <cstdio>

namespace {

constexpr long kPlayHeadLineWindowType = 17500;
constexpr SInt32 kParkedX = -6000;

// Placing moves a window, whose move notices may ask for another placement: those are dropped.
bool gPlacing = false;

SInt32 messageBarHeight(const Time_Line__& timeline)
{
    return timeline.window_state().header_height + timeline.window_state().message_strip_height;
}

// The marker at the top of the line: a red tab as wide as the play-head, ending in a point.
void drawMarker(CGContextRef context, CGFloat centre, CGFloat top, CGFloat width)
{
    const CGFloat half = width * 0.5;
    CGContextSetRGBFillColor(context, 0.767, 0.035, 0.075, 1);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, centre - half, top);
    CGContextAddLineToPoint(context, centre + half, top);
    CGContextAddLineToPoint(context, centre + half, top - 5);
    CGContextAddLineToPoint(context, centre + 0.5, top - 9);
    CGContextAddLineToPoint(context, centre - half, top - 5);
    CGContextClosePath(context);
    CGContextFillPath(context);
}

}  // namespace

SInt32 PLAY_HEAD__Create_LINE_Window(Time_Line__& timeline)
{
    if (!timeline.ns_window())
        return 0;
    if (timeline.window_state().c_LINE_CURSOR__ns_Window) {
        std::fputs("PLAY_HEAD__Create_LINE_Window: the line window exists already\n", stderr);
        return 0;
    }
    auto* line = new NSWindow__no_display_event_YL(NSMakeRect(0, 0, 22, 20), NSWindowStyleMaskBorderless);
    line->setOpaque(false);
    line->setAcceptsMouseMovedEvents(false);
    line->setReleasedWhenClosed(true);
    line->setWindowType(kPlayHeadLineWindowType);
    line->c_parent_nsWindow = timeline.ns_window();
    line->setNextResponder(KQBeepSilencingResponder::defaultBeepSilencingResponder());
    timeline.window_state().c_LINE_CURSOR__ns_Window = line;
    line->setFrameOrigin(NSMakePoint(-1000, -1000));
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, kParkedX);
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
    PLAY_HEAD__Draw_window_Contents(timeline);
    return 0;
}

SInt32 PLAY_HEAD__Dispose_LINE_Window(Time_Line__& timeline)
{
    NSWindow__no_display_event_YL* line = timeline.window_state().c_LINE_CURSOR__ns_Window;
    timeline.window_state().c_LINE_CURSOR__ns_Window = nullptr;
    if (!line || !NSWindow::isLive(line))
        return 0;
    if (NSWindow* parent = line->parentWindow())
        parent->removeChildWindow(line);
    line->close();
    return 0;
}

SInt32 PLAY_HEAD__Position_Timeline_Cursor_window(Time_Line__& timeline, SInt32 x)
{
    auto& state = timeline.window_state();
    if (gPlacing || timeline.is_closing())
        return 0;
    if (state.c_playhead_skip_count > 0) {
        --state.c_playhead_skip_count;
        return 0;
    }
    NSWindow__no_display_event_YL* line = state.c_LINE_CURSOR__ns_Window;
    if (!line || !NSWindow::isLive(line) || !NSWindow::isLive(timeline.ns_window()))
        return 0;
    gPlacing = true;
    if (x != 0) {
        // Window managers keep windows on the screen, so a parked line is kept out of sight by hiding
        // it; so is the line of a hidden timeline window.
        if (x <= kParkedX || !timeline.ns_window()->isVisible())
            line->orderOut();
        else if (!line->isVisible() && !state.c_playhead_hidden && !timeline.ns_window()->isMiniaturized())
            line->orderFront();
        const NSRect content = timeline.ns_window()->contentRectForFrameRect(timeline.ns_window()->frame());
        const NSRect frame = line->frame();
        const CGFloat left = content.origin.x + (x - static_cast<SInt32>(frame.size.width) / 2);
        const CGFloat bottom = content.origin.y + content.size.height - state.ribbon_height - frame.size.height;
        line->setFrameOrigin(NSMakePoint(left, bottom));
        if (line->parentWindow() != timeline.ns_window())
            timeline.ns_window()->addChildWindow_ordered(line, NSWindowAbove);
        state.c_last_playhead_x = x;
        timeline.dirty_file_for_CLOSE_if_auto_saving_is_ON(false);
    } else {
        if (NSWindow* parent = line->parentWindow())
            parent->removeChildWindow(line);
        line->orderOut();
    }
    gPlacing = false;
    return 0;
}

SInt32 PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(Time_Line__& timeline, SInt32 force)
{
    auto& state = timeline.window_state();
    if (!force) {
        const UInt32 now = platform::clock().ticks();
        if (state.c_playhead_placed_once && now == state.c_playhead_last_tick)
            return 0;
        state.c_playhead_last_tick = now;
        state.c_playhead_placed_once = true;
    }
    double fraction = 0;
    const SInt32 x = Get_Position_of_time_line_Cursor(timeline, fraction);
    if (force || x != state.c_last_playhead_x)
        PLAY_HEAD__Position_Timeline_Cursor_window(timeline, x);
    Rect ignored{};
    Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window(timeline, ignored, force);
    Scroll_right_if_playing_or_Stop_if_finished(timeline, fraction);
    return 0;
}

SInt32 PLAY_HEAD__RepositionPlayHeadIfNotAtCorrectPosition(Time_Line__& timeline)
{
    if (timeline.is_closing())
        return 0;
    double fraction = 0;
    const SInt32 x = Get_Position_of_time_line_Cursor(timeline, fraction);
    if (x == timeline.window_state().c_last_playhead_x)
        return x;
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, x);
    return 0;
}

SInt32 PLAY_HEAD__Resize_Timeline_CURSOR_Window(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    NSWindow__no_display_event_YL* line = state.c_LINE_CURSOR__ns_Window;
    if (TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening || !timeline.window_ref() || !line)
        return 0;
    if (timeline.Number_Code_Rows() == 0)
        state.c_vert_scroll_offset = 0;
    const SInt32 bars = state.time_bar_height + messageBarHeight(timeline) + state.c_tab_strip_height;
    const SInt32 needed = state.c_vert_scroll_offset + timeline.Number_Code_Rows() * state.row_height + bars;
    Rect content{};
    timeline.Get_Content_Display_Rect(content);
    const SInt32 visible = (content.bottom - content.top) + bars + 1;
    const SInt32 height = std::min(visible, needed);
    NSRect frame = line->frame();
    if (static_cast<SInt32>(frame.size.height) == height)
        return 0;
    if (height > 0 && frame.size.width > 0) {
        // Keep the top edge where it was: frames grow upwards.
        frame.origin.y += frame.size.height - height;
        frame.size.height = height;
        line->setFrame_display(frame, true);
    }
    PLAY_HEAD__Draw_window_Contents(timeline);
    return 0;
}

SInt32 PLAY_HEAD__Draw_window_Contents(Time_Line__& timeline)
{
    return PLAY_HEAD__Draw_window_Contents_stage2(timeline);
}

SInt32 PLAY_HEAD__Draw_window_Contents_stage2(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    NSWindow__no_display_event_YL* line = state.c_LINE_CURSOR__ns_Window;
    if (state.c_scroller_tracking || TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening ||
        !line || !NSWindow::isLive(line))
        return 0;
    NSGraphicsContext* nsContext = nullptr;
    CGContextRef context = nullptr;
    CGFloat H = 0;
    QDX_CTX__Start_Contexts_for_Window(nullptr, line->windowRef_(), nsContext, context, H);
    if (!context)
        return 0;
    const NSRect frame = line->frame();
    const CGFloat width = frame.size.width;
    CGContextClearRect(context, CGRectMake(0, 0, width, H));
    const CGFloat c = static_cast<CGFloat>(static_cast<SInt32>(width) / 2);
    const CGFloat top = H - (messageBarHeight(timeline) + 8);
    struct Stroke {
        CGFloat x, red, green, blue, alpha;
    };
    for (const Stroke& s : {Stroke{c + 0.5, 0.767, 0.035, 0.075, 1}, Stroke{c - 0.5, 0, 0, 0, 0.121},
                            Stroke{c + 1.5, 0, 0, 0, 0.18}}) {
        CGContextSetRGBStrokeColor(context, s.red, s.green, s.blue, s.alpha);
        CGContextSetLineWidth(context, 1);
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, s.x, top);
        CGContextAddLineToPoint(context, s.x, 0);
        CGContextStrokePath(context);
    }
    drawMarker(context, c + 0.5, H - messageBarHeight(timeline), state.c_playhead_width);
    QDX_CTX__End_Contexts_for_Window(nullptr, line->windowRef_(), nsContext, context);
    return 0;
}
