#include "ui/windows/window_existence.h"

#include "core/window_calls.h"
#include "core/window_services.h"
#include "platform/appkit/services/notification_center.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

SInt32 g_dont_select_window = 0;
const CFStringRef KQWindowSelectedManuallyNotification = CFSTR("KQWindowSelectedManuallyNotification");

Boolean Exists(WindowRef window)
{
    return Window_Exists(window);
}

Boolean Not(WindowRef window)
{
    return !Window_Exists(window);
}

Boolean WINDOW__Window_Exists(NSWindow* nswindow, WindowRef window)
{
    if (nswindow)
        return Window_Exists(nswindow);
    return Window_Exists(window);
}

SInt32 DisposeWindow_(WindowRef window)
{
    return DisposeWindow_Safely(window);
}

SInt32 SelectWindow_manual(WindowRef window)
{
    if (!window || g_dont_select_window)
        return 0;
    if (NSWindow* host = NSWindow___from_COCOA_created_WindowRef(window))
        WINDOW__SelectWindow(host, window);
    if (g_dont_select_window)
        return 0;
    SelectWindow(window);
    NSNotificationCenter::defaultCenter()->postNotificationName(KQWindowSelectedManuallyNotification, window);
    return 0;
}

SInt32 UnCollapseWindow_if_necessary(WindowRef)
{
    return 0;
}

SInt32 WINDOW__Uncollapse_Window_if_necessary(NSWindow*, WindowRef)
{
    return 0;
}

SInt32 Move_This_Window_To_front_if_not_the_foremost_of_this_window_Type(WindowRef window)
{
    if (!window)
        return -1;
    if (Front_Window_Of_Type(windowType_F(window)) != window)
        SelectWindow_(window);
    return 0;
}

WindowClass Get_Window_Class(WindowRef window)
{
    NSWindow* live = NSWindow::fromWindowRef(window);
    return live ? live->carbonClass() : 0;
}

SInt32 Is_Window_Completely_Obscured__UNUSED(WindowRef)
{
    return 0;
}

SInt32 Does_this_Window_need_updating(WindowRef)
{
    return 0;
}
