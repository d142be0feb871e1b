// Input trackers: responders that turn a view's mouse and touch events into a few named actions. A view (or
// its view controller) makes one tracker per gesture, names itself as the callback tracker and
// forwards its mouse and touch events to every tracker; a tracker measures positions, applies its start
// threshold and performs its actions on the callback tracker with itself as sender, so the target
// reads the tracker's location, points and modifiers while it handles the action. Trackers never
// draw or change the view. An action that is null is not sent. Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/touch.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/base.h"

#include <vector>

class input_tracker_WX : public NSResponder, public NSTouchResponder {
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

// Clicks: the select action on mouse-down, the action (or the double action) on mouse-up. A held
// click made continuous repeats: after the "NSButtonDelay" user default (0.4 s when 0) the begin
// action, then the update action at once and every "NSButtonPeriod" (0.075 s when 0) until
// continuous mode ends (mouse-up ends it), which sends the end action.
class click_tracker_WX : public input_tracker_WX {
public:
    ~click_tracker_WX() override;
    CFStringRef action() const { return action_.get(); }
    void setAction(CFStringRef action) { action_ = CFRef<CFStringRef>::retain(action); }
    // When set, a click of two sends it instead of the action, and other multiple clicks send nothing.
    CFStringRef doubleAction() const { return doubleAction_.get(); }
    void setDoubleAction(CFStringRef action) { doubleAction_ = CFRef<CFStringRef>::retain(action); }
    CFStringRef selectAction() const { return selectAction_.get(); }
    void setSelectAction(CFStringRef action) { selectAction_ = CFRef<CFStringRef>::retain(action); }
    CFStringRef beginContinuousAction() const { return beginContinuousAction_.get(); }
    void setBeginContinuousAction(CFStringRef action) { beginContinuousAction_ = CFRef<CFStringRef>::retain(action); }
    CFStringRef updateContinuousAction() const { return updateContinuousAction_.get(); }
    void setUpdateContinuousAction(CFStringRef action) { updateContinuousAction_ = CFRef<CFStringRef>::retain(action); }
    CFStringRef endContinuousAction() const { return endContinuousAction_.get(); }
    void setEndContinuousAction(CFStringRef action) { endContinuousAction_ = CFRef<CFStringRef>::retain(action); }
    // The mouse-down point in the view's coordinates.
    NSPoint location() const { return location_; }

    bool continuous() const { return continuous_; }
    // True schedules the first repeat after the button delay; false stops the repeating (sending
    // the end action when it had begun). Setting the value it has does nothing.
    void setContinuous(bool continuous);

    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent*) override {}
    void mouseUp(const NSEvent* event) override;

private:
    bool multipleClickWithDoubleAction(const NSEvent* event) const;
    void do_action();
    void stopTimers();

    CFRef<CFStringRef> action_;
    CFRef<CFStringRef> doubleAction_;
    CFRef<CFStringRef> selectAction_;
    CFRef<CFStringRef> beginContinuousAction_;
    CFRef<CFStringRef> updateContinuousAction_;
    CFRef<CFStringRef> endContinuousAction_;
    NSPoint location_{};
    bool continuous_ = false;
    CFRef<NSTimer*> delay_timer;
    CFRef<NSTimer*> continuous_timer;
};

// What the drag and two-finger trackers share: the actions sent when a gesture begins, moves and
// ends, its start threshold in points and a free slot for the owner (retained).
class gesture_tracker_WX : public input_tracker_WX {
public:
    explicit gesture_tracker_WX(CGFloat threshold) : threshold_(threshold) {}

    CFStringRef beginTrackingAction() const { return beginTrackingAction_.get(); }
    void setBeginTrackingAction(CFStringRef action) { beginTrackingAction_ = CFRef<CFStringRef>::retain(action); }
    CFStringRef updateTrackingAction() const { return updateTrackingAction_.get(); }
    void setUpdateTrackingAction(CFStringRef action) { updateTrackingAction_ = CFRef<CFStringRef>::retain(action); }
    CFStringRef endTrackingAction() const { return endTrackingAction_.get(); }
    void setEndTrackingAction(CFStringRef action) { endTrackingAction_ = CFRef<CFStringRef>::retain(action); }

    CGFloat threshold() const { return threshold_; }
    void setThreshold(CGFloat threshold) { threshold_ = threshold; }
    CFTypeRef userInfo() const { return userInfo_.get(); }
    void setUserInfo(CFTypeRef info) { userInfo_ = CFRef<CFTypeRef>::retain(info); }

protected:
    CFRef<CFStringRef> beginTrackingAction_;
    CFRef<CFStringRef> updateTrackingAction_;
    CFRef<CFStringRef> endTrackingAction_;
    CFRef<CFTypeRef> userInfo_;
    CGFloat threshold_;
};

// Drags: the begin action once the mouse has moved further than the threshold (2 at first) on an
// axis, the update action on each later move, the end action on mouse-up or when cancelled.
class drag_tracker_WX : public gesture_tracker_WX {
public:
    drag_tracker_WX() : gesture_tracker_WX(2.0) {}

    bool isTrackingDrag() const { return trackingDrag_; }
    NSPoint initialPoint() const { return initialPoint_; }
    NSPoint currentPoint() const { return currentPoint_; }
    // Current point minus initial point.
    NSPoint delta() const;
    bool trackWithSuperview() const { return trackWithSuperview_; }
    void setTrackWithSuperview(bool superview) { trackWithSuperview_ = superview; }
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void cancelTracking() override;

private:
    NSPoint initialPoint_{};
    NSPoint currentPoint_{};
    bool trackingDrag_ = false;
    bool trackWithSuperview_ = false;
};

// Two-finger gestures: the begin action once the two fingers have moved together or apart further
// than the threshold (1 at first), the update action on each later move, the end action when a finger lifts, a
// third finger comes or the gesture is cancelled. Touch index 0 and 1 always follow the same finger.
class dual_touch_tracker_WX : public gesture_tracker_WX {
public:
    dual_touch_tracker_WX() : gesture_tracker_WX(1.0) {}
    ~dual_touch_tracker_WX() override;


    bool isTracking() const { return tracking_; }
    // The event's position at touch-down, in the view's coordinates.
    NSPoint initialPoint() const { return initialPoint_; }
    // Per axis, in points of the device: how far the lower-left finger moved, and how much the
    // spread between the fingers grew; zero unless all four touches are held.
    NSPoint deltaOrigin() const;
    NSSize deltaSize() const;

    void touchesBeganWithEvent(const NSTouchEvent* event) override;
    void touchesMovedWithEvent(const NSTouchEvent* event) override;
    void touchesEndedWithEvent(const NSTouchEvent* event) override;
    void touchesCancelledWithEvent(const NSTouchEvent* event) override;
    void cancelTracking() override;
    void releaseTouches();

private:
    bool holdsAllTouches() const;

    NSPoint initialPoint_{};
    bool tracking_ = false;
    CFRef<NSTouch*> initialTouches_[2];
    CFRef<NSTouch*> currentTouches_[2];
};

// The trackers of one view, in the order they get each event; the view forwards its mouse and touch
// events here. A tracker that an action removes still gets the event being handed out.
class input_tracker_list_WX {
public:
    // Takes over the creator's reference.
    void adopt(input_tracker_WX* tracker) { trackers_.push_back(CFRef<input_tracker_WX*>::adopt(tracker)); }
    const std::vector<CFRef<input_tracker_WX*>>& trackers() const { return trackers_; }
    void clear() { trackers_.clear(); }

    void mouseDown(const NSEvent* event);
    void mouseDragged(const NSEvent* event);
    void mouseUp(const NSEvent* event);
    void touchesBeganWithEvent(const NSTouchEvent* event);
    void touchesMovedWithEvent(const NSTouchEvent* event);
    void touchesEndedWithEvent(const NSTouchEvent* event);
    void touchesCancelledWithEvent(const NSTouchEvent* event);

    // Disables every tracker but the one kept (which may be null).
    void disableTrackersExcluding(input_tracker_WX* kept);
    void enableTrackers();

private:
    template <typename Call>
    void each(Call call) const
    {
        for (const auto& tracker : std::vector(trackers_))
            call(*tracker);
    }

    std::vector<CFRef<input_tracker_WX*>> trackers_;
};
