#include "capture/recorder_state.h"

double CAPTURE_HD__Get_Total_Capture_Time()
{
    return -1;
}
