// Strings written whole to files as Unicode text.
#include "core/text/string_files.h"

#include "platform/appkit/services/file_data.h"
#include "platform/cf/data.h"

#include <vector>

SInt32 FILE__Write_String_to_Path_as_Unicode(const std::string& path, CFStringRef text)
{
    if (path.empty() || !text)
        return -1;
    const CFRange whole{0, CFStringGetLength(text)};
    CFIndex size = 0;
    CFStringGetBytes(text, whole, kCFStringEncodingUnicode, 0, true, nullptr, 0, &size);
    std::vector<UInt8> bytes(static_cast<std::size_t>(size));
    CFStringGetBytes(text, whole, kCFStringEncodingUnicode, 0, true, bytes.data(), size, &size);
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes.data(), size));
    int failure = 0;
    if (!platform::writeDataToFileAtomically(data.get(), path, &failure))
        return failure != 0 ? failure : -1;
    return 0;
}
