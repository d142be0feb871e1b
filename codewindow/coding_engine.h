// The coding engine of a code window, as the timeline's labels ask for it. Main thread only.
#pragma once

#include "platform/appkit/window.h"
#include "platform/toolbox/types.h"

// The label mode in the legacy code window's numbering of coding modes.
inline constexpr SInt32 kCodingModeLabels = 2;

// The window's coding mode; 0 for a window without a code window controller.
SInt32 CW2__coding_mode_for_window(NSWindow* window);
