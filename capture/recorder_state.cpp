#include "capture/recorder_state.h"

std::atomic<SInt32> g_CAPTURING_HD{0};

SInt32 Uncollapse_Capture_Window()
{
    return 0;
}
