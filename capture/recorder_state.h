// What the recorders offer the rest of the program: the hook that brings a collapsed capture
// window back. Whether an HD capture records is g_CAPTURING_HD (core/flags.h).
#pragma once

#include "platform/toolbox/types.h"

// Brings back a collapsed capture window; there is none to bring back, so it does nothing. 0.
SInt32 Uncollapse_Capture_Window();
