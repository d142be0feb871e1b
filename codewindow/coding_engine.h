// The coding engine of a code window, as the older parts of the program ask for it. Main thread only.
#pragma once

#include "platform/appkit/window.h"
#include "platform/toolbox/types.h"

// The label mode in the legacy code window's numbering of coding modes.
inline constexpr SInt32 kCodingModeLabels = 2;

// The mode of the window's code window controller in the legacy numbering (capture 4, code 1,
// label 2, edit 3, report 5); an unknown mode logs a warning and gives 3. No window, or a window
// without a code window controller, is a failed assertion and gives 0.
SInt32 CW2__coding_mode_for_window(NSWindow* window);
