#include "app/preference_flags.h"

SInt32 g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS = 0;
SInt32 g_LONG_FILE_NAMES___allow = 0;
