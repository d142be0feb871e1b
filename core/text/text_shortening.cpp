#include "core/text/text_shortening.h"

#include "core/text/bytestrings.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"

void Limit_pString_Length_To(std::string& text, double maxWidth)
{
    Limit_Text_Length_To(text, maxWidth, [](std::string_view bytes) {
        const CFRef<CFStringRef> string = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
            kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()),
            TRANSLATE_v2__Get_ENCODING(), false));
        return static_cast<double>(CGTextMeasure(string.get(), CGTextStyle{}).width);
    });
}
