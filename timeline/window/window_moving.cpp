#include "timeline/window/window_moving.h"

#include "core/window_types.h"
#include "moviewindow/controller_window.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/play_head.h"
#include "timeline/window/timeline_window_state.h"
#include "moviewindow/window_groups.h"
#include "timeline/window/view_follow.h"
#include "ui/windows/window_registry.h"

#include <map>

namespace {

constexpr double kLaterPlacements[] = {0.5, 2.0};
constexpr double kDragTick = 0.001;
constexpr SInt32 kPlacementsSkippedWhileDragging = 10;

// The drag timer of each window being moved, and the last mouse position it saw.
struct Drag_Timer {
    NSTimer* timer = nullptr;
    Point last_mouse{0, 0};
};
std::map<NSWindow*, Drag_Timer>& dragTimers()
{
    static std::map<NSWindow*, Drag_Timer> timers;
    return timers;
}

Time_Line__* movedTimeline(NSWindow* window)
{
    if (!NSWindow::isLive(window) || windowType_FB(window) != TIMELINE_WINDOW)
        return nullptr;
    Time_Line__* timeline = timelineOfWindow(window);
    return timeline && !timeline->is_closing() ? timeline : nullptr;
}

void placePlayHeadLine(Time_Line__& timeline)
{
    timeline.window_state().c_playhead_skip_count = 0;
    double fraction = 0;
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, Get_Position_of_time_line_Cursor(timeline, fraction));
}

}  // namespace

void timer__Stop_drag_Window_Timer(NSWindow* window)
{
    const auto found = dragTimers().find(window);
    if (found == dragTimers().end())
        return;
    found->second.timer->invalidate();
    dragTimers().erase(found);
}

void Timer__Drag_Window(NSWindow* window)
{
    const auto found = dragTimers().find(window);
    if (found == dragTimers().end())
        return;
    if (platform::eventPump().mouseButtons() == 0) {
        timer__Stop_drag_Window_Timer(window);
        return;
    }
    if (Time_Line__* timeline = movedTimeline(window))
        timeline->window_state().c_playhead_skip_count = kPlacementsSkippedWhileDragging;
    GetGlobalMouse(&found->second.last_mouse);
}

void timer__SetUp_drag_Window_Timer(NSWindow* window)
{
    if (dragTimers().count(window))
        return;
    NSTimer* timer = NSTimer::scheduledTimerWithTimeInterval(kDragTick, true, [window](NSTimer*) {
        Timer__Drag_Window(window);
    });
    dragTimers()[window] = Drag_Timer{timer, Point{0, 0}};
}

bool Has_drag_Window_Timer(NSWindow* window)
{
    return dragTimers().count(window) != 0;
}

void Host_Window_Will_Move(NSWindow* window)
{
    // A moving movie window freezes its controller's thumb until the move has been tidied up.
    KQMovieControllerThumbNSWindow::pauseThumbUpdatesBecauseMoving(window);
    Time_Line__* timeline = movedTimeline(window);
    if (!timeline)
        return;
    timer__SetUp_drag_Window_Timer(window);
    const bool alone = (GetCurrentKeyModifiers() & shiftKey) != 0;
    const bool grouped = KQ_get_source_child_window(window) != nullptr;
    if (alone == grouped)
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(window, alone ? 0 : 1, 0);
    // A move that began without a pressed button (the window manager placing it) has no drag to follow.
    if (platform::eventPump().mouseButtons() == 0) {
        timer__Stop_drag_Window_Timer(window);
        timeline->window_state().c_playhead_skip_count = 0;
    }
}

void Host_Window_Did_Move(NSWindow* window)
{
    if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
        KQMovieControllerThumbNSWindow::pauseThumbUpdatesBecauseMoving(window);
    timer__Stop_drag_Window_Timer(window);
    Time_Line__* timeline = movedTimeline(window);
    if (!timeline)
        return;
    placePlayHeadLine(*timeline);
    for (const double delay : kLaterPlacements) {
        NSTimer::scheduledTimerWithTimeInterval(delay, false, [held = CFRef<NSWindow*>::retain(window)](NSTimer*) {
            if (Time_Line__* later = movedTimeline(held.get()))
                placePlayHeadLine(*later);
        });
    }
}

void registerTimelineWindowMoving()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    center->addObserver(NSWindowWillMoveNotification, nullptr, [](const NSNotification& notice) {
        Host_Window_Will_Move(static_cast<NSWindow*>(const_cast<void*>(notice.object())));
    });
    center->addObserver(NSWindowDidMoveNotification, nullptr, [](const NSNotification& notice) {
        Host_Window_Did_Move(static_cast<NSWindow*>(const_cast<void*>(notice.object())));
    });
}
