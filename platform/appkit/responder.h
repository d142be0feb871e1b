// Responders: objects in a chain along which unhandled actions and keys travel. The next
// responder is not retained (the chain is owned elsewhere, as on the platform).
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/string.h"

class NSResponder : public NSObject {
public:
    NSResponder* nextResponder() const { return nextResponder_; }
    void setNextResponder(NSResponder* responder) { nextResponder_ = responder; }

    // Performs the named action ("openDocument:") with the sender; false when the responder has
    // no such action. Responders that answer menu actions override it.
    virtual bool tryToPerform_with(CFStringRef action, NSObject* sender) { return false; }

private:
    NSResponder* nextResponder_ = nullptr;
};
