// String extensions: byte strings, character sets, Base64 and named-argument templates.
#include "core/cocoa_extensions.h"

#include "core/cocoa_support.h"
#include "core/text/string_conversions.h"
#include "platform/cf/base64.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

const std::u16string kNoUnits;

const std::u16string& units(CFStringRef string) { return string ? string->characters() : kNoUnits; }

bool isIn(CFStringRef set, UniChar c) { return units(set).find(c) != std::u16string::npos; }

NSString* newString(std::u16string text) { return NSString::stringWithCharacters(std::move(text)); }

enum class Base64 { encode, decode };

// The platform's Base64 transform of the bytes; nothing when they do not decode.
std::optional<std::vector<UInt8>> KQSecTransform(Base64 direction, const std::vector<UInt8>& bytes)
{
    if (direction == Base64::encode) {
        std::string text = platform::base64Encode(bytes);
        return std::vector<UInt8>(text.begin(), text.end());
    }
    return platform::base64Decode(std::string(bytes.begin(), bytes.end()));
}

// The text standing for a template argument.
std::u16string argumentText(CFTypeRef value)
{
    if (!value)
        return u"<nil>";
    if (CFGetTypeID(value) == CFStringGetTypeID())
        return static_cast<CFStringRef>(value)->characters();
    CFRef<CFStringRef> description = CFRef<CFStringRef>::adopt(CFCopyDescription(value));
    return units(description);
}

}  // namespace

NSString* kq_stringFromPString(ConstStr255Param pstring)
{
    CFStringRef text = nullptr;
    if (pstring)
        Copy_pStr_to_cfString(pstring, &text);
    if (!text) {
        assertionFailed("str");
        return nullptr;
    }
    return autoreleased(text);
}

void kq_fillPString(CFStringRef self, StringPtr pstring)
{
    if (!pstring) {
        assertionFailed("pstring");
        return;
    }
    if (self)
        Copy_CFString_to_pStr(self, pstring);
}

NSString* kq_stringByEscapingCharactersInSet_withString(CFStringRef self, CFStringRef set, CFStringRef escape)
{
    if (!self)
        return nullptr;
    std::u16string result;
    for (char16_t unit : units(self)) {
        if (isIn(set, unit))
            result += units(escape);
        result += unit;
    }
    return newString(std::move(result));
}

NSString* kq_stringByRemovingCharactersInSet(CFStringRef self, CFStringRef set)
{
    if (!self)
        return nullptr;
    std::u16string result;
    for (char16_t unit : units(self)) {
        if (!isIn(set, unit))
            result += unit;
    }
    return newString(std::move(result));
}

NSString* kq_stringByReplacingCharactersInSet_withString(CFStringRef self, CFStringRef set, CFStringRef replacement)
{
    if (!self)
        return nullptr;
    if (!replacement || units(replacement).find_first_of(units(set)) != std::u16string::npos) {
        assertionFailed("[replacement rangeOfCharacterFromSet:chars].location == NSNotFound");
        return nullptr;
    }
    std::u16string result;
    for (char16_t unit : units(self)) {
        if (isIn(set, unit))
            result += units(replacement);
        else
            result += unit;
    }
    return newString(std::move(result));
}

bool kq_containsString(CFStringRef self, CFStringRef text) { return kq_containsString_options(self, text, 0); }

bool kq_containsString_options(CFStringRef self, CFStringRef text, CFOptionFlags options)
{
    return self && text && CFStringFind(self, text, options).location != kCFNotFound;
}

NSData* kq_base64Decode(CFStringRef self)
{
    if (!self)
        return nullptr;
    std::vector<UInt8> ascii;
    for (char16_t unit : units(self)) {
        if (unit > 0x7F)
            return nullptr;
        ascii.push_back(static_cast<UInt8>(unit));
    }
    std::optional<std::vector<UInt8>> bytes = KQSecTransform(Base64::decode, ascii);
    if (!bytes)
        return nullptr;
    return autoreleased(CFDataCreate(kCFAllocatorDefault, bytes->data(), static_cast<CFIndex>(bytes->size())));
}

NSString* kq_base64Encode(CFDataRef self)
{
    if (!self)
        return nullptr;
    std::optional<std::vector<UInt8>> text = KQSecTransform(Base64::encode, self->bytes());
    return newString(std::u16string(text->begin(), text->end()));
}

NSString* kq_stringWithFormat_argsByName(CFStringRef format, CFDictionaryRef arguments)
{
    if (!format) {
        assertionFailed("format");
        return nullptr;
    }
    const std::u16string& text = units(format);
    std::u16string result;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t open = text.find(u"${", position);
        if (open == std::u16string::npos) {
            result.append(text, position);
            break;
        }
        result.append(text, position, open - position);
        std::size_t nameStart = open + 2;
        std::size_t close = text.find(u'}', nameStart);
        std::size_t nameEnd = close == std::u16string::npos ? text.size() : close;
        CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
            kCFAllocatorDefault, text.data() + nameStart, static_cast<CFIndex>(nameEnd - nameStart)));
        result += argumentText(arguments ? CFDictionaryGetValue(arguments, name) : nullptr);
        position = nameEnd + 1;
    }
    return newString(std::move(result));
}

NSString* q_show_time_decimal_places(double seconds, SInt32 places)
{
    const double shifted = seconds + 0.00001;
    const long whole = static_cast<long>(shifted);
    const long hours = whole / 3600;
    const long minutes = (whole % 3600) / 60;
    const long secs = whole % 60;
    char text[64];
    if (places <= 0)
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", hours, minutes, secs);
    else
        std::snprintf(text, sizeof text, "%02ld:%02ld:%0*.*f", hours, minutes, static_cast<int>(places + 3),
                      static_cast<int>(places), static_cast<double>(secs) + (seconds - static_cast<double>(whole)));
    return newString(std::u16string(text, text + std::strlen(text)));
}
