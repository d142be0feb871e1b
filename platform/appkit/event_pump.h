// The event pump of the program's waiting loops: dispatching the events already waiting, waiting
// a bounded time for the next one, the state of the mouse buttons, and plain sleeps.
// The system pump works over the application's run loop (without an application it only sleeps).
// Time passes through the clock service: under a FakeClock the system pump never blocks, it
// dispatches what is waiting and moves the fake clock forward by the time it would have waited,
// so that loops that wait for the clock always end in tests. Tests that script input install a
// pump of their own. Main thread only.
#pragma once

#include "platform/cf/types.h"

namespace platform {

// Mouse buttons as a mask: bit 0 the primary button, bit 1 the secondary, bit 2 the middle one.
enum : UInt32 {
    kPrimaryMouseButton = 1,
    kSecondaryMouseButton = 2,
    kMiddleMouseButton = 4,
};

// The kinds of waiting input that discardWaitingInput drops.
enum class WaitingInput {
    mouse,      // presses, releases, moves and drags of the mouse
    keyboard,   // key presses, releases and repeats
    mouseDowns, // presses of any mouse button only
};

class EventPump {
public:
    virtual ~EventPump() = default;
    // Dispatches the events already waiting; never waits.
    virtual void processPendingEvents() = 0;
    // Waits up to `seconds` for the next event and dispatches what has arrived.
    virtual void dispatchNextEvent(double seconds) = 0;
    // Waits up to `seconds` for a mouse press, mouse release or key press, dispatching other
    // events meanwhile. True when one came: it is taken from the queue, recorded as the current
    // event (platform/toolbox/events.h) and not dispatched. Input that arrives with it (the
    // release of a quick click) is dispatched as usual and leaves it the current event.
    virtual bool takeInputEvent(double seconds) = 0;
    // Lets timers and other sources run for up to `seconds`, returning early once something has
    // been handled; user input stays queued.
    virtual void runUntilEvent(double seconds) = 0;
    // The mouse buttons down now; 0 when none.
    virtual UInt32 mouseButtons() = 0;
    // Sleeps for `seconds` (nothing for zero or less) without dispatching anything.
    virtual void sleep(double seconds) = 0;
    // Drops the waiting input events of the kind, without waiting: no window receives them, the
    // live state of keys and buttons follows them, and the current event stays as it was. Other
    // waiting events are dispatched meanwhile. A scripted pump has nothing waiting.
    virtual void discardWaitingInput(WaitingInput) {}
};

// The process-wide pump; the system pump unless a test installed another.
EventPump& eventPump();
// Installs a pump (null restores the system pump). The caller keeps ownership.
void setEventPump(EventPump* replacement);

}  // namespace platform
