// What the recorders offer the rest of the program. Whether an HD capture records is
// g_CAPTURING_HD (core/flags.h).
#pragma once

#include "platform/toolbox/types.h"

// The HD recorder's total capture time in seconds, as the source the capture window registers
// answers it (RECORDER__capture_time); negative before a capture window registered one.
double CAPTURE_HD__Get_Total_Capture_Time();
void CAPTURE_HD__Set_Capture_Time_Source(double (*source)());
