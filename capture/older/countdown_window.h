// The capture count-down window (window type 20): the analyst sets the start and end of one
// grabber recording as times of day and presses "Begin countdown"; the window counts down, closes
// three seconds before the start, and the recording starts and later stops by itself once the span
// from start to end has been recorded. Times of day are typed as "HH:MM:SS". While the count-down
// runs the window turns green-blue with the time until the start in red, and the program keeps
// handling events, so "Stop countdown" (which closes the window) or closing it calls the recording
// off. One window at a time. Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// When the running grabber recording must stop: seconds since 1 January 1904; 0 for no limit.
extern double g_break_out_of_capture_at_Seconds;

// The local time of day of an absolute time, in seconds since midnight.
double localSecondsOfDay(CFAbsoluteTime time);
// "HH:MM:SS" of seconds of the day.
std::string countdownTimeOfDay(double seconds);

// What the window shows: the time until the start and the span recorded, each within a day.
struct CountdownFigures {
    double startsIn = 0;
    double recordFor = 0;
};
CountdownFigures countdownFigures(double start, double end, double now);
// What the wait works with: a start up to 5 s past counts as now, an earlier one as tomorrow; an
// end before the start is on the next day.
struct CountdownWait {
    double remaining = 0;   // seconds until the start
    double duration = 0;    // seconds to record
};
CountdownWait countdownWait(double start, double end, double now);

// Opens the window (start in ten minutes, end ten minutes later) or brings the open one forward.
WindowRef Create_new_Count_Down_Timer_Class_Window();
// Called by the grabber recording before its first part: 0 to record now (the stop time is set
// when a count-down ran), -1 without a count-down window, -10 when the count-down was called off.
SInt32 Wait_for_Count_Down_Timer_Before_Capturing(WindowRef window);
// Refreshes the times shown, at most every 8 ticks for a non-zero tick count.
void Do_Null_Event_For_Count_Down_Timer(UInt32 ticks);
// The open window's text fields, for the menu and tests: sets the start and end times of day.
bool COUNTDOWN__Set_Times(const std::string& start, const std::string& end);
// Presses "Begin countdown" or "Stop countdown" of the open window.
void COUNTDOWN__Press_Begin();
