// Process-wide settings that the preference store sets and the core utilities read on every call.
// All start at 0 (off); they are written on the main thread.
#pragma once

#include "platform/toolbox/types.h"

// Non-zero: time texts show the fraction of a second as a frame number at 25 frames per second
// instead of hundredths.
extern SInt32 g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS;
// Non-zero: file names are not shortened to 31 characters. Start-up sets it; nothing clears it.
extern SInt32 g_LONG_FILE_NAMES___allow;
