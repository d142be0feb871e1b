// Recovery from an error: the titles of the options offered for it and the object that the
// user's choice is handed to, both in the error's user info.
#pragma once

#include "platform/cf/error.h"

// The titles of the buttons that offer recovery (an array of strings; the first is the default).
extern const CFStringRef kCFErrorLocalizedRecoveryOptionsKey;    // "NSLocalizedRecoveryOptions"
// The NSErrorRecoveryAttempter that the chosen option is handed to.
extern const CFStringRef kCFErrorRecoveryAttempterKey;           // "NSRecoveryAttempter"

// Answers the recovery option that the user chose for an error.
class NSErrorRecoveryAttempter : public NSObject {
public:
    CFTypeID typeID() const override;
    // index counts the error's recovery options from 0; true when the error was recovered from.
    virtual bool attemptRecoveryFromError_optionIndex(CFErrorRef error, CFIndex index) = 0;
};
