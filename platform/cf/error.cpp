// Errors: a domain, a code and a user info dictionary.
#include "platform/cf/error.h"
#include "platform/cf/error_recovery.h"

#include <string>

namespace {
constexpr CFTypeID kErrorTypeID = 43;
constexpr CFTypeID kRecoveryAttempterTypeID = 0x45525241;   // 'ERRA'
}

const CFStringRef kCFErrorLocalizedDescriptionKey = CFSTR("NSLocalizedDescription");
const CFStringRef kCFErrorLocalizedRecoverySuggestionKey = CFSTR("NSLocalizedRecoverySuggestion");
const CFStringRef kCFErrorDomainCocoa = CFSTR("NSCocoaErrorDomain");
const CFStringRef kCFErrorLocalizedRecoveryOptionsKey = CFSTR("NSLocalizedRecoveryOptions");
const CFStringRef kCFErrorRecoveryAttempterKey = CFSTR("NSRecoveryAttempter");

CFTypeID NSErrorRecoveryAttempter::typeID() const { return kRecoveryAttempterTypeID; }

NSError::NSError(CFStringRef domain, CFIndex code, CFDictionaryRef userInfo)
    : domain_(domain ? CFStringCreateCopy(nullptr, domain) : nullptr), code_(code),
      userInfo_(userInfo ? CFDictionaryCreateCopy(nullptr, userInfo) : nullptr)
{
}

NSError::~NSError()
{
    if (domain_)
        CFRelease(domain_);
    if (userInfo_)
        CFRelease(userInfo_);
}

CFTypeID NSError::typeID() const { return kErrorTypeID; }

NSString* NSError::copyDescription() const
{
    // As the platform: "Error Domain=D Code=N "description"" (the quoted part only when there is one).
    std::string text = "Error Domain=" + CFStringToUTF8(domain_) + " Code=" + std::to_string(code_);
    auto* description = static_cast<CFStringRef>(CFDictionaryGetValue(userInfo_, kCFErrorLocalizedDescriptionKey));
    if (description && CFGetTypeID(description) == CFStringGetTypeID())
        text += " \"" + CFStringToUTF8(description) + "\"";
    return const_cast<NSString*>(CFStringCreateWithUTF8(text));
}

CFTypeID CFErrorGetTypeID() { return kErrorTypeID; }

CFErrorRef CFErrorCreate(CFAllocatorRef, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo)
{
    if (!domain)
        return nullptr;
    return new NSError(domain, code, userInfo);
}

CFStringRef CFErrorGetDomain(CFErrorRef error) { return error ? error->domain() : nullptr; }

CFIndex CFErrorGetCode(CFErrorRef error) { return error ? error->code() : 0; }

CFDictionaryRef CFErrorCopyUserInfo(CFErrorRef error)
{
    if (!error)
        return nullptr;
    if (error->userInfo())
        return CFDictionaryCreateCopy(nullptr, error->userInfo());
    return CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                              &kCFTypeDictionaryValueCallBacks);
}

CFStringRef CFErrorCopyDescription(CFErrorRef error)
{
    if (!error)
        return nullptr;
    auto* description =
        static_cast<CFStringRef>(CFDictionaryGetValue(error->userInfo(), kCFErrorLocalizedDescriptionKey));
    if (description && CFGetTypeID(description) == CFStringGetTypeID())
        return CFStringCreateCopy(nullptr, description);
    // The platform's generic wording.
    std::string text = "The operation couldn\u2019t be completed. (" + CFStringToUTF8(error->domain()) +
                       " error " + std::to_string(error->code()) + ".)";
    return CFStringCreateWithUTF8(text);
}
