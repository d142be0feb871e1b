#include "core/xml_elements.h"

#include "platform/cf/base.h"

CFStringRef XML__Get_data(CFStringRef tag, CFStringRef xml, CFOptionFlags options)
{
    if (!tag || !xml)
        return nullptr;
    const CFRef<CFStringRef> opening =
        CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("<%@>"), tag));
    const CFRef<CFStringRef> closing =
        CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("</%@>"), tag));
    const CFRange open = CFStringFind(xml, opening.get(), options);
    if (open.location == kCFNotFound)
        return nullptr;
    const CFRange close = CFStringFind(xml, closing.get(), options);
    const CFIndex textStart = open.location + open.length;
    if (close.location == kCFNotFound || close.location < textStart)
        return nullptr;
    return CFStringCreateWithSubstring(nullptr, xml, CFRangeMake(textStart, close.location - textStart));
}

CFStringRef XML__Get_data(CFStringRef tag, CFStringRef xml)
{
    return XML__Get_data(tag, xml, 0);
}
