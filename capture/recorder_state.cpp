#include "capture/recorder_state.h"

SInt32 Uncollapse_Capture_Window()
{
    return 0;
}

double CAPTURE_HD__Get_Total_Capture_Time()
{
    return -1;
}
