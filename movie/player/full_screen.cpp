#include "movie/player/full_screen.h"

SInt32 g_FULL_SCREEN_MOVIES_ON = 0;
