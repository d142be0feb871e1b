// Inside the platform layer only: the application's pass over the toolkit's events asks whether a
// discard of waiting input takes an event.
#pragma once

class QEvent;
class QObject;

namespace platform {

// True when a discard of waiting input (EventPump::discardWaitingInput) takes the event: it reaches
// no window, and the live input state follows it.
bool discardsInputEvent(QObject* receiver, QEvent* event);

}  // namespace platform
