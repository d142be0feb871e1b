#include "ui/windows/front_window_closing.h"

#include "core/event_pump.h"
#include "core/input_state.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/services/notification_center.h"
#include "ui/command_targets.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

const CFStringRef KQFrontWindowClosedNotification = CFSTR("KQFrontWindowClosedNotification");

namespace {

bool sg_closing = false;

void closeByType(NSWindow* window)
{
    switch (windowType_FB(window)) {
    case FLOATING_DIALOG_WINDOW:
        if (Object_Ptr(window, FLOATING_DIALOG_WINDOW))
            WINDOW__Close_Dispose_Window(window);
        break;
    case SOURCE_MOVIE_WINDOW:
        if (NSWindow* timeline = WINDOW__Kind(SOURCE_MOVIE_WINDOW).closesWith(window))
            window = timeline;
        WINDOW__Close_Dispose_Window_from_Close_Box(window);
        break;
    case MATRIX_ORGANISER_V3_WINDOW:
        window->orderOut();
        break;
    default:
        WINDOW__Close_Dispose_Window_from_Close_Box(window);
        break;
    }
}

}  // namespace

SInt32 Close_Windows_of_Same_Type_while_Option_Key(WindowRef window)
{
    if (!window)
        return 0;
    const SInt32 type = windowType_F(window);
    if (!Option_Key() || type == NO_WINDOW_TYPE)
        return 0;
    while (WindowRef front = Front_Window_Of_Type(type)) {
        NSWindow* host = NSWindow::fromWindowRef(front);
        if (!host)
            break;
        WINDOW__SelectWindow(host, front);
        WINDOW__Close_Dispose_Window_from_Close_Box(host);
        if (NSWindow::isLive(host))
            break;
    }
    return 0;
}

SInt32 Close_Front_Window_s()
{
    if (sg_closing)
        return 1;
    NSWindow* front = WINDOW__front_visible_ns_window__Not_TOOLBAR();
    if (!front || !front->windowRef_())
        return 0;
    sg_closing = true;
    Close_Windows_of_Same_Type_while_Option_Key(front->windowRef_());
    if (NSWindow::isLive(front) && front->isVisible())
        closeByType(front);
    core::handlePendingEvents();
    if (NSWindow* next = WINDOW__front_visible_ns_window__Not_TOOLBAR())
        WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(next->windowRef_(), 1);
    Reset_Speed_Control_to_remembered_value_for_FRONT_TIMELINE();
    sg_closing = false;
    NSNotificationCenter::defaultCenter()->postNotificationName(KQFrontWindowClosedNotification, nullptr);
    return 0;
}
