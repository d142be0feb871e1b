// The "Intercut" command: the intercut movie of the front timeline window, made with FAKE scores
// standing in for missing ones, which are removed again afterwards. Main thread.
#pragma once

#include "platform/cf/types.h"

class Time_Line__;

// Checks the front timeline's rows and selection (each refusal told), then makes the movie.
// 0 done, -1 refused.
SInt32 Do_Intercut();
// The same for the timeline given.
SInt32 Do_Intercut(Time_Line__* timeline);
