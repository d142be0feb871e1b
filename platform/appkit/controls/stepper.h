// A stepper: two arrows that raise and lower a value between a minimum and a maximum by its
// increment. A click in the upper half steps up, in the lower half down; the value stops at the
// ends (or wraps round to the other end when the stepper wraps), and each step is the user's
// change of value (controls.h), sending the action. Made with minimum 0, maximum 59, increment 1,
// value 0, not wrapping. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"

class NSStepper : public NSControl {
public:
    explicit NSStepper(NSRect frame);

    double minValue() const { return min_; }
    void setMinValue(double value) { min_ = value; }
    double maxValue() const { return max_; }
    void setMaxValue(double value) { max_ = value; }
    double increment() const { return increment_; }
    void setIncrement(double increment) { increment_ = increment; }
    bool valueWraps() const { return wraps_; }
    void setValueWraps(bool wraps) { wraps_ = wraps; }

    // One step up (direction > 0) or down, as a click on that arrow.
    void step(int direction);
    // Steps by the half of the stepper that the event's location falls in.
    void mouseDown(const NSEvent* event) override;
    void drawRect(NSRect dirtyRect) override;

private:
    double min_ = 0;
    double max_ = 59;
    double increment_ = 1;
    bool wraps_ = false;
};
