// Responders: objects in a chain along which unhandled actions and keys travel. The next
// responder is not retained (the chain is owned elsewhere, as on the platform).
#pragma once

#include "platform/cf/base.h"

class NSResponder : public NSObject {
public:
    NSResponder* nextResponder() const { return nextResponder_; }
    void setNextResponder(NSResponder* responder) { nextResponder_ = responder; }

private:
    NSResponder* nextResponder_ = nullptr;
};
