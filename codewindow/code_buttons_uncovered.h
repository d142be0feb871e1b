// While a code window is shown, the windows that show after it leave its buttons and the picture
// being coded (the timeline's movie window, the capture windows) uncovered: each is moved beside
// them on its screen (made smaller where it must, not below the smallest size of its type) and,
// where there is no room, ordered behind the windows it still covers. Main thread.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/toolbox/quickdraw.h"

#include <optional>

class CodeAreaControl_XB;
class NSWindow;

// The global rectangle on the screen that holds the shown code buttons of the area with what is
// drawn over their edges, cut to the part of the area that is scrolled into view; none without
// buttons in view.
std::optional<Rect> Code_Buttons_Screen_Rect(const CodeAreaControl_XB& area);

// Observes the windows shown from now on for the code window; the token ends it.
NSNotificationCenter::Token Keep_Code_Buttons_Uncovered(NSWindow* codeWindow);
