// The click and drag trackers.
#include "timeline/window/input_trackers.h"

#include "core/flags.h"
#include "platform/appkit/view_controller.h"

#include <cmath>

// ---- Base ----

NSView* input_tracker_WX::view() const
{
    if (auto* controller = dynamic_cast<NSViewController*>(callbackTracker_))
        return controller->view();
    if (auto* view = dynamic_cast<NSView*>(callbackTracker_))
        return view;
    KQAssertionFailed("KQAssertNeverExecuted was executed", __FILE__, __LINE__, __func__);
    return nullptr;
}

void input_tracker_WX::setIsEnabled(bool enabled)
{
    if (enabled_ && !enabled)
        cancelTracking();
    enabled_ = enabled;
}

void input_tracker_WX::send(CFStringRef action)
{
    if (action && callbackTracker_)
        callbackTracker_->tryToPerform_with(action, this);
}

NSPoint input_tracker_WX::pointInView(const NSEvent* event, bool superview) const
{
    NSView* measured = view();
    if (measured && superview && measured->superview())
        measured = measured->superview();
    return measured ? measured->convertPoint_fromView(event->locationInWindow(), nullptr) : event->locationInWindow();
}

// ---- Clicks ----

bool click_tracker_WX::multipleClickWithDoubleAction(const NSEvent* event) const
{
    return event->clickCount() > 1 && doubleAction_;
}

void click_tracker_WX::mouseDown(const NSEvent* event)
{
    location_ = pointInView(event, false);
    if (multipleClickWithDoubleAction(event))
        return;
    modifiers_ = event->modifierFlags();
    if (isEnabled())
        send(selectAction_.get());
}

void click_tracker_WX::mouseUp(const NSEvent* event)
{
    CFStringRef chosen = action_.get();
    if (multipleClickWithDoubleAction(event)) {
        if (event->clickCount() != 2)
            return;
        chosen = doubleAction_.get();
    }
    modifiers_ = event->modifierFlags();
    if (isEnabled())
        send(chosen);
}

// ---- Drags ----

NSPoint drag_tracker_WX::delta() const
{
    return NSMakePoint(currentPoint_.x - initialPoint_.x, currentPoint_.y - initialPoint_.y);
}

void drag_tracker_WX::mouseDown(const NSEvent* event)
{
    initialPoint_ = currentPoint_ = pointInView(event, trackWithSuperview_);
}

void drag_tracker_WX::mouseDragged(const NSEvent* event)
{
    modifiers_ = event->modifierFlags();
    currentPoint_ = pointInView(event, trackWithSuperview_);
    if (!isEnabled())
        return;
    if (trackingDrag_) {
        send(updateTrackingAction_.get());
        return;
    }
    const NSPoint moved = delta();
    if (std::fabs(moved.x) > threshold_ || std::fabs(moved.y) > threshold_) {
        trackingDrag_ = true;
        send(beginTrackingAction_.get());
    }
}

void drag_tracker_WX::mouseUp(const NSEvent* event)
{
    if (!trackingDrag_)
        return;
    modifiers_ = event->modifierFlags();
    send(endTrackingAction_.get());
    trackingDrag_ = false;
}

void drag_tracker_WX::cancelTracking()
{
    if (!trackingDrag_)
        return;
    send(endTrackingAction_.get());
    trackingDrag_ = false;
}
