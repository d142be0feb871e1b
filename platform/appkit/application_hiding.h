// Hiding the program and the other programs, as far as the X11 window manager allows: hiding the
// program asks the window manager to minimise its visible windows (the user brings them back from
// the window manager); hiding the others asks it to iconify the top-level windows of the other
// programs that it lists (_NET_CLIENT_LIST), by the ICCCM iconify request; showing all restores
// the program's minimised windows and maps the windows it iconified. Without an X11 display (offscreen, Wayland) the others are left alone. Main thread.
#pragma once

#include <cstddef>

namespace platform {

void hideApplication();
bool isApplicationHidden();
// The number of windows of other programs asked to iconify.
std::size_t hideOtherApplications();
void unhideAllApplications();

}  // namespace platform
