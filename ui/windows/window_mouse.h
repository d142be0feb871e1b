// The mouse in a timeline window's content, for the window's own tracking loops.
#pragma once

#include "platform/toolbox/windows/window.h"

// The mouse now, in the window's local (content) coordinates.
Point timelineWindowMouse(WindowRef window);
