// The click, drag and two-finger trackers.
#include "ui/input_trackers.h"

#include "core/flags.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view_controller.h"
#include "platform/cf/number.h"

#include <algorithm>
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

namespace {

// The user default's seconds; the fallback when it is missing, 0 or not a positive number.
double buttonTiming(CFStringRef key, double fallback)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    double seconds = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &seconds);
    return seconds > 0 ? seconds : fallback;
}

}  // namespace

click_tracker_WX::~click_tracker_WX()
{
    stopTimers();
}

void click_tracker_WX::stopTimers()
{
    for (CFRef<NSTimer*>* timer : {&delay_timer, &continuous_timer}) {
        if (*timer)
            (*timer)->invalidate();
        *timer = {};
    }
}

void click_tracker_WX::setContinuous(bool continuous)
{
    if (continuous == continuous_)
        return;
    continuous_ = continuous;
    if (continuous) {
        delay_timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
            buttonTiming(CFSTR("NSButtonDelay"), 0.4), false, [this](NSTimer*) { do_action(); }));
        return;
    }
    const bool began = static_cast<bool>(continuous_timer);
    stopTimers();
    if (began)
        send(endContinuousAction_.get());
}

void click_tracker_WX::do_action()
{
    if (!continuous_ || !isEnabled())
        return;
    if (!continuous_timer) {
        continuous_timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
            buttonTiming(CFSTR("NSButtonPeriod"), 0.075), true, [this](NSTimer*) { do_action(); }));
        send(beginContinuousAction_.get());
        if (!continuous_)
            return;
    }
    send(updateContinuousAction_.get());
}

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
    setContinuous(false);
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

// ---- Two fingers ----

dual_touch_tracker_WX::~dual_touch_tracker_WX()
{
    userInfo_ = {};
    releaseTouches();
}

void dual_touch_tracker_WX::releaseTouches()
{
    for (int i = 0; i < 2; ++i) {
        initialTouches_[i] = {};
        currentTouches_[i] = {};
    }
}

bool dual_touch_tracker_WX::holdsAllTouches() const
{
    return initialTouches_[0] && initialTouches_[1] && currentTouches_[0] && currentTouches_[1];
}

NSPoint dual_touch_tracker_WX::deltaOrigin() const
{
    if (!holdsAllTouches())
        return NSMakePoint(0, 0);
    const NSSize device = initialTouches_[0]->deviceSize();
    const auto lowest = [](const CFRef<NSTouch*>* touches, bool x) {
        const NSPoint a = touches[0]->normalizedPosition();
        const NSPoint b = touches[1]->normalizedPosition();
        return x ? std::min(a.x, b.x) : std::min(a.y, b.y);
    };
    return NSMakePoint((lowest(currentTouches_, true) - lowest(initialTouches_, true)) * device.width,
                       (lowest(currentTouches_, false) - lowest(initialTouches_, false)) * device.height);
}

NSSize dual_touch_tracker_WX::deltaSize() const
{
    if (!holdsAllTouches())
        return NSMakeSize(0, 0);
    const NSSize device = initialTouches_[0]->deviceSize();
    const auto spread = [](const CFRef<NSTouch*>* touches, bool x) {
        const NSPoint a = touches[0]->normalizedPosition();
        const NSPoint b = touches[1]->normalizedPosition();
        return x ? std::fabs(a.x - b.x) : std::fabs(a.y - b.y);
    };
    return NSMakeSize((spread(currentTouches_, true) - spread(initialTouches_, true)) * device.width,
                      (spread(currentTouches_, false) - spread(initialTouches_, false)) * device.height);
}

void dual_touch_tracker_WX::touchesBeganWithEvent(const NSTouchEvent* event)
{
    if (!isEnabled())
        return;
    const std::vector<NSTouch*> touching = event->touchesMatchingPhase_inView(NSTouchPhaseTouching, view());
    if (touching.size() == 2) {
        NSView* measured = view();
        initialPoint_ = measured ? measured->convertPoint_fromView(event->locationInWindow(), nullptr) : event->locationInWindow();
        for (int i = 0; i < 2; ++i)
            initialTouches_[i] = currentTouches_[i] = CFRef<NSTouch*>::retain(touching[i]);
    } else if (touching.size() > 2) {
        if (tracking_)
            cancelTracking();
        else
            releaseTouches();
    }
}

void dual_touch_tracker_WX::touchesMovedWithEvent(const NSTouchEvent* event)
{
    if (!isEnabled())
        return;
    modifiers_ = event->modifierFlags();
    const std::vector<NSTouch*> touching = event->touchesMatchingPhase_inView(NSTouchPhaseTouching, view());
    if (touching.size() != 2 || !initialTouches_[0] || !initialTouches_[1])
        return;
    for (int i = 0; i < 2; ++i) {
        const bool first = touching[0]->identity() == initialTouches_[i]->identity();
        currentTouches_[i] = CFRef<NSTouch*>::retain(first ? touching[0] : touching[1]);
    }
    if (tracking_) {
        send(updateTrackingAction_.get());
        return;
    }
    const NSPoint origin = deltaOrigin();
    const NSSize size = deltaSize();
    if (std::fabs(origin.x) > threshold_ || std::fabs(origin.y) > threshold_ || std::fabs(size.width) > threshold_ ||
        std::fabs(size.height) > threshold_) {
        tracking_ = true;
        send(beginTrackingAction_.get());
    }
}

void dual_touch_tracker_WX::touchesEndedWithEvent(const NSTouchEvent* event)
{
    if (!isEnabled())
        return;
    modifiers_ = event->modifierFlags();
    cancelTracking();
}

void dual_touch_tracker_WX::touchesCancelledWithEvent(const NSTouchEvent*)
{
    cancelTracking();
}

void dual_touch_tracker_WX::cancelTracking()
{
    if (!tracking_)
        return;
    send(endTrackingAction_.get());
    tracking_ = false;
    releaseTouches();
}

// ---- A view's trackers ----

void input_tracker_list_WX::mouseDown(const NSEvent* event)
{
    each([event](input_tracker_WX& tracker) { tracker.mouseDown(event); });
}

void input_tracker_list_WX::mouseDragged(const NSEvent* event)
{
    each([event](input_tracker_WX& tracker) { tracker.mouseDragged(event); });
}

void input_tracker_list_WX::mouseUp(const NSEvent* event)
{
    each([event](input_tracker_WX& tracker) { tracker.mouseUp(event); });
}

void input_tracker_list_WX::touchesBeganWithEvent(const NSTouchEvent* event)
{
    each([event](input_tracker_WX& tracker) { tracker.touchesBeganWithEvent(event); });
}

void input_tracker_list_WX::touchesMovedWithEvent(const NSTouchEvent* event)
{
    each([event](input_tracker_WX& tracker) { tracker.touchesMovedWithEvent(event); });
}

void input_tracker_list_WX::touchesEndedWithEvent(const NSTouchEvent* event)
{
    each([event](input_tracker_WX& tracker) { tracker.touchesEndedWithEvent(event); });
}

void input_tracker_list_WX::touchesCancelledWithEvent(const NSTouchEvent* event)
{
    each([event](input_tracker_WX& tracker) { tracker.touchesCancelledWithEvent(event); });
}

void input_tracker_list_WX::disableTrackersExcluding(input_tracker_WX* kept)
{
    each([kept](input_tracker_WX& tracker) {
        if (&tracker != kept)
            tracker.setIsEnabled(false);
    });
}

void input_tracker_list_WX::enableTrackers()
{
    each([](input_tracker_WX& tracker) { tracker.setIsEnabled(true); });
}
