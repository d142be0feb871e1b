// The small views of the floating movie controls: the rounded grey background of the floating
// panels, and the slider of the controls, drawn by its slider cell, that tells a delegate when the
// mouse goes down on it and when it is released. Main thread only.
#pragma once

#include "slider_cell.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/view.h"

#include <utility>

class KQFloatingControlView : public NSView {
public:
    explicit KQFloatingControlView(NSRect frame) : NSView(frame) {}
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }
    // Clears the dirty rectangle and fills the bounds, rounded by 7, with a light grey gradient.
    void drawRect(NSRect dirtyRect) override;
};

class KQSlider;

class KQSliderMouseEventDelegate {
public:
    virtual ~KQSliderMouseEventDelegate() = default;
    virtual void slider_mouseDown(KQSlider* slider, const NSEvent* event) = 0;
    virtual void slider_mouseUp(KQSlider* slider, const NSEvent* event) = 0;
};

// A horizontal slider between a minimum and a maximum (0 and 1 when made). A press tells the
// delegate, then the knob follows the mouse and the action is sent at every move until the
// release, which tells the delegate again.
class KQSlider : public NSControl {
public:
    explicit KQSlider(NSRect frame);

    // The cell that draws the slider (a default cell when made); retained.
    ZBSliderCell* cell() const { return cell_.get(); }
    void setCell(ZBSliderCell* cell);

    double minValue() const { return min_; }
    void setMinValue(double value);
    double maxValue() const { return max_; }
    void setMaxValue(double value);
    KQSliderMouseEventDelegate* delegate() const { return delegate_; }
    void setDelegate(KQSliderMouseEventDelegate* delegate) { delegate_ = delegate; }
    bool isTracking() const { return tracking_; }

    // The value at a point of the view, held between the minimum and the maximum.
    double valueAtPoint(NSPoint point) const;
    // The knob's centre for the value: from half the knob's width in from the left end to as far
    // in from the right end.
    CGFloat knobCentreX() const;

    bool acceptsFirstMouse(const NSEvent*) const override { return true; }
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void drawRect(NSRect dirtyRect) override;

private:
    void track(const NSEvent* event);

    // The knob centre's travel: its left end and its length.
    std::pair<CGFloat, CGFloat> travel() const;

    CFRef<ZBSliderCell*> cell_;
    double min_ = 0;
    double max_ = 1;
    KQSliderMouseEventDelegate* delegate_ = nullptr;
    bool tracking_ = false;
};
