// Closing the front window (the Close window command and Command-W). Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Posted after Close_Front_Window_s has closed a window, so that the start window may show itself.
extern const CFStringRef KQFrontWindowClosedNotification;

// While the Option key is held (asked once), closes every window of the type of the given one, the
// front one first, each as its close box does; stops at the first window that survives its close
// (a window that only hides itself). Nothing for a null window. 0.
SInt32 Close_Windows_of_Same_Type_while_Option_Key(WindowRef window);

// Closes the front visible program window that is neither the toolbar nor an overlay, as its close
// box does (with the save question of its kind), or with Option every window of its type: a floating dialog only when it has its object, a
// source movie window of a timeline by closing that timeline, a matrix organiser only hidden. Then
// one pending event is handled, the new front window takes the keyboard focus, and the start
// window may show itself. 1 at once while a previous call still runs (a save question's events);
// otherwise 0, also when there was no window to close.
SInt32 Close_Front_Window_s();
