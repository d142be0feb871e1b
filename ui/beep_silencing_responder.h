// The responder that ends the responder chain of the program's window controllers: unhandled keys
// that reach it stop there, without the alert sound. One shared object for the whole run.
#pragma once

#include "platform/appkit/responder.h"

class KQBeepSilencingResponder : public NSResponder {
public:
    // Made on first use; never released.
    static KQBeepSilencingResponder* defaultBeepSilencingResponder();

    CFTypeID typeID() const override;
    void keyDown(const NSEvent*) override {}
};
