// Touches of a trackpad or touch screen (NSTouch) and the touch events that carry them. A touch
// keeps its identity while its finger stays down; its position is normalized to the device (0 to 1
// on each axis, y up) and the device's size is in points. A view that takes touches also derives
// from NSTouchResponder: its widget then passes the toolkit's touch events to it, each event
// holding the touches of that view only. Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/geometry.h"
#include "platform/cf/base.h"

#include <vector>

class NSView;

using NSTouchPhase = NSUInteger;
inline constexpr NSTouchPhase NSTouchPhaseBegan = 1U << 0;
inline constexpr NSTouchPhase NSTouchPhaseMoved = 1U << 1;
inline constexpr NSTouchPhase NSTouchPhaseStationary = 1U << 2;
inline constexpr NSTouchPhase NSTouchPhaseEnded = 1U << 3;
inline constexpr NSTouchPhase NSTouchPhaseCancelled = 1U << 4;
inline constexpr NSTouchPhase NSTouchPhaseTouching = NSTouchPhaseBegan | NSTouchPhaseMoved | NSTouchPhaseStationary;
inline constexpr NSTouchPhase NSTouchPhaseAny = ~NSTouchPhase{0};

class NSTouch : public NSObject {
public:
    NSTouch(NSInteger identity, NSTouchPhase phase, NSPoint normalizedPosition, NSSize deviceSize)
        : identity_(identity), phase_(phase), normalizedPosition_(normalizedPosition), deviceSize_(deviceSize) {}
    CFTypeID typeID() const override;

    NSInteger identity() const { return identity_; }
    NSTouchPhase phase() const { return phase_; }
    NSPoint normalizedPosition() const { return normalizedPosition_; }
    NSSize deviceSize() const { return deviceSize_; }

private:
    NSInteger identity_;
    NSTouchPhase phase_;
    NSPoint normalizedPosition_;
    NSSize deviceSize_;
};

class NSTouchEvent : public NSObject {
public:
    NSTouchEvent(NSPoint locationInWindow, NSEventModifierFlags flags, std::vector<CFRef<NSTouch*>> touches)
        : location_(locationInWindow), flags_(flags), touches_(std::move(touches)) {}
    CFTypeID typeID() const override;

    NSPoint locationInWindow() const { return location_; }
    NSEventModifierFlags modifierFlags() const { return flags_; }
    // The touches in one of the phases (a mask), in the event's order; not owned. The view is
    // accepted for the platform's form: the event holds the touches of its own view only.
    std::vector<NSTouch*> touchesMatchingPhase_inView(NSTouchPhase phase, const NSView* view) const;

private:
    NSPoint location_;
    NSEventModifierFlags flags_;
    std::vector<CFRef<NSTouch*>> touches_;
};

class NSTouchResponder {
public:
    virtual ~NSTouchResponder() = default;
    virtual bool acceptsTouchEvents() const { return true; }
    virtual void touchesBeganWithEvent(const NSTouchEvent*) {}
    virtual void touchesMovedWithEvent(const NSTouchEvent*) {}
    virtual void touchesEndedWithEvent(const NSTouchEvent*) {}
    virtual void touchesCancelledWithEvent(const NSTouchEvent*) {}
};

// Sends the event to the responder once for each phase that one of its touches is in: began,
// moved, ended, cancelled, in that order.
void NSTouchResponder_dispatch(NSTouchResponder* responder, const NSTouchEvent* event);
