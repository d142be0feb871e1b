// Responders: objects in a chain along which unhandled actions, mouse and key events travel.
// Views, windows and the application are responders; a view's next responder is its superview,
// a content view's is its window, a window's is the application. The next responder is not
// retained (the chain is owned elsewhere, as on the platform).
//
// Each event method passes the event to the next responder unless a subclass handles it; an event
// that leaves the end of the chain is dropped, a key-down with the alert sound. Main thread only.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/string.h"

class NSEvent;

class NSResponder : public NSObject {
public:
    NSResponder* nextResponder() const { return nextResponder_; }
    void setNextResponder(NSResponder* responder) { nextResponder_ = responder; }

    // Performs the named action ("openDocument:") with the sender; false when the responder has
    // no such action. Responders that answer menu actions override it.
    virtual bool tryToPerform_with(CFStringRef action, NSObject* sender) { return false; }

    // Whether the responder takes the keyboard when asked (false here); the window asks before it
    // makes a responder its first responder, and the responder may then refuse (become) or give up
    // (resign) the role.
    virtual bool acceptsFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }

    virtual void mouseDown(const NSEvent* event);
    virtual void mouseDragged(const NSEvent* event);
    virtual void mouseUp(const NSEvent* event);
    virtual void mouseMoved(const NSEvent* event);
    virtual void mouseEntered(const NSEvent* event);
    virtual void mouseExited(const NSEvent* event);
    virtual void rightMouseDown(const NSEvent* event);
    virtual void rightMouseDragged(const NSEvent* event);
    virtual void rightMouseUp(const NSEvent* event);
    virtual void scrollWheel(const NSEvent* event);
    virtual void magnifyWithEvent(const NSEvent* event);
    virtual void keyDown(const NSEvent* event);
    virtual void keyUp(const NSEvent* event);
    virtual void flagsChanged(const NSEvent* event);

    // The end of the chain for an event nobody took: the alert sound for a key-down, else nothing.
    virtual void noResponderFor(const NSEvent* event);

private:
    NSResponder* nextResponder_ = nullptr;
};
