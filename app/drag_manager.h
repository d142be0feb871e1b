// The Drag Manager's handlers for every older window: a drag over a spreadsheet keeps its text cells
// laid out, and every drop on an older window is refused. Main thread only.
#pragma once

#include "platform/appkit/services/pasteboard.h"

// Installs both handlers; 0 when the receive handler was installed. A tracking handler that cannot
// be installed is told to the user, a receive handler on the diagnostic console.
[[nodiscard]] OSErr Initialise_DragManager();
// Every tracking message over a spreadsheet window with its sheet lets the sheet handle the drag. 0.
[[nodiscard]] OSErr MyDragTrackingHandler(DragTrackingMessage message, NSWindow* window, void* refCon, DragRef drag);
// 1: the drop is refused.
[[nodiscard]] OSErr MyDragReceiveHandler(NSWindow* window, void* refCon, DragRef drag);
// Both do nothing: 0.
SInt32 MyDoPictureDrag();
SInt32 DRAG__Cover_All_Windows_if_movie_is_being_dragged();
