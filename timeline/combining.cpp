#include "timeline/combining.h"

SInt32 g_SKIP_WHEN_COMBINING_TIMELINES = 0;
