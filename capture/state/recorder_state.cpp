#include "capture/state/recorder_state.h"

namespace {

double (*g_captureTimeSource)() = nullptr;

}  // namespace

void CAPTURE_HD__Set_Capture_Time_Source(double (*source)())
{
    g_captureTimeSource = source;
}

double CAPTURE_HD__Get_Total_Capture_Time()
{
    return g_captureTimeSource ? g_captureTimeSource() : -1;
}
