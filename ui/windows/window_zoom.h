// Zooming and growing of the older windows by their type. The zoom button of a window-class
// window or a spreadsheet asks Do_Zoom_Window, which hands it to the zoom of its type's kind
// (WindowKind::zoom), or else keeps the window on the screen. A size
// change that the user made (the platform's content update) reaches Handle_Grow_Window, which
// redraws the window as its base type asks and re-evaluates the scroll bars and grow controls.
// Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The zoom button was clicked: nothing for a window that is not the program's own; the zoom of its
// type's kind; any other type is moved onto the screen when needed and its height
// reduced when it is too tall for the main screen. 0.
SInt32 Do_Zoom_Window(WindowRef window);

// The user resized the window: windows of base type 14 and 138 to 142 resize themselves; every
// other registered window draws its content at the new size (EVENT_HANDLER__Update_Window). Then
// the scroll bars and grow controls of all windows are re-evaluated. 0.
SInt32 Handle_Grow_Window(WindowRef window);
