// The program-wide state of combining timelines into one. While timelines are combined, the
// per-change work that would run once per added instance (change notices, matrix recounts,
// redraws, backups) is skipped; the combining does it once at the end. Main thread.
#pragma once

#include "platform/toolbox/types.h"

extern SInt32 g_SKIP_WHEN_COMBINING_TIMELINES;   // 1 while timelines are combined, else 0
