#include "recorder_state.h"

namespace {

double (*g_captureTimeSource)() = nullptr;
WindowRef g_captureTargetWindow = nullptr;
SInt32 (*g_partUpdateSignal)(SInt32) = nullptr;
double (*g_timelineRecordingTime)(const Time_Line__*) = nullptr;

}  // namespace

void CAPTURE_HD__Set_Capture_Time_Source(double (*source)())
{
    g_captureTimeSource = source;
}

double CAPTURE_HD__Get_Total_Capture_Time()
{
    return g_captureTimeSource ? g_captureTimeSource() : -1;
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
    return g_partUpdateSignal ? g_partUpdateSignal(force) : 0;
}

void CAPTURE_HD__Set_Part_Update_Signal(SInt32 (*signal)(SInt32 force))
{
    g_partUpdateSignal = signal;
}

double CAPTURE__Timeline_Recording_Time(const Time_Line__* timeline)
{
    return g_timelineRecordingTime ? g_timelineRecordingTime(timeline) : -1;
}

void CAPTURE__Set_Timeline_Recording_Time_Source(double (*source)(const Time_Line__* timeline))
{
    g_timelineRecordingTime = source;
}
