// What the recorders offer the rest of the program. Whether an HD capture records is
// g_CAPTURING_HD (core/flags.h).
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;

// The HD recorder's total capture time in seconds, as the source the capture window registers
// answers it (RECORDER__capture_time); negative before a capture window registered one.
double CAPTURE_HD__Get_Total_Capture_Time();
void CAPTURE_HD__Set_Capture_Time_Source(double (*source)());

// The timeline window the HD recorder appends its recorded parts to; null while none records.
WindowRef CAPTURE_HD__Get_Capture_Target_Window();
void CAPTURE_HD__Set_Capture_Target_Window(WindowRef window);

// The recorders' part-update signal (CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part), as
// the capture registers it; nothing happens before it did. 0.
SInt32 CAPTURE_HD__Signal_Part_Update(SInt32 force);
void CAPTURE_HD__Set_Part_Update_Signal(SInt32 (*signal)(SInt32 force));

// The recording time of the recorder that captures into the timeline (RECORDER__timeline_time), as
// the capture registers it; -1 when none records into it or before one registered.
double CAPTURE__Timeline_Recording_Time(const Time_Line__* timeline);
void CAPTURE__Set_Timeline_Recording_Time_Source(double (*source)(const Time_Line__* timeline));
