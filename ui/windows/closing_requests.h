// The one pending window-closing request that the application carries out at its next pass over
// delayed events: a window by its number, or every floating object window. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

enum : SInt32 {
    kDELAYED_procedure_close_window = 5,
    kDELAYED_procedure_close_floating_object_windows = 6,
};

// The closing request: 0 none, 5 the window of number g_DELAYED_procedure_extra_value_1, 6 every
// floating object window.
extern SInt32 g_old_DELAYED_procedure_type;
extern long g_DELAYED_procedure_extra_value_1;

// Asks for the window to be closed at the next pass over delayed events (replacing any earlier
// request); nothing for a window that no longer exists. 0.
SInt32 WINDOW__Close_Dispose_Window_with_Delay(WindowRef window);
