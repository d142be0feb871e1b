// Small helpers shared by the file-naming units: handing Create results to the autorelease pool
// as Cocoa objects, the UTF-8 form of a path for POSIX calls, and the empty FSSpec.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/files.h"

#include <cstring>
#include <optional>
#include <string>

namespace core::files {

// The object goes to the current autorelease pool; null stays null.
inline NSString* autoreleased(CFStringRef text)
{
    return const_cast<NSString*>(static_cast<CFStringRef>(CFAutorelease(text)));
}

inline NSURL* autoreleased(CFURLRef url)
{
    return const_cast<NSURL*>(static_cast<CFURLRef>(CFAutorelease(url)));
}

// The bytes of a path (UTF-8, and any bytes of a name that is not); nothing for null or empty.
inline std::optional<std::string> utf8Path(CFStringRef path)
{
    if (!path || CFStringGetLength(path) == 0)
        return std::nullopt;
    return CFStringToUTF8(path);
}

// The POSIX path of a URL in UTF-8; nothing when the URL has none.
inline std::optional<std::string> utf8Path(CFURLRef url)
{
    if (!url)
        return std::nullopt;
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return utf8Path(path.get());
}

// Volume 0, parent 0, no name: names nothing. Null is accepted.
inline void clear(FSSpec* fss)
{
    if (fss)
        std::memset(fss, 0, sizeof *fss);
}

}  // namespace core::files
