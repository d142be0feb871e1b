// The responder chain's defaults: every event passes on to the next responder.
#include "platform/appkit/responder.h"

#include "platform/appkit/services/beep.h"
#include "platform/appkit/event.h"

namespace {

template <void (NSResponder::*Method)(const NSEvent*)>
void passOn(NSResponder* self, const NSEvent* event)
{
    if (NSResponder* next = self->nextResponder())
        (next->*Method)(event);
    else
        self->noResponderFor(event);
}

}  // namespace

void NSResponder::mouseDown(const NSEvent* event) { passOn<&NSResponder::mouseDown>(this, event); }
void NSResponder::mouseDragged(const NSEvent* event) { passOn<&NSResponder::mouseDragged>(this, event); }
void NSResponder::mouseUp(const NSEvent* event) { passOn<&NSResponder::mouseUp>(this, event); }
void NSResponder::mouseMoved(const NSEvent* event) { passOn<&NSResponder::mouseMoved>(this, event); }
void NSResponder::mouseEntered(const NSEvent* event) { passOn<&NSResponder::mouseEntered>(this, event); }
void NSResponder::mouseExited(const NSEvent* event) { passOn<&NSResponder::mouseExited>(this, event); }
void NSResponder::rightMouseDown(const NSEvent* event) { passOn<&NSResponder::rightMouseDown>(this, event); }
void NSResponder::rightMouseDragged(const NSEvent* event) { passOn<&NSResponder::rightMouseDragged>(this, event); }
void NSResponder::rightMouseUp(const NSEvent* event) { passOn<&NSResponder::rightMouseUp>(this, event); }
void NSResponder::scrollWheel(const NSEvent* event) { passOn<&NSResponder::scrollWheel>(this, event); }
void NSResponder::magnifyWithEvent(const NSEvent* event) { passOn<&NSResponder::magnifyWithEvent>(this, event); }
void NSResponder::keyDown(const NSEvent* event) { passOn<&NSResponder::keyDown>(this, event); }
void NSResponder::keyUp(const NSEvent* event) { passOn<&NSResponder::keyUp>(this, event); }
void NSResponder::flagsChanged(const NSEvent* event) { passOn<&NSResponder::flagsChanged>(this, event); }

void NSResponder::noResponderFor(const NSEvent* event)
{
    if (event && event->type() == NSEventTypeKeyDown)
        NSBeep();
}
