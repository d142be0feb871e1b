#include "platform/appkit/touch.h"

namespace {
const char touchTypeTag = 0;
const char touchEventTypeTag = 0;
}  // namespace

CFTypeID NSTouch::typeID() const
{
    return reinterpret_cast<CFTypeID>(&touchTypeTag);
}

CFTypeID NSTouchEvent::typeID() const
{
    return reinterpret_cast<CFTypeID>(&touchEventTypeTag);
}

std::vector<NSTouch*> NSTouchEvent::touchesMatchingPhase_inView(NSTouchPhase phase, const NSView*) const
{
    std::vector<NSTouch*> matching;
    for (const auto& touch : touches_)
        if (touch->phase() & phase)
            matching.push_back(touch.get());
    return matching;
}

void NSTouchResponder_dispatch(NSTouchResponder* responder, const NSTouchEvent* event)
{
    if (!responder || !event)
        return;
    const auto any = [event](NSTouchPhase phase) { return !event->touchesMatchingPhase_inView(phase, nullptr).empty(); };
    if (any(NSTouchPhaseBegan))
        responder->touchesBeganWithEvent(event);
    if (any(NSTouchPhaseMoved))
        responder->touchesMovedWithEvent(event);
    if (any(NSTouchPhaseEnded))
        responder->touchesEndedWithEvent(event);
    if (any(NSTouchPhaseCancelled))
        responder->touchesCancelledWithEvent(event);
}
