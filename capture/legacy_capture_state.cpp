#include "capture/legacy_capture_state.h"

std::atomic<SInt32> g_CAPTURING{0};
