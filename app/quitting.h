// Whether the application is quitting. Main thread only.
#pragma once

#include "platform/toolbox/types.h"

// Non-zero while the program quits; clearing it cancels the quit.
extern SInt32 g_Done_so_QUIT;
