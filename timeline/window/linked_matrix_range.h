// The time range by which a live code matrix or matrix window restricts its counting of a timeline.
#pragma once

#include "platform/toolbox/window_ref.h"

class Time_Line__;

// For a live code matrix window (type 123) or matrix window (type 142): whether it counts the
// timeline. When it does and gives a restricted range, start and end are that range in seconds:
// a live code matrix's markers times the timeline's time axis, a matrix window's selected times.
bool Matrix_Time_Range_of_Timeline(const Time_Line__& timeline, WindowRef window, double& start, double& end,
                                   bool& has_range);
