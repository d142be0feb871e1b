// Whether the older capture window records. Nothing records at start; the older capture sets it
// when it starts recording and clears it when it stops; others only read it. Any thread.
#pragma once

#include "platform/toolbox/types.h"

#include <atomic>

extern std::atomic<SInt32> g_CAPTURING;
