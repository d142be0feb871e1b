// The full-screen presentation of movies, as far as other subsystems already read it.
#pragma once

#include "platform/toolbox/types.h"

// Non-zero while a full-screen movie presentation is running.
extern SInt32 g_FULL_SCREEN_MOVIES_ON;
