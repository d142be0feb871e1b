// The early event filters: step 1 of event sending, before the platform sees an event. A fixed
// chain of filters may take the event and so withhold it from the platform's handling (the
// Carbon-style pass runs in either case): Tab in an instance note window, blocked Control-key
// combinations and special keys of
// the instance edit movie, timelines, movie organisers and spreadsheets, a blocked menu shortcut,
// repeated events, and double clicks in the recorder window. The filters of window kinds that are
// not built yet take nothing. Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/toolbox/events.h"
#include "platform/cf/types.h"

// A character code the platform must not receive; 0 for none.
extern SInt32 g_Handle_Event__Get_EVENT_handle_myself_if_this_key;
// Set when the keyboard-capture filter took a key.
extern SInt32 g_EVENT_handled_do_no_more_processing;

// 1 when a filter took the event, else 0.
SInt32 HANDLE_EVENT__Process_Custom_events__Step_1(NSEvent* event);
// An Option press (Shift, Command and Control up) in the drawing layer over a source movie or movie
// display window drags the window's movie out instead of drawing: 1, also when the window has no
// object; 0 for any other event or window.
SInt32 Handle_click_and_drag_in_instance_Movies_402(NSEvent* event);
// When the key window is an instance note window linked to a timeline window, the timeline tabs to
// its next instance and plays it: 1; otherwise 0. The event is not read.
SInt32 KQIfIsNoteWindowKeyWindowAndLinkedToTimelineTABToTextInstanceAndPlay(NSEvent* event);
// 1 when a window object took the click; also run again after the event. A click in a timeline or
// source movie window brings its partner up right behind it (at once above the movie window while
// the two are grouped).

SInt32 Handle_Event__Process_Early_mouse_Clicks_for_Windows_1012(NSEvent* event);
// Unless timelines and movie windows are grouped: 0.1 s later, when both windows still exist, the
// partner is ordered directly below the clicked window.
void KQHandleUngroupedClickInTimelineOrSourceMovie(NSWindow* clicked, NSWindow* partner);
// 1 when the key is taken: Enter; Tab with key code 48; Control-left/right arrows; up and down
// arrows; only for raw key-down and key-repeat events.
SInt32 EVENT__Handle_special_keys_for___EDIT_INSTANCE_MOVIE___SPREADSHEET___MO_and_TL(SInt8 character, SInt16 keyCode);
// 1 for '=' with key code 50 while of Command, Shift, Option and Control exactly Shift and Control
// are held.
SInt32 Block_Menu_Keyboard_combination(EventRef event);
// 1 when the event has the time, class and kind of the last event tested (then remembered).
SInt32 EVENT_Is_this_a_repeat_event(EventRef event);
// 1 for a mouse-down less than 0.5 s after the last one let through, in a recorder window.
SInt32 EVENT__block_double_clicks_for_this_situation(EventRef event);
