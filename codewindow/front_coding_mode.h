// The coding mode of the front code window, as the timeline model asks for it.
#pragma once

#include "platform/toolbox/types.h"

// The coding mode in which code buttons turn presses into instances during a recording.
inline constexpr SInt32 kCodingModeCapture = 4;

// The coding mode of the frontmost visible code window (legacy or newer): kCodingModeCapture for
// capture coding, 0 when there is no such window. Main thread.
SInt32 CODING_MODE__Get_Coding_mode_of_front_Code_Window();
