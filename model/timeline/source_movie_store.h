// Storing a timeline's changed source movie into its movie file: the movie windows answer it once
// they are linked (set at start-up); until then it stores nothing and answers 0. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <functional>

class Time_Line__;

// 0, or -1 when the movie could not be written into its file.
std::function<SInt32(Time_Line__&)>& TIMELINE__Store_Source_Movie();
