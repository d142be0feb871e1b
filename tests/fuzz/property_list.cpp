// Property lists from outside: any bytes either parse or fail cleanly; what parses writes back.
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    CFRef<CFDataRef> input = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size)));
    CFPropertyListFormat format = kCFPropertyListXMLFormat_v1_0;
    CFErrorRef error = nullptr;
    CFPropertyListRef plist = CFPropertyListCreateWithData(kCFAllocatorDefault, input, kCFPropertyListImmutable, &format, &error);
    if (error)
        CFRelease(error);
    if (!plist)
        return 0;
    for (CFPropertyListFormat out : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        CFDataRef written = CFPropertyListCreateData(kCFAllocatorDefault, plist, out, 0, nullptr);
        if (written)
            CFRelease(written);
    }
    CFRelease(plist);
    return 0;
}
