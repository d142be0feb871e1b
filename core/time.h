// The program's clock, the ways of waiting built on it, and the unique identifiers.
// The clock value is the monotonic time since the machine started, in seconds, read from the
// clock service (a fake one in tests); it never goes backwards. Ticks count 1/60 s of it.
// Waits go through the platform's event pump and never spin: under a fake clock they move it on
// instead of blocking. Unique time values are the wall time at program start (seconds since
// 1 January 1904) plus the monotonic time since, strictly increasing within a run and ordered
// across runs and restarts of the machine. Main thread, except the unique-id functions, which
// lock their state and may be called from any thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// The clock value; the three are the same.
double Secs();
double Secs_();
double SecondsN();
// One stopwatch for the whole process: Secs_Zero starts it, Secs_Elapsed reads it (the full clock
// value when it was never started).
void Secs_Zero();
double Secs_Elapsed();

// Throttles and pauses.
// 1 (and remembers the time) when at least `seconds` have passed since the last 1; else 0.
SInt32 Do_if_more_than_last_time(double seconds);
// Sleeps until `seconds` after the end of the previous Pause (not at all when that has passed).
void Pause(double seconds);
// 1 (and remembers the tick count) when at least `ticks` ticks have passed since the last 1; else 0.
SInt32 Ticks_have_elapsed(SInt32 ticks);
// Waits until the tick count differs from the one it returned last time, then returns the new one.
UInt32 Wait_same_Tick();
SInt32 mDelay(SInt32 ticks);   // does nothing; 0

// Waiting for the user.
// Handles the waiting events, then waits until a mouse button is down or a mouse or key event
// comes (that event is taken, not dispatched). 0.
SInt32 Wait();
// The same, letting a collapsed capture window come back after each poll. 0.
SInt32 Wait_for_Event();
// Returns after `seconds` or once a mouse button has been pressed and released, whichever comes
// first; returns the last mouse button state read.
SInt32 Wait(double seconds);
// Lets timers and other sources run until an event arrives or `seconds` (0.01 by default) pass;
// user events stay queued. 0.
SInt32 EVENT__Receive_next_Event_dont_pull(double seconds);
SInt32 EVENT__Receive_next_Event_dont_pull();

// Keeping the machine and display awake. Both return 1 when they told the system, else 0.
// At most once every 3 seconds.
SInt32 UpdateSystemActivity_();
// Only while an HD capture records: every 5 seconds or more (the first call only starts counting).
SInt32 UpdateSystemActivity_during_Capture();

// Unique identifiers. The identifier text of a value is value x 100,000 x 100,000 written without
// decimals (20 digits today); byte-string forms hold it reversed, fastest-changing digit first.
// Sets the base of the unique time values; called once at start-up, before any identifier.
void Initialise_Unique_ID_Time();
// A new unique time value, larger than every one handed out before in this run and with an
// identifier text of its own.
double Unique_ID_Time();
// d = the reversed identifier text of a new value. 0.
SInt32 Unique_ID_Time(StringPtr d);
// Gives d a new reversed identifier when it holds 15 characters or fewer (1); else leaves it (0).
SInt32 Unique_ID_if_0(StringPtr d);
// r = a new string (the caller releases it) of a new identifier text, not reversed. r must be
// null; a non-null r is logged and overwritten without being released. 0.
SInt32 Unique_ID_cfString(CFStringRef& r);
// A new mutable string (the caller releases it): "Movie_" and a new identifier text; null when
// the string cannot be made.
CFMutableStringRef Unique_temp_file_Name();

// Process-wide state of the functions above (main thread; the unique-id pair under its lock).
extern double g_start_seconds_Unique_ID_Time;   // unique value base: wall time at start less the clock then; 0 until set
extern double g_last_unique_time;               // the last unique time value handed out
extern double sg_remember_current_secs;         // Secs_Zero
extern double g_last_time__Do_if_more_than_last_time;
extern double sg_last_time_Paused_SecondsN;
extern UInt32 sg_last_time_Ticks_have_elapsed_was_achieved;
extern UInt32 sg_last_TickCount;                // Wait_same_Tick
extern double sg_last_time_UpdateSystemActivity_;
extern double sg_last_time_UpdateSystemActivity_during_Capture;
