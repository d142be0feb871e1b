#include "capture/recorder_state.h"

SInt32 Uncollapse_Capture_Window()
{
    return 0;
}
