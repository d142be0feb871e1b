// The timeline of a window. Main thread.
#pragma once

#include "platform/appkit/window.h"
#include "platform/toolbox/window.h"

class Time_Line__;

// The timeline of a timeline window; null for a null window, for a window that is not a registered
// timeline window (closed, or of another type) and for a timeline that is closing. The Cocoa form
// takes any pointer, also one to a window that has gone, and looks the Cocoa window up first, then
// its Carbon reference.
Time_Line__* timelineOfWindow(WindowRef window);
Time_Line__* timelineOfWindow(NSWindow* window);
// The Cocoa window's when one is given, else the reference's.
Time_Line__* timelineOfWindow(NSWindow* window, WindowRef windowRef);

// The timeline object of a timeline window, closing or not; a null window is logged and answers
// null, a window of another type is reported (Do_Death_Message) and answers null.
Time_Line__* Class_TiLi(WindowRef window);
