// The main queue: work handed to the main thread from any thread. The run loop runs it (also from
// nested loops: a modal dialog, a loop pumping events), one after another, in the order in
// which it was posted. The application must exist; without it the work is dropped with a
// developer log line. Empty work is ignored.
#pragma once

#include <functional>

// Queues the work and returns at once, also on the main thread.
void dispatch_async_main(std::function<void()> work);

// Runs the work on the main thread and returns when it is done: inline when called on the main
// thread; otherwise the caller waits, so the main thread must not be waiting for the caller.
void dispatch_sync_main(const std::function<void()>& work);

// Queues the work to run once the first window larger than a pixel has been painted, so that what
// a start does not need for its first window waits until that window is on screen; queued at once
// when a window has already been painted. A run that paints no window runs the work a second after
// the first such call.
void dispatch_after_first_paint(std::function<void()> work);
// Whether the work after the first paint has been released: later work runs at once.
bool first_paint_released();
