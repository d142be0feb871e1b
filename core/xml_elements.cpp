#include "core/xml_elements.h"

#include "platform/cf/base.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace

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
