#include "core/flags.h"

SInt32 g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS = 0;
SInt32 g_LONG_FILE_NAMES___allow = 0;
SInt32 g_Done_so_QUIT = 0;
SInt32 g_Cancel_Button_clicked = 0;
std::atomic<SInt32> g_CAPTURING_HD{0};
SInt32 g_CAPTURING_HD__is_finishing_up_now = 0;
SInt32 g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE = 0;
SInt32 g_SKIP_WHEN_COMBINING_TIMELINES = 0;
SInt32 g_QUICK_OPEN_TIMELINES_for_SEARCH = 0;
SInt32 g_do_fast_EVENTS_for_a_while = 0;
SInt32 g_FULL_SCREEN__MOVIES_ON = 0;
SInt32 g_temp_disable_full_screen_movie_synching = 0;
SInt32 g_PREFERENCE_option_LOOP_ON = 0;
