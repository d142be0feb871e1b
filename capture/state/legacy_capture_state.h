// Whether the older capture window records. Nothing records at start; the older capture sets it
// when it starts recording and clears it when it stops; others only read it. Any thread.
#pragma once

#include "platform/toolbox/types.h"

#include <atomic>

extern std::atomic<SInt32> g_CAPTURING;
// While the older capture window's recording is paused; set to end that recording (End, the stop
// key, another computer's stop, a fatal condition). Main thread.
extern SInt32 g_CAPTURING_and_PAUSED;
extern SInt32 g_BREAK_OUT_OF_CAPTURE;
// The older recorder's clock: the uptime (seconds) when its first movie part started, and the sum
// of the gaps between its parts. Written by the recorder; main thread.
extern double g_SecondsN_start_time_of_first_movie_part;
extern double g_SecondsN_total_gap_between_captured_Movie_parts;
