// Local event monitors: a handler sees each mouse press and key press of the program whose type is
// in its mask, with the program window the input goes to (null when it goes to none of them), just
// before the window gets it. The input always goes on. Handlers run in the order they were added;
// one may add or remove monitors. Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/mouse_tracking.h"

#include <functional>

class NSWindow;

using NSEventMonitorHandler = std::function<void(NSEventType type, NSWindow* window)>;
using NSEventMonitorToken = UInt64;

// The mask may hold the left, right and other mouse-down types and the key-down type; other
// types are never seen. Answers a token above 0 for removeMonitor.
NSEventMonitorToken NSEvent_addLocalMonitorForEventsMatchingMask(NSEventMask mask, NSEventMonitorHandler handler);
// Nothing for 0 or a token already removed.
void NSEvent_removeMonitor(NSEventMonitorToken token);
