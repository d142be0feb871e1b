// Focus events of the older (Carbon-style) windows: as the user focus moves into or out of a
// registered window, the window's text takes or gives up the keyboard focus (the live code matrix,
// the text windows, the find-text window, a spreadsheet's current cell); the panels that ignore
// focus do nothing, and every other window gets the work of a change between windows. Main thread
// only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Kinds of the focus events.
enum : UInt32 {
    kEventWindowFocusAcquired = 200,
    kEventWindowFocusRelinquish = 201,
};

// The focus event handler: the focus of that kind moved into or out of the window; ignored while
// printing (g_PRINTING_now). 0.
SInt32 EVENT_HANDLER__Focus_Acquire_and_Relinguish(WindowRef window, UInt32 kind);
// The focus moved into the window: its text is focused by its type (see above), a shown window in
// a host window of its own (timeline, movie and legacy code windows) becomes the key window when it
// can and is not a sheet, and the window is hilited. 0.
SInt32 EVENT_HANDLER__Do_window_Focus_Acquired(WindowRef window);
// The focus left the window: its text loses the focus (a spreadsheet keeps its framed cell), and
// it is unhilited; a window that is not registered is only unhilited. 0.
SInt32 EVENT_HANDLER__Do_window_Focus_Relinquish(WindowRef window);
// Sends the platform's focus notices of the older windows to the two handlers above; once.
void EVENT_HANDLER__Observe_Focus_Events();
// "Cycle through windows": the backmost visible registered window comes to the front (a timeline
// or source movie window with its group), then the next event is handled. 0.
SInt32 EVENT__Cycle_Next_Window();
