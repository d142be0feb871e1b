// printf-style formatting of strings, with "%@" for objects.
//
// The format is read in two passes: the first finds every conversion and the type of every
// argument (so that positional arguments, "%2$@", and "*" widths work), the second reads the
// arguments in order and renders each conversion, numbers through snprintf in the C locale (so a
// real always has a "." whatever the user's locale). "%s" takes UTF-8 bytes (Mac Roman when they
// are not valid UTF-8), "%S" a zero-terminated UTF-16 text, "%C" one UTF-16 unit, "%@" the
// object's description ("(null)" for null). "%n" is consumed and ignored.
#include "platform/cf/string.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>

namespace {

constexpr int kMaxWidth = 1 << 16;   // widths and precisions are bounded
constexpr int kMaxArguments = 256;

enum class Length { none, hh, h, l, ll, L, z, t, j };

enum class ArgType { none, intValue, longValue, longLongValue, sizeValue, ptrdiffValue, intmaxValue, doubleValue,
                     longDoubleValue, pointer };

struct Argument {
    ArgType type = ArgType::none;
    long long integer = 0;
    double real = 0;
    long double longReal = 0;
    const void* pointer = nullptr;
};

struct Conversion {
    size_t literalStart = 0;   // literal text before this conversion, in format units
    size_t literalEnd = 0;
    std::string flags;
    int width = -1;
    int widthArgument = -1;        // index of the argument giving the width
    int precision = -1;
    int precisionArgument = -1;
    Length length = Length::none;
    char16_t conversion = 0;       // 0: no conversion (trailing literal only)
    int argument = -1;
    std::u16string original;       // the directive as written, for unknown conversions
};

ArgType typeFor(char16_t conversion, Length length)
{
    switch (conversion) {
    case u'd': case u'i': case u'u': case u'o': case u'x': case u'X': case u'c': case u'C':
        switch (length) {
        case Length::l: return ArgType::longValue;
        case Length::ll: return ArgType::longLongValue;
        case Length::z: return ArgType::sizeValue;
        case Length::t: return ArgType::ptrdiffValue;
        case Length::j: return ArgType::intmaxValue;
        default: return ArgType::intValue;
        }
    case u'D': case u'U': case u'O':
        return ArgType::longValue;
    case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
        return length == Length::L ? ArgType::longDoubleValue : ArgType::doubleValue;
    case u's': case u'S': case u'p': case u'@': case u'n':
        return ArgType::pointer;
    default:
        return ArgType::none;
    }
}

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

int readNumber(const std::u16string& format, size_t& i)
{
    long value = 0;
    while (i < format.size() && isDigit(format[i])) {
        value = value * 10 + (format[i] - u'0');
        if (value > kMaxWidth)
            value = kMaxWidth;
        ++i;
    }
    return static_cast<int>(value);
}

// "N$" after digits: a positional index (1-based), or -1 when the digits are not followed by '$'.
int readPosition(const std::u16string& format, size_t& i)
{
    size_t j = i;
    if (j >= format.size() || !isDigit(format[j]) || format[j] == u'0')
        return -1;
    int value = readNumber(format, j);
    if (j < format.size() && format[j] == u'$' && value <= kMaxArguments) {
        i = j + 1;
        return value;
    }
    return -1;
}

std::vector<Conversion> parse(const std::u16string& format, std::vector<ArgType>& types, bool& valid)
{
    std::vector<Conversion> conversions;
    size_t literalStart = 0;
    size_t i = 0;
    int nextSequential = 0;
    valid = true;
    auto claim = [&](int index, ArgType type) {
        if (index < 0 || index >= kMaxArguments) {
            valid = false;
            return;
        }
        if (static_cast<size_t>(index) >= types.size())
            types.resize(static_cast<size_t>(index) + 1, ArgType::none);
        types[static_cast<size_t>(index)] = type;
    };
    while (i < format.size()) {
        if (format[i] != u'%') {
            ++i;
            continue;
        }
        size_t specStart = i;
        Conversion c;
        c.literalStart = literalStart;
        c.literalEnd = i;
        ++i;
        if (i < format.size() && format[i] == u'%') {
            // "%%": the literal runs up to and including one '%'
            c.literalEnd = i;
            c.conversion = 0;
            conversions.push_back(c);
            ++i;
            literalStart = i;
            continue;
        }
        int position = readPosition(format, i);
        while (i < format.size() && std::u16string_view(u"-+ #0'").find(format[i]) != std::u16string_view::npos) {
            if (format[i] != u'\'')
                c.flags.push_back(static_cast<char>(format[i]));
            ++i;
        }
        if (i < format.size() && format[i] == u'*') {
            ++i;
            int widthPosition = readPosition(format, i);
            c.widthArgument = widthPosition > 0 ? widthPosition - 1 : nextSequential++;
            claim(c.widthArgument, ArgType::intValue);
        } else {
            if (i < format.size() && isDigit(format[i]))
                c.width = readNumber(format, i);
        }
        if (i < format.size() && format[i] == u'.') {
            ++i;
            if (i < format.size() && format[i] == u'*') {
                ++i;
                int precisionPosition = readPosition(format, i);
                c.precisionArgument = precisionPosition > 0 ? precisionPosition - 1 : nextSequential++;
                claim(c.precisionArgument, ArgType::intValue);
            } else {
                c.precision = readNumber(format, i);
            }
        }
        if (i < format.size()) {
            char16_t unit = format[i];
            if (unit == u'h') {
                ++i;
                c.length = Length::h;
                if (i < format.size() && format[i] == u'h') {
                    ++i;
                    c.length = Length::hh;
                }
            } else if (unit == u'l') {
                ++i;
                c.length = Length::l;
                if (i < format.size() && format[i] == u'l') {
                    ++i;
                    c.length = Length::ll;
                }
            } else if (unit == u'q') {
                ++i;
                c.length = Length::ll;
            } else if (unit == u'L') {
                ++i;
                c.length = Length::L;
            } else if (unit == u'z') {
                ++i;
                c.length = Length::z;
            } else if (unit == u't') {
                ++i;
                c.length = Length::t;
            } else if (unit == u'j') {
                ++i;
                c.length = Length::j;
            }
        }
        if (i >= format.size()) {
            // An unfinished directive at the end is kept as text.
            i = format.size();
            break;
        }
        c.conversion = format[i];
        ++i;
        c.original = format.substr(specStart, i - specStart);
        ArgType type = typeFor(c.conversion, c.length);
        if (type != ArgType::none) {
            c.argument = position > 0 ? position - 1 : nextSequential++;
            claim(c.argument, type);
        } else {
            c.conversion = u'?';   // unknown: the directive is written as it stands
        }
        conversions.push_back(c);
        literalStart = i;
    }
    Conversion tail;
    tail.literalStart = literalStart;
    tail.literalEnd = format.size();
    conversions.push_back(tail);
    return conversions;
}

locale_t cLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

void appendASCII(std::u16string& out, const char* text)
{
    for (const char* c = text; *c; ++c)
        out += static_cast<char16_t>(static_cast<unsigned char>(*c));
}

std::string cSpec(const Conversion& c, int width, int precision, const char* length, char conversion)
{
    std::string directive = "%" + c.flags;
    if (width >= 0)
        directive += std::to_string(width);
    if (precision >= 0)
        directive += "." + std::to_string(precision);
    directive += length;
    directive += conversion;
    return directive;
}

template <typename T>
void appendPrintf(std::u16string& out, const std::string& directive, T value)
{
    locale_t previous = uselocale(cLocale());
    char small[128];
    int needed = std::snprintf(small, sizeof small, directive.c_str(), value);
    if (needed >= 0 && static_cast<size_t>(needed) < sizeof small) {
        appendASCII(out, small);
    } else if (needed > 0) {
        std::string big(static_cast<size_t>(needed) + 1, '\0');
        std::snprintf(big.data(), big.size(), directive.c_str(), value);
        appendASCII(out, big.c_str());
    }
    uselocale(previous);
}

void appendPadded(std::u16string& out, std::u16string text, const Conversion& c, int width, int precision)
{
    if (precision >= 0 && text.size() > static_cast<size_t>(precision))
        text.resize(static_cast<size_t>(precision));
    size_t padding = width > 0 && text.size() < static_cast<size_t>(width) ? static_cast<size_t>(width) - text.size() : 0;
    bool left = c.flags.find('-') != std::string::npos;
    if (!left)
        out.append(padding, u' ');
    out += text;
    if (left)
        out.append(padding, u' ');
}

std::u16string decodeBytes(std::string_view bytes)
{
    if (auto text = platform::text::decode(bytes, kCFStringEncodingUTF8))
        return *text;
    return platform::text::decode(bytes, kCFStringEncodingMacRoman).value_or(std::u16string());
}

void render(std::u16string& out, const Conversion& c, const std::vector<Argument>& args)
{
    auto argument = [&](int index) -> const Argument& {
        static const Argument none;
        return index >= 0 && static_cast<size_t>(index) < args.size() ? args[static_cast<size_t>(index)] : none;
    };
    Conversion directive = c;
    int width = c.width;
    int precision = c.precision;
    if (c.widthArgument >= 0) {
        long long w = argument(c.widthArgument).integer;
        if (w < 0) {
            directive.flags += '-';
            w = -w;
        }
        width = static_cast<int>(std::min<long long>(w, kMaxWidth));
    }
    if (c.precisionArgument >= 0) {
        long long p = argument(c.precisionArgument).integer;
        precision = p < 0 ? -1 : static_cast<int>(std::min<long long>(p, kMaxWidth));
    }
    const Argument& value = argument(c.argument);
    switch (c.conversion) {
    case u'd':
    case u'i':
    case u'D': {
        long long v = value.integer;
        if (c.length == Length::hh)
            v = static_cast<signed char>(v);
        else if (c.length == Length::h)
            v = static_cast<short>(v);
        else if (c.length == Length::none && c.conversion != u'D')
            v = static_cast<int>(v);
        appendPrintf(out, cSpec(directive, width, precision, "ll", 'd'), v);
        break;
    }
    case u'u':
    case u'o':
    case u'x':
    case u'X':
    case u'U':
    case u'O': {
        auto v = static_cast<unsigned long long>(value.integer);
        if (c.length == Length::hh)
            v = static_cast<unsigned char>(v);
        else if (c.length == Length::h)
            v = static_cast<unsigned short>(v);
        else if (c.length == Length::none && c.conversion != u'U' && c.conversion != u'O')
            v = static_cast<unsigned int>(v);
        char conversion = c.conversion == u'U' ? 'u' : (c.conversion == u'O' ? 'o' : static_cast<char>(c.conversion));
        appendPrintf(out, cSpec(directive, width, precision, "ll", conversion), v);
        break;
    }
    case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
        if (c.length == Length::L)
            appendPrintf(out, cSpec(directive, width, precision, "L", static_cast<char>(c.conversion)), value.longReal);
        else
            appendPrintf(out, cSpec(directive, width, precision, "", static_cast<char>(c.conversion)), value.real);
        break;
    case u'c': {
        char byte = static_cast<char>(value.integer);
        appendPadded(out, decodeBytes(std::string_view(&byte, 1)), directive, width, -1);
        break;
    }
    case u'C':
        appendPadded(out, std::u16string(1, static_cast<char16_t>(value.integer)), directive, width, -1);
        break;
    case u's': {
        auto* text = static_cast<const char*>(value.pointer);
        if (!text) {
            appendPadded(out, u"(null)", directive, width, -1);
            break;
        }
        size_t length = precision >= 0 ? strnlen(text, static_cast<size_t>(precision)) : std::strlen(text);
        appendPadded(out, decodeBytes(std::string_view(text, length)), directive, width, -1);
        break;
    }
    case u'S': {
        auto* text = static_cast<const char16_t*>(value.pointer);
        if (!text) {
            appendPadded(out, u"(null)", directive, width, -1);
            break;
        }
        std::u16string units;
        for (size_t k = 0; text[k] && (precision < 0 || k < static_cast<size_t>(precision)); ++k)
            units += text[k];
        appendPadded(out, units, directive, width, -1);
        break;
    }
    case u'p': {
        char text[32];
        std::snprintf(text, sizeof text, "0x%llx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value.pointer)));
        std::u16string units;
        appendASCII(units, text);
        appendPadded(out, units, directive, width, -1);
        break;
    }
    case u'@': {
        if (!value.pointer) {
            appendPadded(out, u"(null)", directive, width, precision);
            break;
        }
        NSString* description = CFCopyDescription(value.pointer);
        appendPadded(out, description ? description->characters() : std::u16string(), directive, width, precision);
        if (description)
            CFRelease(description);
        break;
    }
    case u'n':
        break;
    case u'?':
        out += c.original;
        break;
    default:
        break;
    }
}

std::u16string format(CFStringRef formatString, va_list arguments)
{
    const std::u16string& format = formatString->characters();
    std::vector<ArgType> types;
    bool valid = true;
    std::vector<Conversion> conversions = parse(format, types, valid);
    std::vector<Argument> args(types.size());
    va_list list;
    va_copy(list, arguments);
    for (size_t k = 0; k < types.size(); ++k) {
        Argument& a = args[k];
        a.type = types[k];
        switch (types[k]) {
        case ArgType::none:   // a gap in positional arguments: a word is read, as the platform does
        case ArgType::pointer:
            a.pointer = va_arg(list, const void*);
            a.integer = static_cast<long long>(reinterpret_cast<std::intptr_t>(a.pointer));
            break;
        case ArgType::intValue:
            a.integer = va_arg(list, int);
            break;
        case ArgType::longValue:
            a.integer = va_arg(list, long);
            break;
        case ArgType::longLongValue:
            a.integer = va_arg(list, long long);
            break;
        case ArgType::sizeValue:
            a.integer = static_cast<long long>(va_arg(list, size_t));
            break;
        case ArgType::ptrdiffValue:
            a.integer = va_arg(list, ptrdiff_t);
            break;
        case ArgType::intmaxValue:
            a.integer = va_arg(list, intmax_t);
            break;
        case ArgType::doubleValue:
            a.real = va_arg(list, double);
            break;
        case ArgType::longDoubleValue:
            a.longReal = va_arg(list, long double);
            break;
        }
    }
    va_end(list);
    std::u16string out;
    out.reserve(format.size() + 16);
    for (const Conversion& c : conversions) {
        out.append(format, c.literalStart, c.literalEnd - c.literalStart);
        if (c.conversion)
            render(out, c, args);
    }
    return out;
}

}  // namespace

CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef, const void*, CFStringRef formatString,
                                                 va_list arguments)
{
    if (!formatString)
        return nullptr;
    return new NSString(format(formatString, arguments));
}

CFStringRef CFStringCreateWithFormat(CFAllocatorRef allocator, const void* formatOptions, CFStringRef formatString, ...)
{
    va_list arguments;
    va_start(arguments, formatString);
    CFStringRef result = CFStringCreateWithFormatAndArguments(allocator, formatOptions, formatString, arguments);
    va_end(arguments);
    return result;
}

void CFStringAppendFormatAndArguments(CFMutableStringRef text, const void*, CFStringRef formatString,
                                      va_list arguments)
{
    if (!text || !formatString)
        return;
    std::u16string formatted = format(formatString, arguments);
    text->mutableCharacters() += formatted;
}

void CFStringAppendFormat(CFMutableStringRef text, const void* formatOptions, CFStringRef formatString, ...)
{
    va_list arguments;
    va_start(arguments, formatString);
    CFStringAppendFormatAndArguments(text, formatOptions, formatString, arguments);
    va_end(arguments);
}
