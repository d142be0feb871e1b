// Errors: a domain, a code and a user info dictionary (description and recovery suggestion).
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

class NSError : public NSObject {
public:
    NSError(CFStringRef domain, CFIndex code, CFDictionaryRef userInfo);
    ~NSError() override;
    CFTypeID typeID() const override;
    NSString* copyDescription() const override;
    CFStringRef domain() const { return domain_; }
    CFIndex code() const { return code_; }
    CFDictionaryRef userInfo() const { return userInfo_; }

private:
    CFStringRef domain_;
    CFIndex code_;
    CFDictionaryRef userInfo_;
};

using CFErrorRef = NSError*;

extern const CFStringRef kCFErrorLocalizedDescriptionKey;        // "NSLocalizedDescription"
extern const CFStringRef kCFErrorLocalizedRecoverySuggestionKey; // "NSLocalizedRecoverySuggestion"
extern const CFStringRef kCFErrorDomainCocoa;                    // "NSCocoaErrorDomain"

CFTypeID CFErrorGetTypeID();
CFErrorRef CFErrorCreate(CFAllocatorRef, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo);
CFStringRef CFErrorGetDomain(CFErrorRef error);
CFIndex CFErrorGetCode(CFErrorRef error);
CFDictionaryRef CFErrorCopyUserInfo(CFErrorRef error);
CFStringRef CFErrorCopyDescription(CFErrorRef error);   // the localized description, or domain and code
