// What the recorders offer the rest of the program. Whether an HD capture records is
// g_CAPTURING_HD (core/flags.h).
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;

// The HD recorder's total capture time in seconds (modelServices().captureTime); negative before
// it is set.
double CAPTURE_HD__Get_Total_Capture_Time();

// The timeline window the HD recorder appends its recorded parts to; null while none records.
WindowRef CAPTURE_HD__Get_Capture_Target_Window();
void CAPTURE_HD__Set_Capture_Target_Window(WindowRef window);

// The grabber's recording timeline window while it records; null otherwise. Main thread.
WindowRef CAPTURE__Get_Grabber_Timeline_Window();
void CAPTURE__Set_Grabber_Timeline_Window(WindowRef window);
// The timeline window that the running capture codes into from its start, shown or hidden: the HD
// recorder's target while g_CAPTURING_HD, else the grabber's while g_CAPTURING; null when none.
WindowRef CAPTURE__Coding_Timeline_Window();

// The recorders' part-update signal (modelServices().partUpdateSignal); nothing happens before it
// is set. 0.
SInt32 CAPTURE_HD__Signal_Part_Update(SInt32 force);

// The recording time of the recorder that captures into the timeline
// (modelServices().timelineRecordingTime); -1 when none records into it or before it is set.
double CAPTURE__Timeline_Recording_Time(const Time_Line__* timeline);
