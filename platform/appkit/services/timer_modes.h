// The run loop modes of a timer (platform/appkit/services/timer.h). A timer waits while a modal loop runs
// unless it was added to the common modes, the modal-panel mode among them: the timers that must go
// on under a modal question, such as a recording's clock and the coding timer. Main thread only.
#pragma once

class NSTimer;

// The timer fires also while a modal loop (a modal dialog or panel) runs. Nothing for null or an
// invalidated timer.
void NSTimer_addToCommonModes(NSTimer* timer);
