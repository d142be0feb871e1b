// Input trackers: responders that turn a view's mouse events into a few named actions. A view (or
// its view controller) makes one tracker per gesture, names itself as the callback tracker and
// forwards its mouse events to every tracker; a tracker measures positions, applies its start
// threshold and performs its actions on the callback tracker with itself as sender, so the target
// reads the tracker's location, points and modifiers while it handles the action. Trackers never
// draw or change the view. An action that is null is not sent. Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/view.h"
#include "platform/cf/base.h"

class input_tracker_WX : public NSResponder {
public:
    input_tracker_WX() = default;
    CFTypeID typeID() const override { return 0x494E5452; }   // 'INTR'

    // The target of every action (a view or a view controller); not retained.
    NSResponder* callbackTracker() const { return callbackTracker_; }
    void setCallbackTracker(NSResponder* target) { callbackTracker_ = target; }
    // The view to measure in: the callback tracker's view when it is a view controller, the callback
    // tracker itself when it is a view; null (and a console line) otherwise.
    NSView* view() const;

    bool isEnabled() const { return enabled_; }
    // Disabling an enabled tracker first cancels what it is tracking.
    void setIsEnabled(bool enabled);
    virtual void cancelTracking() {}

    NSEventModifierFlags modifiers() const { return modifiers_; }

protected:
    // Performs the action (when not null) on the callback tracker with this tracker as sender.
    void send(CFStringRef action);
    // The event's window point in the view's coordinates (in its superview's with superview).
    NSPoint pointInView(const NSEvent* event, bool superview) const;

    NSEventModifierFlags modifiers_ = 0;

private:
    NSResponder* callbackTracker_ = nullptr;
    bool enabled_ = true;
};

// Clicks: the select action on mouse-down, the action (or the double action) on mouse-up.
class click_tracker_WX : public input_tracker_WX {
public:
    CFStringRef action() const { return action_.get(); }
    void setAction(CFStringRef action) { action_ = CFRef<CFStringRef>::retain(action); }
    // When set, a click of two sends it instead of the action, and other multiple clicks send nothing.
    CFStringRef doubleAction() const { return doubleAction_.get(); }
    void setDoubleAction(CFStringRef action) { doubleAction_ = CFRef<CFStringRef>::retain(action); }
    CFStringRef selectAction() const { return selectAction_.get(); }
    void setSelectAction(CFStringRef action) { selectAction_ = CFRef<CFStringRef>::retain(action); }
    // The mouse-down point in the view's coordinates.
    NSPoint location() const { return location_; }

    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent*) override {}
    void mouseUp(const NSEvent* event) override;

private:
    bool multipleClickWithDoubleAction(const NSEvent* event) const;

    CFRef<CFStringRef> action_;
    CFRef<CFStringRef> doubleAction_;
    CFRef<CFStringRef> selectAction_;
    NSPoint location_{};
};

// Drags: the begin action once the mouse has moved further than the threshold on an axis, the
// update action on each later move, the end action on mouse-up or when cancelled.
class drag_tracker_WX : public input_tracker_WX {
public:
    CFStringRef beginTrackingAction() const { return beginTrackingAction_.get(); }
    void setBeginTrackingAction(CFStringRef action) { beginTrackingAction_ = CFRef<CFStringRef>::retain(action); }
    CFStringRef updateTrackingAction() const { return updateTrackingAction_.get(); }
    void setUpdateTrackingAction(CFStringRef action) { updateTrackingAction_ = CFRef<CFStringRef>::retain(action); }
    CFStringRef endTrackingAction() const { return endTrackingAction_.get(); }
    void setEndTrackingAction(CFStringRef action) { endTrackingAction_ = CFRef<CFStringRef>::retain(action); }

    bool isTrackingDrag() const { return trackingDrag_; }
    NSPoint initialPoint() const { return initialPoint_; }
    NSPoint currentPoint() const { return currentPoint_; }
    // Current point minus initial point.
    NSPoint delta() const;
    // Points; 2 at first. A move must exceed it on an axis to start the drag.
    CGFloat threshold() const { return threshold_; }
    void setThreshold(CGFloat threshold) { threshold_ = threshold; }
    bool trackWithSuperview() const { return trackWithSuperview_; }
    void setTrackWithSuperview(bool superview) { trackWithSuperview_ = superview; }
    // A free slot for the owner; retained.
    CFTypeRef userInfo() const { return userInfo_.get(); }
    void setUserInfo(CFTypeRef info) { userInfo_ = CFRef<CFTypeRef>::retain(info); }

    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void cancelTracking() override;

private:
    CFRef<CFStringRef> beginTrackingAction_;
    CFRef<CFStringRef> updateTrackingAction_;
    CFRef<CFStringRef> endTrackingAction_;
    CFRef<CFTypeRef> userInfo_;
    NSPoint initialPoint_{};
    NSPoint currentPoint_{};
    CGFloat threshold_ = 2.0;
    bool trackingDrag_ = false;
    bool trackWithSuperview_ = false;
};
