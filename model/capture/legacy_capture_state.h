// Whether the older capture window records. Nothing records at start; the older capture sets it
// when it starts recording and clears it when it stops; others only read it. Any thread.
#pragma once

#include "platform/cf/types.h"

#include <atomic>

extern std::atomic<SInt32> g_CAPTURING;
// While the older capture window's recording is paused; set to end that recording (End, the stop
// key, another computer's stop, the recording scheduler's stop, a fatal condition); the recording
// clears it when it starts. Main thread.
extern SInt32 g_CAPTURING_and_PAUSED;
extern SInt32 g_break_out_of_capturing;
// The older recorder's clock: the uptime (seconds) when its first movie part started, and the sum
// of the gaps between its parts. Written by the recorder; main thread.
extern double g_SecondsN_start_time_of_first_movie_part;
extern double g_SecondsN_total_gap_between_captured_Movie_parts;
