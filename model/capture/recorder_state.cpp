#include "recorder_state.h"

#include "core/flags.h"
#include "model/capture/legacy_capture_state.h"
#include "model/services.h"

namespace {

WindowRef g_captureTargetWindow = nullptr;
WindowRef g_grabberTimelineWindow = nullptr;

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

WindowRef CAPTURE__Get_Grabber_Timeline_Window()
{
    return g_grabberTimelineWindow;
}

void CAPTURE__Set_Grabber_Timeline_Window(WindowRef window)
{
    g_grabberTimelineWindow = window;
}

WindowRef CAPTURE__Coding_Timeline_Window()
{
    if (g_CAPTURING_HD)
        return g_captureTargetWindow;
    return g_CAPTURING ? g_grabberTimelineWindow : nullptr;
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
