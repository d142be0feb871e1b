// Button pictures drawn in code: the picture numbers of the old-style buttons that have no image
// among the resources get a size and a look here. Looks: 0 and 1 plain, 2 pressed (darker), 3
// dimmed; any other look is drawn plain. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

// The picture's bounds at the origin; empty for a number that is not drawn here.
Rect Drawn_Button_Picture_Rect(SInt32 picture);
// Draws the picture into the window's port with its top-left corner at (x, y) (local
// coordinates); false for a number that is not drawn here or a window without a port.
bool Draw_Drawn_Button_Picture(WindowRef window, SInt32 picture, SInt32 x, SInt32 y, SInt32 look);
