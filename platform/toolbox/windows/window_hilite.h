// The hilite state of a window: whether the window is drawn as the active one. A new window is not
// hilited; the state goes with the window. Main thread only.
#pragma once

#include "platform/toolbox/windows/window.h"

// Sets the window's hilite state; nothing for a reference that is not live.
void HiliteWindow(WindowRef window, Boolean hilited);
// false for a reference that is not live.
Boolean IsWindowHilited(WindowRef window);
