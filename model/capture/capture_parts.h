// The number of movie parts of the running recording of the older capture window; the last one is
// still being written. Written by the recorder; main thread.
#pragma once

#include "platform/cf/types.h"

extern SInt32 g_current_Total_capturing_movie_Parts;
