// The application's event pumps (app/event_pumping.h) for work that keeps the main thread: the
// groups above core reach them here, core through its services. Main thread only.
#pragma once

#include "platform/cf/types.h"

namespace core {

// Lets the events waiting be handled. 0.
SInt32 handlePendingEvents();
// Waits at most `seconds` for the next event and dispatches it. 0.
SInt32 handleNextEvent(double seconds);
// The event handling of a grabber recording's wait loop.
SInt32 handleEventDuringCapturing();
// One turn of idle time for the captures that need it.
void idle();
// The work of the program coming back to the front.
void programSwitchedIn();

}  // namespace core
