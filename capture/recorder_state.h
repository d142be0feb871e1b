// What the recorders offer the rest of the program. Whether an HD capture records is
// g_CAPTURING_HD (core/flags.h).
#pragma once

#include "platform/toolbox/types.h"

// The HD recorder's total capture time in seconds (RECORDER__capture_time); negative without a
// capture window.
double CAPTURE_HD__Get_Total_Capture_Time();
