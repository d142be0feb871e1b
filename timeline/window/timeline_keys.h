// Keys in the timeline window.
#pragma once

#include "platform/cf/types.h"

class Time_Line__;

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
SInt32 Do_Key_Down_in_TimeLine_Window(Time_Line__& timeline, SInt8 key);
