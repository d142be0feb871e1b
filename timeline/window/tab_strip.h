// The tab strip of the timeline windows: what other code asks of it besides the timeline's own
// members (see time_line.h).
#pragma once

#include "model/timeline/time_line.h"

// The loop (the red range while Escape is held) of the timeline, sorted and held within start..end.
void Tab_Strip_Loop_Limits(const Time_Line__& timeline, double start, double end, double& lower, double& upper);
// Whether the timeline's loop holds its play-head now: a strip, the tick box on, the movie playing.
bool Tab_Strip_Loop_Holds_Play_Head(const Time_Line__& timeline);
// Sets the tick of every timeline window. 0.
SInt32 TAB_STRIP___Set_Tick_state_and_draw_strip_if_necessary_for_ALL_Timelines(SInt32 state);
