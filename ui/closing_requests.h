// The one pending window-closing request that the application carries out at its next pass over
// delayed events: a window by its number, or every floating object window. Main thread only.
#pragma once

#include "platform/cf/types.h"

enum : SInt32 {
    kDELAYED_procedure_close_window = 5,
    kDELAYED_procedure_close_floating_object_windows = 6,
};

// The closing request: 0 none, 5 the window of number g_DELAYED_procedure_extra_value_1, 6 every
// floating object window.
extern SInt32 g_old_DELAYED_procedure_type;
extern long g_DELAYED_procedure_extra_value_1;
