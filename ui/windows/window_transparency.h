// Windows > "Reduce transparency" and "Increase transparency": the opacity of the front window
// (WINDOW__front_visible_ns_window__Not_TOOLBAR) in steps. Main thread only.
#pragma once

#include "platform/cf/types.h"

// Lowers the front window's opacity by 0.04 per step (negative steps raise it), kept within
// 0.1 to 1, then waits one tick; a call made meanwhile does nothing. -1 when there is no such
// window, else 0.
SInt32 Decrease_Window_Transparency(SInt32 steps);
