// Small queries of the machine for the system information report and the capture windows: the
// processor and bus clocks and the battery. Main thread.
#pragma once

#include "platform/cf/types.h"

// The processor speed in MHz, read on the first call.
extern SInt32 g_CurrentProcessorSpeed;
SInt32 CPU();
// The bus clock in MHz; the system gives none here, so 0.
double Get_Bus_Speed_MHz();
// The number of batteries (0 or 1 here), read on the first call.
SInt32 BatteryCount_();
// The charge of the first battery (0 to 1) and in charging whether it is charging; 0 and 0 when
// there is no battery.
double Get_Battery_Level_Mach_O(SInt32& charging);
