#include "legacy_capture_state.h"
#include "capture_parts.h"

std::atomic<SInt32> g_CAPTURING{0};
SInt32 g_CAPTURING_and_PAUSED = 0;
SInt32 g_break_out_of_capturing = 0;
double g_SecondsN_start_time_of_first_movie_part = 0;
SInt32 g_current_Total_capturing_movie_Parts = 0;
double g_SecondsN_total_gap_between_captured_Movie_parts = 0;
