#include "timeline/window/window_moving.h"

#include "core/window_types.h"
#include "platform/appkit/notification_center.h"
#include "platform/appkit/timer.h"
#include "platform/toolbox/events.h"
#include "timeline/model/time_line.h"
#include "timeline/model/window_timeline.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/window_groups.h"
#include "ui/window_registry.h"

namespace {

constexpr double kLaterPlacements[] = {0.5, 2.0};

Time_Line__* movedTimeline(NSWindow* window)
{
    if (!NSWindow::isLive(window) || windowType_FB(window) != TIMELINE_WINDOW)
        return nullptr;
    Time_Line__* timeline = timelineOfWindow(window);
    return timeline && !timeline->is_closing ? timeline : nullptr;
}

void placePlayHeadLine(Time_Line__& timeline)
{
    timeline.window_state().c_playhead_skip_count = 0;
    double fraction = 0;
    timeline.PLAY_HEAD__Position_Timeline_Cursor_window(timeline.Get_Position_of_time_line_Cursor(fraction));
}

}  // namespace

void Host_Window_Will_Move(NSWindow* window)
{
    if (!movedTimeline(window))
        return;
    const bool alone = (GetCurrentKeyModifiers() & shiftKey) != 0;
    const bool grouped = KQ_get_source_child_window(window) != nullptr;
    if (alone == grouped)
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(window, alone ? 0 : 1, 0);
}

void Host_Window_Did_Move(NSWindow* window)
{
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
