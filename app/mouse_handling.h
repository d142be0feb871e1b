// Mouse handling of the Carbon-style pass of event sending: mouse-downs in the content of the older
// (Carbon-style) windows go to the window kind of the window's type (ui/windows/window_kind.h);
// clicks in Cocoa windows are the platform's. A change of active window refreshes what depends on
// the front window; mouse moves let the window kind under the pointer update its information
// strips and its cursor; where it sets none, the window's own (the arrow) stays. Main thread only.
#pragma once

#include "app/event_sending.h"
#include "platform/appkit/event.h"
#include "platform/toolbox/events.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Window parts of a mouse-down.
enum : SInt16 {
    kWindowPartNone = 0,
    kWindowPartMenuBar = 1,
    kWindowPartContent = 3,
    kWindowPartDrag = 4,
    kWindowPartGrow = 5,
    kWindowPartCloseBox = 6,
    kWindowPartZoomIn = 7,
    kWindowPartZoomOut = 8,
    kWindowPartCollapseBox = 11,
    kWindowPartProxyIcon = 12,
    kWindowPartToolbarButton = 13,
};

// Coming mouse-downs to ignore; counted down by Do_Mouse_Down.
extern SInt32 g_EVENT__ignore_mouse_down_events;
// The movie window that keyboard movie control prefers (movie/movie_control.h) is cleared
// on every change of window.

// The part of the window under a global point: content inside the port rectangle, drag above it
// in a titled window's title bar, none elsewhere.
SInt16 EVENT__Window_Part_at(WindowRef window, Point where);
// Handles the current mouse-down (g_EventRef, g_TheEvent); the part that was acted on, or
// kWindowPartNone when the click was ignored.
SInt16 Do_Mouse_Down();
// A mouse-down in the content of an older window at a global point: ignored (0) while the
// within-row sorter is the front window and the click is elsewhere, or for a window that is not
// registered; otherwise a window not yet in front of its class is brought forward (a timeline or
// source movie window with its partner just behind it; a search window lists every timeline's
// labels in its menus) and its kind takes the click (1). Outside a full-screen presentation the
// clicked window, unless it is a source movie window, is kept below the floating toolbar.
SInt32 Do_click_in_any_window(WindowRef window, Point where);
// 1 when the click lies outside the content of its window; 0 otherwise and without a window.
SInt32 EVENT__was_mouse_click_NOT_in_Cocoa_Content(NSEvent* event);
// The work after a change of active window.
void Handle_Event_Click_between_Windows();
// The mouse-moved work for the current event; 0.
SInt32 Do_Mouse_Moved_Event(EventRef event);
// Lets the window kind under the pointer set its cursor.
void Update_cursor_during_null_event(EventRef event, SInt32 unused);
