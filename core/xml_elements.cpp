#include "core/xml_elements.h"

#include "core/error_log.h"
#include "platform/cf/base.h"
#include "platform/cf/encoding.h"

#include <algorithm>
#include <utility>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct NamedEntity {
    char16_t character;
    std::u16string_view name;
};
constexpr std::array<NamedEntity, 5> kEntities{{{u'&', u"amp"}, {u'<', u"lt"}, {u'>', u"gt"}, {u'"', u"quot"}, {u'\'', u"apos"}}};

CFStringRef stringOf(const std::u16string& text)
{
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()),
                                        static_cast<CFIndex>(text.size()));
}

// The character that a reference's name ("amp", "#60", "#x3C") stands for; 0 when none.
char32_t referenced(std::u16string_view name)
{
    for (const NamedEntity& entity : kEntities)
        if (name == entity.name)
            return entity.character;
    if (name.size() < 2 || name[0] != u'#')
        return 0;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    std::string digits;
    for (char16_t c : name.substr(hex ? 2 : 1)) {
        if (c > 0x7F)
            return 0;
        digits.push_back(static_cast<char>(c));
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (error != std::errc{} || end != digits.data() + digits.size() || value == 0 || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}

void appendCharacter(std::u16string& text, char32_t c)
{
    if (c < 0x10000) {
        text.push_back(static_cast<char16_t>(c));
        return;
    }
    c -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

// The tag's name between "<" (or "</" when closing) and ">".
CFRef<CFStringRef> tagText(bool closing, CFStringRef tag)
{
    static constexpr UniChar kOpen[] = {'<', '/'};
    static constexpr UniChar kEnd = '>';
    const CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
    CFStringAppendCharacters(text, kOpen, closing ? 2 : 1);
    CFStringAppend(text, tag);
    CFStringAppendCharacters(text, &kEnd, 1);
    return CFRef<CFStringRef>::adopt(text);
}

// Where every occurrence of sought starts and ends, in order.
std::vector<CFRange> occurrences(CFStringRef xml, CFStringRef sought)
{
    std::vector<CFRange> found;
    const CFIndex length = CFStringGetLength(xml);
    CFRange at{};
    for (CFIndex from = 0;
         from < length && CFStringFindWithOptions(xml, sought, CFRangeMake(from, length - from), 0, &at);
         from = at.location + at.length)
        found.push_back(at);
    return found;
}

// The element's number read as a double; none when the element is missing.
std::optional<double> elementNumber(CFStringRef tag, CFStringRef xml)
{
    const auto text = CFRef<CFStringRef>::adopt(XML__Get_data(tag, xml));
    if (!text)
        return std::nullopt;
    return CFStringGetDoubleValue(text.get());
}

template <typename Integer>
SInt32 getInteger(CFStringRef tag, CFStringRef xml, Integer& out)
{
    out = 0;
    const std::optional<double> value = elementNumber(tag, xml);
    if (!value)
        return -1;
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double kBeyond = -kLowest;
    const double whole = std::trunc(*value);
    if (whole >= kLowest && whole < kBeyond)
        out = static_cast<Integer>(whole);
    return 0;
}

}  // namespace

CFStringRef XML__Get_data(CFStringRef tag, CFStringRef xml, CFOptionFlags options)
{
    if (!tag || !xml)
        return nullptr;
    const CFRef<CFStringRef> opening = tagText(false, tag);
    const CFRef<CFStringRef> closing = tagText(true, tag);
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

CFMutableStringRef XML__Get_Mutable(CFStringRef tag, CFStringRef xml)
{
    const auto text = CFRef<CFStringRef>::adopt(XML__Get_data(tag, xml));
    return text ? CFStringCreateMutableCopy(nullptr, 0, text.get()) : nullptr;
}

SInt32 XML__get_pStr(CFStringRef tag, CFStringRef xml, Str255 out)
{
    out[0] = 0;
    const auto text = CFRef<CFStringRef>::adopt(XML__Get_data(tag, xml));
    if (text && !CFStringGetPascalString(text.get(), out, sizeof(Str255), CFStringGetSystemEncoding()))
        out[0] = 0;
    return 0;
}

SInt32 XML__Get_double_(CFStringRef tag, CFStringRef xml, double& out)
{
    const std::optional<double> value = elementNumber(tag, xml);
    out = value.value_or(0);
    return value ? 0 : -1;
}

SInt32 XML__Get_long(CFStringRef tag, CFStringRef xml, SInt32& out)
{
    return getInteger(tag, xml, out);
}

SInt32 XML__Get_long_long(CFStringRef tag, CFStringRef xml, SInt64& out)
{
    return getInteger(tag, xml, out);
}

SInt32 XML__Get_Rect(CFStringRef xml, Rect& out)
{
    out = Rect{};
    const std::pair<CFStringRef, SInt16*> sides[] = {
        {CFSTR("top"), &out.top}, {CFSTR("left"), &out.left}, {CFSTR("bottom"), &out.bottom}, {CFSTR("right"), &out.right}};
    for (const auto& [tag, side] : sides) {
        SInt32 value = 0;
        XML__Get_long(tag, xml, value);
        *side = static_cast<SInt16>(value);
    }
    return 0;
}

SInt32 XML__get_Array_of_Elements__y703(CFStringRef xml, CFMutableArrayRef& array, CFStringRef tag)
{
    if (!xml || !tag || CFStringGetLength(xml) == 0 || CFStringGetLength(tag) == 0)
        return 0;
    const auto opening = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("<%@>"), tag));
    const auto closing = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("</%@>"), tag));
    if (!opening || !closing)
        return -1;
    const std::vector<CFRange> opens = occurrences(xml, opening.get());
    const std::vector<CFRange> closes = occurrences(xml, closing.get());
    if (opens.empty() || closes.empty())
        return 0;
    if (opens.size() != closes.size())
        Bug(CFSTR("XML - start and end TAG count does not match."));
    if (!array)
        array = CFArrayCreateMutable(nullptr, 0, nullptr);
    for (std::size_t i = 0; i < std::min(opens.size(), closes.size()); ++i) {
        const CFIndex start = opens[i].location + opens[i].length;
        const CFIndex length = std::max<CFIndex>(0, closes[i].location - start);
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, xml, CFRangeMake(start, length)));
        CFArrayAppendValue(array, CFStringCreateMutableCopy(nullptr, 0, text.get()));
    }
    return 0;
}

CFStringRef STR__encodeAsHTML(CFStringRef text)
{
    if (!text)
        return nullptr;
    std::u16string escaped;
    for (char16_t c : text->characters()) {
        const auto* entity = std::find_if(kEntities.begin(), kEntities.end(),
                                          [c](const NamedEntity& e) { return e.character == c; });
        if (entity == kEntities.end()) {
            escaped.push_back(c);
            continue;
        }
        escaped.push_back(u'&');
        escaped.append(entity->name);
        escaped.push_back(u';');
    }
    return stringOf(escaped);
}

CFStringRef STR__decodeAsHTML(CFStringRef text)
{
    if (!text)
        return nullptr;
    constexpr std::size_t kLongestReference = 10;   // "#x10FFFF" and the named ones fit
    const std::u16string& source = text->characters();
    std::u16string decoded;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const std::size_t end = source[i] == u'&' ? source.find(u';', i + 1) : std::u16string::npos;
        const char32_t c = end != std::u16string::npos && end - i <= kLongestReference
                               ? referenced(std::u16string_view(source).substr(i + 1, end - i - 1))
                               : 0;
        if (c == 0) {
            decoded.push_back(source[i]);
            continue;
        }
        appendCharacter(decoded, c);
        i = end;
    }
    return stringOf(decoded);
}
