// Focus events of the older (Carbon-style) windows: as the user focus moves into or out of a
// registered window, the work of a change between windows runs, except for the windows whose text
// keeps its own focus and the panels that ignore focus. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The focus moved into the window, which is hilited. 0.
SInt32 EVENT_HANDLER__Do_window_Focus_Acquired(WindowRef window);
// The focus left the window, which is unhilited; nothing else for a window that is not registered. 0.
SInt32 EVENT_HANDLER__Do_window_Focus_Relinquish(WindowRef window);
// Sends the platform's focus notices of the older windows to the two handlers above; once.
void EVENT_HANDLER__Observe_Focus_Events();
// "Cycle through windows": the backmost visible registered window comes to the front (a timeline
// or source movie window with its group), then the next event is handled. 0.
SInt32 EVENT__Cycle_Next_Window();
