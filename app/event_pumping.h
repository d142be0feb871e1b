// Event pumping for long operations on the main thread, the suspend counters that make a number of
// coming pump calls do nothing, and the null-event work: the periodic tasks of the windows and
// services, each throttled to its own interval (clock service), run on every null event and from
// the null-event timer.
//
// To dispatch is to pass the event through the application's event sending; a pump that receives
// no event within its wait still sends a null event, so pumping an empty queue keeps the
// null-event work and the delayed events going. Handling pending events is switched off: the
// pending-event operations only consume a suspended call. Main thread only.
#pragma once

#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window.h"
#include "platform/cf/types.h"

extern SInt32 g_EVENT__Handle_Event_Suspend__COUNT;
extern SInt32 g_EVENT__Handle_PENDING_Event_Suspend__COUNT;

// The counters are kept within 0..500.
void EVENT__Set_Handle_Event_SUSPEND_count(SInt32 n);
void EVENT__Set_Handle_PENDING_Event_SUSPEND_count(SInt32 n);
// 1 (and counts down) while the counter is above 0.
SInt32 EVENT__Handle_Event_is_SUSPENDED();
SInt32 EVENT__Handle_PENDING_Event_is_SUSPENDED();

// Consumes one suspended call when a counter is set; dispatches nothing; 0.
SInt32 Handle_Pending_Events(SInt32 n, SInt32 count);
SInt32 Handle_Pending_Events(SInt32 count);
// As Handle_Pending_Events(0, 0) once start-up has finished; otherwise nothing.
SInt32 Handle_Pending_Events();

// As Handle_Pending_Events(): the update and activate forms of the older code.
SInt32 Handle_UpDate_and_Activate_Event_only();
SInt32 Handle_UpDate_Event_only();
// Count the event suspend counter down while it is above 0 (the first answers the new value);
// otherwise as Handle_Pending_Events().
SInt32 Handle_Pending_UpDate_and_Activate_Event_only();
SInt32 Handle_Pending_Update_Events_Only();

// Takes the next event (waiting 0.001 s) and dispatches it; n times, at most 1000. Handle_Event___
// does so on any thread it is called on.
void Handle_Event();
void Handle_Event(SInt32 n);
void Handle_Event___();
// Takes the next mouse press, release or key press (waiting at most `seconds`) without dispatching
// it: gone from the queue, it is the current event (null when none came).
EventRef HANDLE_EVENT__Get_next_NSEvent(double seconds);
// On the main thread: one turn of idle time for the grabber capture windows; nothing elsewhere.
// The second form n times.
void Idle_();
void Idle_(SInt32 n);
// Do nothing.
void Simulate_Command_plus_Period();
void Simulate_Command_plus_Period(SInt32 n);
// Waits at most `seconds` for the next event and dispatches it; n times. 0.
SInt32 Handle_Event__Get_and_Send_EVENT(double seconds);
SInt32 Handle_Event__Get_and_Send_EVENT(double seconds, SInt32 n);
// Dispatches the events waiting, without waiting.
void Flush_EVENTS();
// Counts the event suspend counter down, or lets sources run (waiting 0.01 s) without taking user
// input; n times, at most 100.
void ReceiveNextEvent_dont_Pull();
void ReceiveNextEvent_dont_Pull(SInt32 n);

// The null-event work; 0.
SInt32 Do_NULL_Events();
// 1 (and stamps the slot) when at least `interval` seconds have passed since slot `index` last
// ran; 0 otherwise and for an index of 11 or more.
SInt32 Do_Null_Block(SInt32 index, double interval);
// Forgets when the slots last ran, so that each runs at its next call.
void Reset_Null_Block_Times();

// The drag tracker of the older windows, called by the null-event timer.
void KQTrackDrags();
// A drag released over an older window more than 5 points from its press: a spreadsheet window
// finishes it 0.01 s later, if it still exists. The second window is not read.
void KQHandleDragForOldWindows(WindowRef window, WindowRef second);
// Whether the two points are more than 5 apart.
bool KQMouseMoved(Point a, Point b);

// The character code of a raw key-down or key-repeat event; 0 otherwise.
UInt8 Get_Character_Key_from_EventRef(EventRef event);

// Called after memory operations; nothing to check here. 0.
SInt32 Check_for_Memory_Errors(ConstStr255Param text);
