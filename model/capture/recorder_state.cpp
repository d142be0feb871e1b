#include "recorder_state.h"

#include "model/capture/services.h"

namespace {

WindowRef g_captureTargetWindow = nullptr;

}  // namespace

double CAPTURE_HD__Get_Total_Capture_Time()
{
    const auto source = modelServices().captureTime;
    return source ? source() : -1;
}

WindowRef CAPTURE_HD__Get_Capture_Target_Window()
{
    return g_captureTargetWindow;
}

void CAPTURE_HD__Set_Capture_Target_Window(WindowRef window)
{
    g_captureTargetWindow = window;
}

SInt32 CAPTURE_HD__Signal_Part_Update(SInt32 force)
{
    const auto signal = modelServices().partUpdateSignal;
    return signal ? signal(force) : 0;
}

double CAPTURE__Timeline_Recording_Time(const Time_Line__* timeline)
{
    const auto source = modelServices().timelineRecordingTime;
    return source ? source(timeline) : -1;
}
