#include "app/timeline_services.h"

#include "app/event_sending.h"
#include "capture/capture_timeline.h"
#include "capture/older/grabber_window.h"
#include "capture/recorder_entry.h"
#include "core/time.h"
#include "core/window_types.h"
#include "model/capture/legacy_capture_state.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/window_closing.h"
#include "timeline/window/services.h"
#include "ui/windows/window_registry.h"

void registerTimelineServices()
{
    TimelineServices& timeline = timelineServices();
    timeline.captureRecordsInto = [](const Time_Line__* recorded) { return CAPTURE_HD__Timeline_is_capture_target(recorded); };
    timeline.captureWindow = RECORDER__window;
    timeline.releaseCapture = CAPTURE_HD__Release_Capture_Target;
    // The user moves the mouse over a timeline, right-clicks or scrolls.
    timeline.userBusy = [] {
        const double now = Secs();
        NSWindow* moved = NSWindow::windowWithWindowNumber(EVENT__g_last_NSWindow_mouse_moved);
        return (now - EVENT__g_last_time_mouse_moved < 0.5 && moved && windowType_FB(moved) == TIMELINE_WINDOW) ||
               now - EVENT__g_last_time_RIGHT_mouse_down < 1 || now - EVENT__g_last_time_mouse_scrolled < 2;
    };
    timeline.closeWindow = [](WindowRef window) -> SInt32 {
        if (g_CAPTURING && !CAPTURE__Close_Window_if_Allowed_during_capture(window))
            return 0;
        return TIMELINE__Close_Window_with_Save_Check(window);
    };
}
