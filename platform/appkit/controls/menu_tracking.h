// Whether a menu of the toolkit is open: a pop-up, context or menu bar menu tracks the mouse
// itself, and the program's own timed work on the pointer (tool tips) waits meanwhile, as timers
// of the default mode wait while a menu is tracked. Main thread.
#pragma once

namespace platform {

bool isMenuOpen();

}  // namespace platform
