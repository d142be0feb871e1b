#include "core/text/numbers_text.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "platform/media/qtmovie.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kMaxPStrLength = 255;
constexpr int kMaxCocoaDecimals = 30;
// Longest time written as text (about 31 million years): keeps every field an exact integer.
constexpr double kLongestTime = 1e15;

// ---- Formatting -------------------------------------------------------------------------------

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// Copies [first, end) into the buffer as snprintf would (cut to size - 1, then a null); the full
// length.
int copyTruncated(char* buffer, std::size_t size, const char* first, const char* end)
{
    const auto length = static_cast<std::size_t>(end - first);
    if (size > 0) {
        const std::size_t kept = std::min(length, size - 1);
        std::memcpy(buffer, first, kept);
        buffer[kept] = '\0';
    }
    return static_cast<int>(length);
}

// A whole number of magnitude below 10^29 written from integers: the same text as the fixed form
// with no decimals, at a fraction of its cost. Returns the end, or nullptr for other numbers.
char* printWholeNumber(char* first, double x)
{
    const double magnitude = std::fabs(x);
    if (!(magnitude < 1e29) || std::trunc(x) != x)
        return nullptr;
    if (std::signbit(x))
        *first++ = '-';
    if (magnitude < 0x1p64)
        return std::to_chars(first, first + 20, static_cast<std::uint64_t>(magnitude)).ptr;
    // Above 2^64: the digits above the last nineteen, then those nineteen with their leading zeros.
    constexpr int kLowDigits = 19;
    constexpr std::uint64_t kLow = 10'000'000'000'000'000'000u;
    const auto value = static_cast<unsigned __int128>(magnitude);
    first = std::to_chars(first, first + 20, static_cast<std::uint64_t>(value / kLow)).ptr;
    char digits[kLowDigits];
    char* end = std::to_chars(digits, digits + kLowDigits, static_cast<std::uint64_t>(value % kLow)).ptr;
    first = std::fill_n(first, kLowDigits - (end - digits), '0');
    return std::copy(digits, end, first);
}

// printf "%.<k>f" in the C locale, whatever the locale of the process; truncated to size - 1
// characters as snprintf truncates. Returns the full length, negative when printf fails.
int printFixed(char* buffer, std::size_t size, double x, SInt32 decimals)
{
    // to_chars writes what printf does in the C locale, without printf's cost; printf serves only
    // texts longer than this.
    std::array<char, 400> text;
    if (decimals <= 0) {
        if (const char* end = printWholeNumber(text.data(), x))
            return copyTruncated(buffer, size, text.data(), end);
    }
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed,
                                            std::max<SInt32>(decimals, 0));
    if (error == std::errc{})
        return copyTruncated(buffer, size, text.data(), end);
    const locale_t previous = uselocale(cLocale());
    const int length = std::snprintf(buffer, size, "%.*f", std::max<SInt32>(decimals, 0), x);
    uselocale(previous);
    return length;
}

std::optional<std::string> fixedString(double x, SInt32 decimals)
{
    char buffer[128];
    const int length = printFixed(buffer, sizeof buffer, x, decimals);
    if (length < 0)
        return std::nullopt;
    if (static_cast<std::size_t>(length) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(length));
    std::string text(static_cast<std::size_t>(length), '\0');
    printFixed(text.data(), text.size() + 1, x, decimals);
    return text;
}

std::string_view view(ConstStr255Param s)
{
    return {reinterpret_cast<const char*>(s + 1), s[0]};
}

void setPString(StringPtr d, std::string_view text)
{
    d[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), kMaxPStrLength));
    std::memmove(d + 1, text.data(), d[0]);
}

// d = x with k decimals, its first 255 characters; empty when printf fails.
void fixedPString(double x, SInt32 decimals, StringPtr d)
{
    char buffer[kMaxPStrLength + 2];
    const int length = printFixed(buffer, sizeof buffer, x, decimals);
    setPString(d, std::string_view(buffer, static_cast<std::size_t>(std::clamp(length, 0, kMaxPStrLength))));
}

std::string_view withoutTrailing(std::string_view text, char c, std::size_t keep = 0)
{
    while (text.size() > keep && text.back() == c)
        text.remove_suffix(1);
    return text;
}

// Trailing spaces; then, when the text holds a point, trailing zeros and a trailing point.
std::string_view stripDecimals(std::string_view text)
{
    text = withoutTrailing(text, ' ');
    if (text.find('.') == std::string_view::npos)
        return text;
    return withoutTrailing(withoutTrailing(text, '0'), '.');
}

// Trailing zeros and then a trailing point when there are decimals, never the last character.
std::string_view stripTrailingZeros(std::string_view text, SInt32 decimals)
{
    if (decimals <= 0)
        return text;
    return withoutTrailing(withoutTrailing(text, '0', 1), '.', 1);
}

// Cuts behind the character at which a point has been met and `significant` significant digits
// have been counted (a leading "-" counts; zeros count once another character has).
std::string_view cutToSignificantPlaces(std::string_view text, SInt32 significant)
{
    SInt32 count = 0;
    bool pointMet = false;
    bool nonZeroMet = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            pointMet = true;
        } else {
            nonZeroMet = nonZeroMet || text[i] != '0';
            count += nonZeroMet ? 1 : 0;
        }
        if (pointMet && count >= significant)
            return text.substr(0, i + 1);
    }
    return text;
}

// ---- Strings ----------------------------------------------------------------------------------

std::u16string widen(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

CFStringRef newString(std::string_view ascii)
{
    const std::u16string characters = widen(ascii);
    return CFStringCreateWithCharacters(kCFAllocatorDefault, characters.data(), static_cast<CFIndex>(characters.size()));
}

CFMutableStringRef newMutableString(std::string_view ascii)
{
    CFMutableStringRef text = CFStringCreateMutable(kCFAllocatorDefault, 0);
    const std::u16string characters = widen(ascii);
    CFStringAppendCharacters(text, characters.data(), static_cast<CFIndex>(characters.size()));
    return text;
}

SInt32 append(CFMutableStringRef text, std::string_view ascii)
{
    if (!text)
        return -1;
    const std::u16string characters = widen(ascii);
    CFStringAppendCharacters(text, characters.data(), static_cast<CFIndex>(characters.size()));
    return 0;
}

template <typename T>
std::string decimal(T n)
{
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

template <typename T>
T* autoreleased(T* object)
{
    return const_cast<T*>(static_cast<const T*>(CFAutorelease(object)));
}

// ---- Scanning ---------------------------------------------------------------------------------

template <typename Char>
bool isSpace(Char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename Char>
bool isDigit(Char c)
{
    return c >= '0' && c <= '9';
}

// The number at the start of text: white space, an optional sign, digits with one "." as decimal
// point; 0 when there are no digits.
template <typename Char>
double leadingDouble(std::basic_string_view<Char> text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        number += text[i++] == '-' ? "-" : "";
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
        number += static_cast<char>(text[i]);
    }
    double value = 0;
    if (digits)
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    return value;
}

// The integer at the start of text: white space, an optional sign, digits; saturates at the
// 64-bit range; 0 when there are no digits.
template <typename Char>
SInt64 leadingInteger(std::basic_string_view<Char> text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const UInt64 limit = negative ? UInt64{1} << 63 : static_cast<UInt64>(std::numeric_limits<SInt64>::max());
    UInt64 magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    return negative ? static_cast<SInt64>(0 - magnitude) : static_cast<SInt64>(magnitude);
}

std::u16string_view characters(CFStringRef text)
{
    return text ? std::u16string_view(text->characters()) : std::u16string_view();
}

// ---- Times ------------------------------------------------------------------------------------

// The whole part, with NaN as 0 and values beyond the 64-bit range held at its ends.
SInt64 whole(double x)
{
    if (std::isnan(x))
        return 0;
    constexpr double kLimit = 9.2e18;
    return static_cast<SInt64>(std::clamp(x, -kLimit, kLimit));
}

struct TimeParts {
    SInt64 hours;
    SInt64 minutes;
    SInt64 seconds;
    SInt64 fraction;
};

// Negative times count as 0; 1e-7 s is added; nothing is rounded.
TimeParts truncatedParts(double seconds, SInt64 fractionsPerSecond)
{
    double t = (seconds > 0 ? std::min(seconds, kLongestTime) : 0) + 0.0000001;
    TimeParts parts{};
    parts.hours = whole(t) / 3600;
    t -= static_cast<double>(parts.hours) * 3600;
    parts.minutes = whole(t) / 60;
    t -= static_cast<double>(parts.minutes) * 60;
    parts.seconds = whole(t);
    parts.fraction = whole((t - static_cast<double>(parts.seconds)) * static_cast<double>(fractionsPerSecond));
    return parts;
}

// Hundredths rounded to the nearest, with the carries into seconds, minutes and hours.
TimeParts roundedParts(double s)
{
    TimeParts parts{};
    parts.hours = whole(s / 3600);
    s -= static_cast<double>(parts.hours) * 3600;
    parts.minutes = whole(s / 60);
    s -= static_cast<double>(parts.minutes) * 60;
    parts.seconds = whole(s);
    parts.fraction = whole((s - static_cast<double>(parts.seconds) + 0.005) * 100);
    if (parts.fraction == 100) {
        parts.fraction = 0;
        ++parts.seconds;
    }
    if (parts.seconds == 60) {
        parts.seconds = 0;
        ++parts.minutes;
    }
    if (parts.minutes == 60) {
        parts.minutes = 0;
        ++parts.hours;
    }
    return parts;
}

// n in decimal, preceded by "0" when its text has one character.
void appendPadded(std::string& text, SInt64 n)
{
    if (n >= 0 && n < 10)
        text += '0';
    text += decimal(n);
}

// "HH:MM:SS" separator "ff", the hours with as many digits as they need.
std::string clockText(const TimeParts& parts, char separator)
{
    std::string text;
    appendPadded(text, parts.hours);
    text += ':';
    appendPadded(text, parts.minutes);
    text += ':';
    appendPadded(text, parts.seconds);
    text += separator;
    appendPadded(text, parts.fraction);
    return text;
}

SInt64 fractionsPerSecond(bool frames)
{
    return frames ? 25 : 100;
}

template <typename Char>
std::vector<std::basic_string_view<Char>> split(std::basic_string_view<Char> text, std::basic_string_view<Char> separators)
{
    std::vector<std::basic_string_view<Char>> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

// ---- Doubles into byte strings ----------------------------------------------------------------

void Double_to_pString_D(double x, SInt32 k, StringPtr d)
{
    fixedPString(x, k, d);
}

void Double_to_pString_G(double x, SInt32 k, StringPtr d)
{
    fixedPString(x, k, d);
}

void Double_to_pString_G(double x, SInt32 k, StringPtr d, SInt32 strip)
{
    fixedPString(x, k, d);
    if (strip)
        d[0] = static_cast<unsigned char>(stripDecimals(view(d)).size());
}

void Double_to_pString_E(double x, SInt32 k, StringPtr d, SInt32 strip)
{
    fixedPString(x, k, d);
    std::string_view text = view(d);
    if (k > 0 && strip)
        text = withoutTrailing(text, '0');
    d[0] = static_cast<unsigned char>(withoutTrailing(text, '.').size());
}

void Double_to_pString_F_sig_places(double x, SInt32 significant, SInt32 k, SInt32 strip, StringPtr d)
{
    fixedPString(x, k, d);
    std::string_view text = cutToSignificantPlaces(view(d), significant);
    if (strip && text.find('.') != std::string_view::npos)
        text = withoutTrailing(text, '0');
    d[0] = static_cast<unsigned char>(withoutTrailing(text, '.').size());
}

// ---- Doubles into Core Foundation and Cocoa strings -------------------------------------------

void Double_to_cfStr(double x, SInt32 k, CFStringRef* out)
{
    if (*out)
        Bug(PSTR("Double cfStr already allocated."));
    *out = Double_to_cfStr(x, k);
}

CFStringRef Double_to_cfStr(double x, SInt32 k)
{
    const std::optional<std::string> text = fixedString(x, k);
    return text ? newString(*text) : nullptr;
}

CFMutableStringRef Double_to_cfStr_strip_training_zeros(double x, SInt32 k)
{
    const std::optional<std::string> text = fixedString(x, k);
    return text ? newMutableString(stripTrailingZeros(*text, k)) : nullptr;
}

NSMutableString* Double_to_NSMutableString(double x, SInt32 k)
{
    const std::optional<std::string> text = fixedString(x, std::clamp<SInt32>(k, 0, kMaxCocoaDecimals));
    return text ? autoreleased(newMutableString(*text)) : nullptr;
}

SInt32 CFString__Append_Double(CFMutableStringRef text, double x, SInt32 k, SInt32 strip)
{
    const std::optional<std::string> number = fixedString(x, k);
    if (!number)
        return text ? 0 : -1;
    return append(text, strip ? stripTrailingZeros(*number, k) : std::string_view(*number));
}

SInt32 CFString__Append_Double(CFMutableStringRef text, double x, SInt32 k)
{
    return CFString__Append_Double(text, x, k, 0);
}

// ---- Integers ---------------------------------------------------------------------------------

NSString* Long_to_NSString(long n)
{
    return autoreleased(const_cast<NSString*>(newString(decimal(n))));
}

CFStringRef Long_to_CFString(long n)
{
    return newString(decimal(n));
}

SInt32 Long_to_CFString(long n, CFStringRef* out)
{
    *out = Long_to_CFString(n);
    return 0;
}

CFStringRef Long_long_to_CFString(SInt64 n)
{
    return newString(decimal(n));
}

CFStringRef QTMovie_to_CFStringRef(const QTMovie* movie)
{
    return newString(std::to_string(reinterpret_cast<std::uintptr_t>(movie)));
}

QTMovie* CFStringRef_to_QTMovie(CFStringRef text)
{
    const std::string digits = CFStringToUTF8(text);
    UInt64 address = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), address);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return nullptr;
    return QTMovie::liveMovieWithAddress(address);
}

SInt32 CFString__Append_Long(CFMutableStringRef text, long n)
{
    return append(text, decimal(n));
}

SInt32 CFString__Append_Long_Long(CFMutableStringRef text, SInt64 n)
{
    return append(text, decimal(n));
}

long CFString_to_long(CFStringRef text)
{
    return text ? CFStringGetIntValue(text) : 0;
}

SInt64 CFString_to_long_long(CFStringRef text)
{
    return leadingInteger(characters(text));
}

// ---- Reading numbers --------------------------------------------------------------------------

double pString_to_Double(ConstStr255Param s)
{
    return s ? leadingDouble(view(s)) : 0;
}

void pString_to_Double(ConstStr255Param s, double* out)
{
    *out = pString_to_Double(s);
}

double CFString__to_double_strip_non_numbers(CFStringRef text)
{
    std::u16string kept;
    std::ranges::copy_if(characters(text), std::back_inserter(kept),
                         [](char16_t c) { return isDigit(c) || c == u'-' || c == u'.'; });
    return leadingDouble(std::u16string_view(kept));
}

SInt32 CFString__Get_Integer_Value_at_postion_in_string(CFStringRef text, CFIndex position)
{
    if (!text)
        return 0;
    if (position < 0 || position >= CFStringGetLength(text)) {
        Bug(PSTR("CFString__Get_Integer_Value_at_postion_in_string - position too long"));
        return 0;
    }
    const UniChar c = CFStringGetCharacterAtIndex(text, position);
    return isDigit(c) ? c - u'0' : 0;
}

SInt32 CFString__Is_CFString_a_Number(CFStringRef text)
{
    const std::u16string_view chars = characters(text);
    const bool onlyAllowed = std::ranges::all_of(chars, [](char16_t c) { return isDigit(c) || c == u':' || c == u'.'; });
    return onlyAllowed && std::ranges::any_of(chars, isDigit<char16_t>) ? 1 : 0;
}

// ---- Times into text --------------------------------------------------------------------------

void Get_Time_pString_from_seconds(double seconds, StringPtr d, SInt32 type)
{
    const TimeParts parts = truncatedParts(seconds, fractionsPerSecond(g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS));
    if (type == 1) {
        setPString(d, clockText(parts, ':'));
        return;
    }
    const char point = gLANGUAGE == kLanguageFrench ? ',' : '.';
    setPString(d, (parts.hours < 100 ? " " : "") + clockText(parts, point) + " ");
}

void Get_Time_pString_from_seconds(double seconds, StringPtr d, SInt32 frames, SInt32 colon)
{
    setPString(d, clockText(truncatedParts(seconds, fractionsPerSecond(frames)), colon ? ':' : '.'));
}

void Get_Time_pString_from_seconds_v2(double seconds, StringPtr d)
{
    setPString(d, clockText(roundedParts(seconds), '.'));
    Show_pStr(d, 1);
}

void Get_Hours_Minutes_Seconds_Hundredths(double seconds, double* hours, double* minutes, double* secs,
                                          double* hundredths)
{
    const TimeParts parts = roundedParts(seconds);
    *hours = static_cast<double>(parts.hours);
    *minutes = static_cast<double>(parts.minutes);
    *secs = static_cast<double>(parts.seconds);
    *hundredths = static_cast<double>(parts.fraction);
}

SInt32 Get_DAYS_Hours_Minutes_Seconds_from_seconds(StringPtr d, double seconds)
{
    const SInt64 total = whole(seconds);
    std::string text = decimal(total / 86400) + " ";
    for (SInt64 part : {total % 86400 / 3600, total % 3600 / 60, total % 60}) {
        appendPadded(text, part);
        text += ' ';
    }
    setPString(d, text);
    return 0;
}

// ---- Time texts into seconds ------------------------------------------------------------------

SInt32 Get_seconds_from_Time_pString(ConstStr255Param s, double* out)
{
    *out = 0;
    const std::vector<std::string_view> parts = split(view(s), std::string_view(":"));
    if (parts.size() != 4)
        return 1;
    *out = static_cast<double>(leadingInteger(parts[0])) * 3600 + static_cast<double>(leadingInteger(parts[1])) * 60 +
           static_cast<double>(leadingInteger(parts[2])) + static_cast<double>(leadingInteger(parts[3])) / 100;
    return static_cast<SInt32>(std::clamp<SInt64>(whole(*out), std::numeric_limits<SInt32>::min(),
                                                  std::numeric_limits<SInt32>::max()));
}

double Get_seconds_from_Mins_Secs_Time_pString(ConstStr255Param s)
{
    if (s[0] > 5)
        Bug(PSTR("Wrong format for Get_seconds_from_Mins_Secs_Time_pString"));
    const std::string_view text = view(s);
    const std::size_t colon = text.find(':');
    const double minutes = leadingDouble(text.substr(0, colon));
    const double seconds = colon == std::string_view::npos ? 0 : leadingDouble(text.substr(colon + 1));
    return minutes * 60 + seconds;
}

SInt32 Get_seconds_from_Hours_Min_Secs_Hundredths_cfStr(CFStringRef text, double* out)
{
    *out = 0;
    if (!text || CFStringGetLength(text) == 0)
        return -1;
    std::vector<std::u16string_view> parts = split(characters(text), std::u16string_view(u":."));
    std::erase_if(parts, [](std::u16string_view part) { return part.empty(); });
    constexpr double kUnits[] = {3600, 60, 1};
    for (std::size_t i = 0; i < std::min<std::size_t>(parts.size(), 3); ++i)
        *out += static_cast<double>(leadingInteger(parts[i])) * kUnits[i];
    if (parts.size() > 3 && parts[3].size() >= 1 && parts[3].size() <= 3)
        *out += static_cast<double>(leadingInteger(parts[3])) / std::pow(10.0, static_cast<double>(parts[3].size()));
    return 0;
}
