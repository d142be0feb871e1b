#include "core/text/id_text.h"

CFRef<CFStringRef> idText(std::string_view id)
{
    const auto* bytes = reinterpret_cast<const UInt8*>(id.data());
    const auto count = static_cast<CFIndex>(id.size());
    CFStringRef text = CFStringCreateWithBytes(nullptr, bytes, count, kCFStringEncodingUTF8, false);
    return CFRef<CFStringRef>::adopt(text ? text : CFStringCreateWithBytes(nullptr, bytes, count, kCFStringEncodingMacRoman, false));
}
