// Timers of the main run loop. A timer fires on the main thread when the run loop (or a loop
// pumping events) takes events; while a modal loop (a modal dialog or panel) runs, timers wait and
// fire afterwards. A late timer fires once, not once per missed interval. Intervals are whole milliseconds, at least 1. Main thread only.
#pragma once

#include "platform/cf/base.h"

#include <functional>

class NSTimer : public NSObject {
public:
    using Callback = std::function<void(NSTimer* timer)>;

    // Schedules a timer that fires after `seconds`, and again every `seconds` when it repeats.
    // The run loop holds a reference until the timer is invalidated; a one-shot timer is
    // invalidated after it fires. The result is autoreleased: retain it to keep it longer.
    // Null without a callback, without an application, or off the main thread.
    static NSTimer* scheduledTimerWithTimeInterval(double seconds, bool repeats, Callback callback);

    // Stops the timer for good, drops its callback and releases the run loop's reference. Safe
    // inside the timer's own callback and more than once.
    void invalidate();
    bool isValid() const { return timerId_ != 0; }
    // Seconds between fires of a repeating timer; 0 for a one-shot timer.
    double timeInterval() const { return repeats_ ? seconds_ : 0.0; }

    CFTypeID typeID() const override;

private:
    friend class NSTimerRunLoop;
    NSTimer(double seconds, bool repeats, Callback callback);
    void fire();

    double seconds_;
    bool repeats_;
    Callback callback_;
    int timerId_ = 0;
    bool firing_ = false;
};
