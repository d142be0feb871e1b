#include "ui/windows/closing_requests.h"

#include "platform/appkit/views/window.h"

SInt32 g_old_DELAYED_procedure_type = 0;
long g_DELAYED_procedure_extra_value_1 = 0;

SInt32 WINDOW__Close_Dispose_Window_with_Delay(WindowRef window)
{
    if (NSWindow* live = NSWindow::fromWindowRef(window)) {
        g_old_DELAYED_procedure_type = kDELAYED_procedure_close_window;
        g_DELAYED_procedure_extra_value_1 = live->windowNumber();
    }
    return 0;
}
