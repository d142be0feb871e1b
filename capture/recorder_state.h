// What the recorders offer the rest of the program. Whether an HD capture records is
// g_CAPTURING_HD (core/flags.h).
#pragma once

#include "platform/toolbox/types.h"

// The HD recorder's total capture time in seconds; negative while the recording has no time yet.
// There is no HD recorder to ask, so a recording flagged by g_CAPTURING_HD never has a time.
double CAPTURE_HD__Get_Total_Capture_Time();
