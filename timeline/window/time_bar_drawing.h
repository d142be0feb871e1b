// The time bar above the rows: its shaded background, its ticks and its time labels for the view.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

// The time bar's background is drawn with the bar itself, so there is no picture to prepare at
// start-up: does nothing. 0.
SInt32 Prepare_Timeline_Bar_Background_Pic();

// The time bar with its ticks and labels, drawn into the current drawing pass. 0.
void PLAY_HEAD__Draw_timebar_marks_and_times(Time_Line__& timeline, const Rect& bar);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
SInt32 PLAY_HEAD__Draw_TIME_bar_with_Times(Time_Line__& timeline);
