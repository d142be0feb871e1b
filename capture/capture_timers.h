// Timers held by the capture objects: retained when made, invalidated and released when done.
// Main thread.
#pragma once

#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/timer_modes.h"

#include <algorithm>
#include <utility>

// A scheduled timer that the caller holds; null when it cannot be made. It fires also while a
// modal question is up, so that a recording, its parts and its clock go on meanwhile.
inline NSTimer* retainedCaptureTimer(double seconds, bool repeats, NSTimer::Callback callback)
{
    NSTimer* timer = NSTimer::scheduledTimerWithTimeInterval(std::max(seconds, 0.001), repeats, std::move(callback));
    if (timer) {
        NSTimer_addToCommonModes(timer);
        timer->retain();
    }
    return timer;
}

// Stops and releases the held timer, if any.
inline void releaseCaptureTimer(NSTimer*& timer)
{
    if (!timer)
        return;
    timer->invalidate();
    timer->release();
    timer = nullptr;
}
