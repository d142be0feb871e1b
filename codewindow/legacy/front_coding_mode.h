// The coding mode of the front code window, as the timeline model and the players ask for it.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"

#include <optional>

// The coding mode in which code buttons turn presses into instances during a recording.
inline constexpr SInt32 kCodingModeCapture = 4;

// The coding mode, in the legacy numbering (code 1, label 2, edit 3, capture 4, report 5), of the
// first visible code window in window order (a newer one through
// codeWindowServices().codeWindowMode); 0 when there is none. Main thread.
SInt32 CODING_MODE__Get_Coding_mode_of_front_Code_Window();
// True while the HD recorder records, the older capture window does not, and the front code
// window is in capture coding.
bool KQIsCapturingAndInCaptureMode();
