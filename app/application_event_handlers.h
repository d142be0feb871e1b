// The application's and the older windows' own event handlers: a change of the screen area
// redraws the Carbon-style windows, zooms every movie display window back to its movie size and
// redraws the timeline play-heads; minimising a movie display window clears the overlay window
// over its movie and restoring it fits the overlay again. Activation and deactivation of the
// application are left to the platform and need no work here. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The kinds of the application events that the application handler receives.
enum : UInt32 {
    kEventAppAvailableWindowBoundsChanged = 110,
};
// The window events of the collapse handler.
enum : UInt32 {
    kEventWindowExpanded = 70,
    kEventWindowCollapsing = 86,
};

// Draws the content of every window made through the Carbon calls, hidden ones too, front to back
// (WINDOW__Draw_Content; also when the machine wakes).
void KQRedrawAllCarbonWindows();
// Kind 110 redraws the Carbon-style windows; every other kind is handled without work. 0.
SInt32 EVENT_HANDLER__APPLICATION_Event(UInt32 kind);
// Posts the application's own event that handles a change of the available window bounds on a
// later turn of the event loop. 0.
SInt32 EVENT_HANDLER__Send_EVENT_to_Handle_Available_Window_Bounds_Changed();
// Every window redisplays, every timeline redraws its play-head, and every movie display window
// zooms back to its movie size. Off the main thread nothing is done. 0.
SInt32 EVENT_HANDLER__Handle_Available_Window_Bounds_Changed();
// Collapsing (86) or expanding (70) a movie display window with its object; other windows and
// kinds are handled without work. 0.
SInt32 EVENT_HANDLER__Collapse_Window(WindowRef window, UInt32 kind);
// Sends the platform's screen-change and minimise notices to the handlers above; once.
void EVENT_HANDLER_INSTALL__Application_Handlers__912();
