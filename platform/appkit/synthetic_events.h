// Events that the program makes (the remote controls' key presses), sent the way of delivered
// input: through the application's pass over input events (NSApplication::setSendEventHook), whose
// sendToPlatform hands the event to the key window (NSWindow::sendEvent); without a pass, straight
// to the key window; nothing without one. The caller records the event's Carbon form first
// (recordInputEvent), as the toolkit's input is recorded. Synchronous. Main thread only.
#pragma once

class NSEvent;

namespace platform {

void sendProgramEvent(NSEvent* event);

}  // namespace platform
