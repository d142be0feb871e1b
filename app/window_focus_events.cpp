#include "app/window_focus_events.h"

#include "app/event_pumping.h"
#include "app/mouse_handling.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "platform/appkit/notification_center.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/windows/window_hilite.h"
#include "ui/screen_updates.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <initializer_list>


namespace {

constexpr SInt32 kCycleScreenUpdateLevels = 100;
constexpr double kCycleEventWait = 0.2;

// Windows whose text objects take and give up the focus themselves.
constexpr std::initializer_list<SInt32> kTextWindows = {LIVE_CODE_MATRIX_WINDOW, SIMPLE_TEXT_EDITOR_WINDOW,
                                                        FREE_TEXT_EDIT_WINDOW,   SPREAD_SHEET_WINDOW,
                                                        FIND_TEXT_WINDOW,        FREE_TEXT_ENTRY_WINDOW};
// Panels and controllers for which a change of focus means nothing.
constexpr std::initializer_list<SInt32> kIgnoringWindows = {
    COMMUNICATION_WINDOW,  COMMUNICATION_PREFERENCES_WINDOW, CLIENT_CAMERA_WINDOW,
    PREFERENCES_WINDOW_CARBON, LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER, RECORDER_WINDOW,
    COCOA_CONTROLLER_WINDOW, CAPTURE_INFO_HUD_WINDOW, RECORDER_WINDOW_CONTROLLER_WINDOW};

bool isOneOf(SInt32 type, std::initializer_list<SInt32> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// A change of focus into or out of a registered window is a change between windows, unless the
// window's text or the window itself looks after it.
void focusChanged(WindowRef window)
{
    const SInt32 type = windowType_F(window);
    if (type != 0 && !isOneOf(type, kTextWindows) && !isOneOf(type, kIgnoringWindows))
        Handle_Event_Click_between_Windows();
}

// Passes the notice to the handler for the older windows, those made through the Carbon calls.
void observe(CFStringRef name, SInt32 (*handler)(WindowRef))
{
    NSNotificationCenter::defaultCenter()->addObserver(name, nullptr, [handler](const NSNotification& notice) {
        auto* window = const_cast<NSWindow*>(static_cast<const NSWindow*>(notice.object()));
        if (window && window->carbonClass() != 0)
            handler(window->windowRef_());
    });
}

}  // namespace

SInt32 EVENT_HANDLER__Do_window_Focus_Acquired(WindowRef window)
{
    focusChanged(window);
    HiliteWindow(window, true);
    return 0;
}

SInt32 EVENT_HANDLER__Do_window_Focus_Relinquish(WindowRef window)
{
    focusChanged(window);
    HiliteWindow(window, false);
    return 0;
}

void EVENT_HANDLER__Observe_Focus_Events()
{
    static bool observed = false;
    if (observed)
        return;
    observed = true;
    observe(NSWindowFocusAcquiredNotification, EVENT_HANDLER__Do_window_Focus_Acquired);
    observe(NSWindowFocusRelinquishNotification, EVENT_HANDLER__Do_window_Focus_Relinquish);
}

SInt32 EVENT__Cycle_Next_Window()
{
    Disable_Screen_Updates(kCycleScreenUpdateLevels);
    NSWindow* backmost = nullptr;
    // Windows that lie over another (a movie's overlay or controller: a child, or a window that can't
    // be the main window) go with the window they belong to.
    for (NSWindow* window : NSWindow::windows())
        if (!window->parentWindow() && window->canBecomeMainWindow() && windowType_FB(window) != 0 &&
            WINDOW__IsWindowVisible(window, nullptr))
            backmost = window;
    if (backmost) {
        WINDOW__SelectWindow(backmost, backmost->windowRef_());
        const SInt32 type = windowType_FB(backmost);
        if (type == TIMELINE_WINDOW || type == SOURCE_MOVIE_WINDOW)
            WINDOW__BringToFront(backmost, backmost->windowRef_());
    }
    Handle_Event__Get_and_Send_EVENT(kCycleEventWait);
    Enable_Screen_Updates(kCycleScreenUpdateLevels);
    return 0;
}
