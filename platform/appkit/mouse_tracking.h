// Waiting for the next mouse event of a window, for the loops that follow a drag until the button
// goes up. While a loop waits, the layer offers every event that a window is sent (the toolkit's
// mouse input, program events) to the wait first: an event of the window of the types in the mask
// is taken and not sent on; everything else is handled as usual. Events of the mask that arrive
// with the one taken, in the same pass, are kept in order for the window's next waits. Waits run
// through the event pump (event_pump.h), so a test that installs a pump of its own scripts the
// input. A wait inside a wait takes the events until it ends. Main thread only.
#pragma once

#include "platform/cf/base.h"
#include "platform/toolbox/events.h"

class NSEvent;
class NSWindow;

using NSEventMask = UInt64;

constexpr NSEventMask NSEventMaskFromType(unsigned long type) { return NSEventMask{1} << type; }

namespace platform {

// The next event of the mask sent to the window within `seconds` of the clock service, dispatching
// other events meanwhile; null at the deadline or once the window closes.
CFRef<NSEvent*> nextEventMatchingMask(NSWindow* window, NSEventMask mask, double seconds);
// Called by the layer for each event a window is sent: true when a waiting loop took it.
bool takeTrackedEvent(const NSWindow* window, const NSEvent* event);

}  // namespace platform
