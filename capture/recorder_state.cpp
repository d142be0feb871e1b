#include "capture/recorder_state.h"

#include "capture/recorder_entry.h"

double CAPTURE_HD__Get_Total_Capture_Time()
{
    return RECORDER__capture_time();
}
