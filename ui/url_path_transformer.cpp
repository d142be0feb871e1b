#include "ui/url_path_transformer.h"

#include "core/cocoa_support.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/url.h"

CFRef<CFTypeRef> XBURLToPathTransformer::transformedValue(CFTypeRef value) const
{
    if (platform::kvc::isNil(value))
        return {};
    if (CFGetTypeID(value) != CFURLGetTypeID()) {
        core::cocoa::assertionFailed("[value isKindOfClass:[NSURL class]]");
        return {};
    }
    return CFRef<CFTypeRef>::adopt(CFURLCopyFileSystemPath(static_cast<CFURLRef>(value), kCFURLPOSIXPathStyle));
}

CFRef<CFTypeRef> XBURLToPathTransformer::reverseTransformedValue(CFTypeRef value) const
{
    if (platform::kvc::isNil(value))
        return {};
    if (CFGetTypeID(value) != CFStringGetTypeID()) {
        core::cocoa::assertionFailed("[value isKindOfClass:[NSString class]]");
        return {};
    }
    return CFRef<CFTypeRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, static_cast<CFStringRef>(value), kCFURLPOSIXPathStyle, false));
}
