// Reading a capture package's "timeline_share_information.plist" in tests.
#pragma once

#include "core/files/dictionary_files.h"
#include "platform/cf/number.h"

#include <filesystem>

namespace testsupport {

// The integer under key, or -1 when the file or key is missing.
inline SInt32 shareValue(const std::filesystem::path& package, CFStringRef key)
{
    const CFRef<CFDictionaryRef> share = FILE__DICTIONARY__read_path((package / "timeline_share_information.plist").string());
    const CFTypeRef value = share ? CFDictionaryGetValue(share.get(), key) : nullptr;
    SInt32 number = -1;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &number);
    return number;
}

}  // namespace testsupport
