// Where the shown code windows' buttons and the picture being coded lie on the screen, for the
// windows that open while a code window is shown to keep clear of. Main thread.
#pragma once

#include "platform/toolbox/quickdraw.h"

#include <optional>
#include <vector>

class CodeAreaControl_XB;
class NSWindow;

// The global rectangle on the screen that holds the shown code buttons of the area with what is
// drawn over their edges, cut to the part of the area that is scrolled into view; none without
// buttons in view.
std::optional<Rect> Code_Buttons_Screen_Rect(const CodeAreaControl_XB& area);

// The rectangles a window that opens keeps clear of: the buttons in view of every shown code
// window other than it and, withPicture, while any buttons are in view, the shown windows showing
// the picture being coded (the timeline's movie window, the capture windows) other than it.
std::vector<Rect> Coding_Areas_On_Screen(const NSWindow* opening, bool withPicture);
