#include "ui/text_resources.h"

#include "core/text/bytestrings.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/data.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

#include <cstdio>

namespace {

// A document's dictionary is at most this large.
constexpr CFIndex kLargestResourceFile = 64L * 1024 * 1024;

CFRef<CFStringRef> resourceKey(SInt16 number)
{
    char key[8];
    std::snprintf(key, sizeof key, "%d", static_cast<int>(number));
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
}

}  // namespace

CFRef<CFMutableDictionaryRef> Read_Resource_File(const std::string& path)
{
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, kLargestResourceFile));
    if (!data || CFDataGetLength(data.get()) == 0)
        return {};
    auto plist = CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr));
    if (!plist || CFGetTypeID(plist.get()) != CFDictionaryGetTypeID())
        return {};
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(plist.get())));
}

bool Write_Resource_File(CFDictionaryRef resources, const std::string& path)
{
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, resources, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return data && platform::writeDataToFileAtomically(data.get(), path);
}

SInt32 Read_Resource_TEXT(CFDictionaryRef resources, SInt16 number, StringPtr out)
{
    out[0] = 0;
    const auto text = static_cast<CFStringRef>(resources ? CFDictionaryGetValue(resources, resourceKey(number).get()) : nullptr);
    if (!text || CFGetTypeID(text) != CFStringGetTypeID())
        return 0;
    CFIndex used = 0;
    CFStringGetBytes(text, CFRangeMake(0, CFStringGetLength(text)), TRANSLATE_v2__Get_ENCODING(), '?', false, out + 1,
                     kResourceTEXTReadBytes, &used);
    out[0] = static_cast<UInt8>(used);
    return 0;
}

void Write_Resource_TEXT(CFMutableDictionaryRef resources, SInt16 number, ConstStr255Param text)
{
    const auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, text, TRANSLATE_v2__Get_ENCODING()));
    CFDictionarySetValue(resources, resourceKey(number).get(), value ? value.get() : CFSTR(""));
}

SInt32 Read_Resource_TEXT(const std::string& path, SInt16 number, StringPtr out)
{
    out[0] = 0;
    const CFRef<CFMutableDictionaryRef> resources = Read_Resource_File(path);
    if (!resources)
        return -1;
    return Read_Resource_TEXT(resources.get(), number, out);
}

SInt32 Write_Resource_TEXT(const std::string& path, SInt16 number, ConstStr255Param text)
{
    const CFRef<CFMutableDictionaryRef> resources = Read_Resource_File(path);
    if (!resources)
        return -1;
    Write_Resource_TEXT(resources.get(), number, text);
    return Write_Resource_File(resources.get(), path) ? 0 : -1;
}
