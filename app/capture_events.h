// Event handling while an older (grabber) capture records, and the small focus and presentation
// rules around it. The capture's idle loops take at most one event every 5 ms through event
// sending (whose key and mouse passes route them to the recording) and run a reduced set of
// throttled tasks, so that coding and windows go on without starving the recorder. Main thread
// only.
#pragma once

#include "platform/cf/types.h"

#include "platform/toolbox/windows/window.h"

class NSWindow;

// The capture asks for no event handling while set.
extern SInt32 g_CAPTURING__dont_process_events;
// When the capture handling last took an event (seconds of SecondsN).
extern double g_last_time_event_got_during_capture;
// Non-zero: the next call takes an event within the 5 ms limit.
extern UInt8 g_skip_the_next___Handle_Event__Get_EVENT;
// Set to have the front instance edit movie presented full screen at the next null-event work.
extern SInt32 g_FULL_SCREEN_PRESENTATION__present_front_movie_requested;

// While a grabber recording runs (g_CAPTURING) and does not refuse events: at most every 5 ms,
// takes one event and sends it; after a null record runs the throttled tasks (matrix recount 0.07
// s, time bar 0.1 s, battery and repeated XML import 1 s, user activity 6 s) and serves the delayed
// events; on the activation of the application stops the movies and brings every window forward
// with the timelines behind the black capture background. The lagged code buttons are served
// after every event. 0.
SInt32 Handle_Event_during_capturing();
// The redrawing of a window that the user resized while a grabber recording runs: idle time for the
// grabber before and after; between them movie display and timeline windows draw their content
// through their host, the old capture window and the window-class windows through their kind; the
// other types draw nothing. False, nothing done, while no recording runs.
bool Do_Windows_Update_during_CAPTURING(WindowRef window);
// Whether a recorder window is open.
bool KQChechIfHDCaotureWindowExists();
// Takes and drops the next input event (waiting at most 0.1 s), makes the window key and orders
// it front, then takes and drops the next one again.
void KQAllowTextEntryWindowToRemainFocused(NSWindow* window);
// When a presentation was requested and none runs: clears the request and presents the front
// instance edit movie full screen, then releases the swallowed screen-update enables. Run by the
// null-event work.
void FULL_SCREEN_PRESENTATION__Present_Front_Movie_when_ready();
