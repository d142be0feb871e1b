// Showing what was drawn into a window's port. Drawing into a port reaches the screen when the
// window next paints; these calls ask for that paint now (flush) or mark part of the window as
// needing it (invalidate: that rectangle, in the port's local coordinates, repaints). A reference that is not live is
// refused with errInvalidWindowPtr. Main thread only.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

[[nodiscard]] OSStatus HIWindowFlush(WindowRef window);
[[nodiscard]] OSStatus InvalWindowRect(WindowRef window, const Rect* bounds);
