// The speed windows over movie display and source movie windows fade out after the last scroll
// and then go. Main thread only.
#pragma once

#include "platform/cf/types.h"

// Set while a speed window may still be fading.
extern SInt32 g_PROCESS_a_FADING_window;

// One step of every fade, at most every 0.05 s while g_PROCESS_a_FADING_window is set: a speed
// window 1.5 s or more past its last scroll is disposed of, a younger one shows 1 - t / 1.5, at most
// 0.7; with none left the flag is cleared. 0.
SInt32 Process_FADING_Windows();
