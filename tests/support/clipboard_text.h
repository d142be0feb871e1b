// Puts text on the general clipboard as the only type, as a copy in another program would.
#pragma once

#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/array.h"

#include <string>

namespace testsupport {

inline void putTextOnClipboard(const std::string& text)
{
    NSPasteboard* clipboard = NSPasteboard::generalPasteboard();
    const void* types[] = {NSPasteboardTypeString};
    clipboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(),
                                  nullptr);
    clipboard->setString_forType(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get(), NSPasteboardTypeString);
}

}  // namespace testsupport
