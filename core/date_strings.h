// Dates as the reports write them, from local seconds counted from 1 January 1904. Any thread.
#pragma once

#include "platform/cf/types.h"

// The present local time in seconds since 1904.
UInt32 Current_Local_Seconds_1904();
// The date of the local seconds: "March, 5, 2012,   09:05:03"; under the Japanese interface
// (language 4) "2012, March, 5" without the time.
void Get_Date_String_From_Seconds(UInt32 seconds, StringPtr d);
