#include "core/text/bytestrings.h"

#include "core/error_log.h"
#include "core/text/translation.h"
#include "platform/cf/string.h"
#include "platform/toolbox/text_utils.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <span>
#include <string_view>

namespace {

constexpr std::size_t kMaxLength = 255;

std::string_view textOf(ConstStr255Param s)
{
    return {reinterpret_cast<const char*>(s + 1), s[0]};
}

std::span<const UInt8> bytesOf(ConstStr255Param s)
{
    return {s + 1, s[0]};
}

// 1-based position of a find result, 0 when nothing was found.
SInt32 positionOf(std::size_t found)
{
    return found == std::string_view::npos ? 0 : static_cast<SInt32>(found) + 1;
}

// Appends by the joining rule: characters that would land behind position 255 are dropped.
void appendText(StringPtr d, std::string_view text)
{
    const std::size_t kept = std::min(text.size(), kMaxLength - d[0]);
    std::memmove(d + 1 + d[0], text.data(), kept);
    d[0] = static_cast<unsigned char>(d[0] + kept);
}

// Writes the digits straight behind the characters when they fit, else joins them by the rule.
template <typename Integer>
void appendInteger(StringPtr d, Integer n)
{
    char* const first = reinterpret_cast<char*>(d + 1 + d[0]);
    const auto written = std::to_chars(first, reinterpret_cast<char*>(d + 1 + kMaxLength), n);
    if (written.ec == std::errc()) {
        d[0] = static_cast<unsigned char>(d[0] + (written.ptr - first));
        return;
    }
    char text[24];
    appendText(d, {text, std::to_chars(text, text + sizeof text, n).ptr});
}

// Room for a sign, the 309 integer digits of the largest double, the point and 255 decimals.
constexpr std::size_t kDoubleTextCapacity = 640;

// Fixed-point text of x with the given decimals (a negative count means 6, as in printf), with "."
// whatever the C locale. Decimals beyond 255 could never be kept in a byte string.
std::string_view fixedText(double x, int decimals, std::span<char, kDoubleTextCapacity> buffer)
{
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed,
                                      std::min(decimals, 255));
    return result.ec == std::errc() ? std::string_view(buffer.data(), result.ptr) : std::string_view();
}

bool isAscii(ConstStr255Param s)
{
    return (std::accumulate(s + 1, s + 1 + s[0], 0u, std::bit_or<>()) & 0x80u) == 0;
}

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalIgnoringAsciiCase(char a, char b)
{
    return asciiUpper(a) == asciiUpper(b);
}

// Decimal integer: leading white space, an optional sign, digits; saturates at the 64-bit range.
std::int64_t readDecimal(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start);
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+')
        text.remove_prefix(1);
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (end == text.data())
        return 0;
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    if (error == std::errc::result_out_of_range || magnitude > largest + (negative ? 1 : 0))
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// Whether the bytes form valid text in the interface language's encoding. ASCII is valid in all of
// them and every byte is valid in Mac Roman, so only other text needs a conversion.
bool isValidText(ConstStr255Param s)
{
    if (isAscii(s))
        return true;
    const CFStringEncoding encoding = TRANSLATE_v2__Get_ENCODING();
    return encoding == kCFStringEncodingMacRoman || platform::text::decode(textOf(s), encoding).has_value();
}

bool equalAsPlatformStrings(ConstStr255Param a, ConstStr255Param b, CFOptionFlags options)
{
    const CFStringEncoding encoding = TRANSLATE_v2__Get_ENCODING();
    const auto first = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(kCFAllocatorDefault, a, encoding));
    const auto second = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(kCFAllocatorDefault, b, encoding));
    return first && second && CFStringCompare(first, second, options) == kCFCompareEqualTo;
}

}  // namespace

CFStringEncoding TRANSLATE_v2__Get_ENCODING()
{
    switch (gLANGUAGE) {
    case kLanguageJapanese:
        return kCFStringEncodingMacJapanese;
    case kLanguageThai:
        return kCFStringEncodingMacThai;
    case kLanguageRussian:
        return kCFStringEncodingMacCyrillic;
    case kLanguageKorean:
        return kCFStringEncodingMacKorean;
    case kLanguageChineseSimplified:
        return kCFStringEncodingMacChineseSimp;
    default:
        return CFStringGetSystemEncoding();
    }
}

// Copying and joining.

StringPtr Copy_(StringPtr d, ConstStr255Param s)
{
    std::memmove(d, s, s[0] + 1u);
    return d;
}

StringPtr Copy(StringPtr d, ConstStr255Param s)
{
    return Copy_(d, s);
}

void Copy_L(StringPtr d, SInt32 n)
{
    NumToString_(n, d);
}

void Concat_(StringPtr d, ConstStr255Param s)
{
    appendText(d, textOf(s));
}

void Concat_L(StringPtr d, SInt32 n)
{
    appendInteger(d, n);
}

void Concat_(StringPtr d, SInt32 n)
{
    appendInteger(d, n);
}

void Concat_(StringPtr d, long n)
{
    appendInteger(d, n);
}

void Concat_(StringPtr d, double x)
{
    char buffer[kDoubleTextCapacity];
    std::string_view text = fixedText(x, 10, buffer);
    if (text.find('.') != std::string_view::npos) {
        text = text.substr(0, text.find_last_not_of('0') + 1);
        if (text.ends_with('.'))
            text.remove_suffix(1);
    }
    appendText(d, text);
}

void Concat_(StringPtr d, double x, SInt32 decimals)
{
    char buffer[kDoubleTextCapacity];
    appendText(d, fixedText(x, decimals, buffer));
}

void Concat_Char(StringPtr d, unsigned char c)
{
    if (d[0] == kMaxLength) {
        Bug(PSTR("Concat_Char - too long"));
        return;
    }
    d[++d[0]] = c;
}

StringPtr Concat__pStrings_at_Start(StringPtr d, ConstStr255Param s)
{
    if (s[0] == 0)
        return d;
    Str255 joined;
    Copy_(joined, s);
    Concat_(joined, d);
    return Copy_(d, joined);
}

SInt32 Insert_Character_in_Str_at(StringPtr d, SInt32 position, unsigned char c)
{
    constexpr SInt32 kInsertLimit = 254;
    const SInt32 length = d[0];
    position = std::clamp(position, 1, std::min(kInsertLimit, length + 1));
    const SInt32 newLength = std::min(length + 1, kInsertLimit);
    std::memmove(d + position + 1, d + position, static_cast<std::size_t>(newLength - position));
    d[position] = c;
    d[0] = static_cast<unsigned char>(newLength);
    return 0;
}

// Numbers.

void NumToString_(SInt32 n, StringPtr d)
{
    char* const first = reinterpret_cast<char*>(d + 1);
    d[0] = static_cast<unsigned char>(std::to_chars(first, first + kMaxLength, n).ptr - first);
}

void StringToNum_(ConstStr255Param s, SInt32* out)
{
    if (isValidText(s))
        *out = static_cast<SInt32>(readDecimal(textOf(s)));
}

void ENDIAN__Convert_long_to_4_chars(SInt32 n, StringPtr d)
{
    const auto value = static_cast<UInt32>(n);
    d[0] = 4;
    for (int i = 0; i < 4; ++i)
        d[1 + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// Comparison.

Boolean EqualString_(ConstStr255Param a, ConstStr255Param b, Boolean case_sensitive)
{
    // Where conversion cannot change the outcome, the bytes are compared directly: ASCII reads the
    // same in every encoding, and Mac Roman maps each byte to its own character.
    if (case_sensitive && TRANSLATE_v2__Get_ENCODING() == kCFStringEncodingMacRoman)
        return textOf(a) == textOf(b);
    if (isAscii(a) && isAscii(b))
        return case_sensitive ? textOf(a) == textOf(b)
                              : std::ranges::equal(textOf(a), textOf(b), equalIgnoringAsciiCase);
    return equalAsPlatformStrings(a, b, case_sensitive ? CFOptionFlags{0} : kCFCompareCaseInsensitive);
}

Boolean EqualString_(ConstStr255Param a, ConstStr255Param b)
{
    return EqualString_(a, b, 1);
}

Boolean EqualString_cString(const char* a, const char* b)
{
    if (!a || !b)
        return 0;
    return a == b || std::strcmp(a, b) == 0;
}

Boolean STRING__Does_pStr_begin_with(ConstStr255Param s, ConstStr255Param prefix)
{
    if (s[0] < prefix[0])
        return 0;
    return platform::text::macRomanEqualIgnoringCaseAndMarks(bytesOf(s).first(prefix[0]), bytesOf(prefix));
}

Boolean Equal_End_String(ConstStr255Param s, ConstStr255Param suffix, SInt32 ignore_case)
{
    if (suffix[0] == 0 || suffix[0] > s[0])
        return 0;
    const std::span<const UInt8> end = bytesOf(s).last(suffix[0]);
    if (ignore_case)
        return platform::text::macRomanEqualIgnoringCaseAndMarks(end, bytesOf(suffix));
    return std::ranges::equal(end, bytesOf(suffix));
}

// Search.

SInt32 pStr__Does_pStr_contain(ConstStr255Param s, ConstStr255Param set)
{
    if (s[0] == 0 || set[0] == 0)
        return 0;
    return textOf(s).find_first_of(textOf(set)) != std::string_view::npos;
}

SInt32 Find_character_in_pStr(unsigned char c, ConstStr255Param s)
{
    return Is_Char_in_pStr(c, s) != 0;
}

SInt32 Is_Char_in_pStr(unsigned char c, ConstStr255Param s)
{
    return positionOf(textOf(s).find(static_cast<char>(c)));
}

SInt32 Find_position_of_Char_starting_at(ConstStr255Param s, SInt32 start, unsigned char c)
{
    start = std::max(start, 1);
    if (start > s[0])
        return 0;
    return positionOf(textOf(s).find(static_cast<char>(c), static_cast<std::size_t>(start - 1)));
}

SInt32 Number_of_this_Char_in_String(unsigned char c, ConstStr255Param s)
{
    return static_cast<SInt32>(std::ranges::count(bytesOf(s), c));
}

SInt32 All_Characters_Are(ConstStr255Param s, unsigned char c)
{
    return s[0] != 0 && std::ranges::all_of(bytesOf(s), [c](unsigned char x) { return x == c; });
}

SInt32 Does_String_contain_any_other_chars_other_than(ConstStr255Param s, ConstStr255Param allowed)
{
    if (s[0] == 0)
        return 0;
    if (allowed[0] == 0)
        return 1;
    return textOf(s).find_first_not_of(textOf(allowed)) != std::string_view::npos;
}

SInt32 Is_Char_a_Number(SInt32 character)
{
    return Is_Char_0_to_9(character) || character == '.';
}

SInt32 Is_Char_0_to_9(SInt32 character)
{
    return character >= '0' && character <= '9';
}

SInt32 Get_Number_Value_of_character_in_string(ConstStr255Param s, SInt32 position)
{
    if (position < 1 || position > s[0] || !Is_Char_0_to_9(s[position]))
        return 0;
    return s[position] - '0';
}

SInt32 Find_pStr_in_pStr(ConstStr255Param needle, ConstStr255Param haystack, SInt32 ignore_case)
{
    if (needle[0] == 0 || needle[0] > haystack[0])
        return 0;
    if (!ignore_case)
        return positionOf(textOf(haystack).find(textOf(needle)));
    Str255 upperNeedle;
    Str255 upperHaystack;
    upperNeedle[0] = needle[0];
    upperHaystack[0] = haystack[0];
    platform::text::macRomanUppercase(bytesOf(needle), upperNeedle + 1);
    platform::text::macRomanUppercase(bytesOf(haystack), upperHaystack + 1);
    return positionOf(textOf(upperHaystack).find(textOf(upperNeedle)));
}

SInt32 Find_pStr_in_pStr_v2(ConstStr255Param needle, ConstStr255Param haystack, SInt32 ignore_case)
{
    if (needle[0] == 0 || haystack[0] == 0)
        return 0;
    const CFStringEncoding encoding = CFStringGetSystemEncoding();
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(kCFAllocatorDefault, haystack, encoding));
    const auto sought = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(kCFAllocatorDefault, needle, encoding));
    if (!text || !sought)
        return 0;
    const CFRange found = CFStringFind(text, sought, ignore_case ? kCFCompareCaseInsensitive : CFOptionFlags{0});
    return found.location == kCFNotFound ? 0 : static_cast<SInt32>(found.location) + 1;
}

SInt32 Find_cStr_in_cStr(const char* haystack, const char* needle, SInt32 ignore_case)
{
    const std::string_view text(haystack);
    const std::string_view sought(needle);
    if (text.empty() || sought.empty())
        return 0;
    const auto found = ignore_case ? std::ranges::search(text, sought, equalIgnoringAsciiCase).begin()
                                   : std::ranges::search(text, sought).begin();
    return found == text.end() ? -1 : static_cast<SInt32>(found - text.begin());
}
