// Property lists, XML and binary.
//
// Who does what, and why:
// - XML is read here, by a pull reader that refuses input nested deeper than
//   kPropertyListMaxDepth and a DOCTYPE with an internal subset (so no entity is defined), and
//   reads integers and dates strictly from their text.
// - XML is written here: libplist 2.2 writes -0.0 as "0.0", integers above INT64_MAX as negative
//   numbers, dates only within 32-bit seconds, and indents quadratically in depth. Reals are
//   written in the shortest form that reads back to the same double ("%.17g" at most).
// - The binary format (bplist00) is read and written here: libplist 2.2's binary reader has the
//   same integer and date limits and recurses without a depth bound; ours checks every offset,
//   count and reference against the buffer, makes each object of the file once and shares it at
//   every reference, as the platform does for immutable results, and bounds the depth, the objects
//   and the bytes of text and data of the tree that the references spell out (so that shared
//   references cannot multiply what a reader walking the result sees). Mutable results are deep
//   copies of that bounded tree. The writer writes each equal number, date, boolean and short text
//   or data once, within those bounds.
// Integers above INT64_MAX (valid in both formats) are read as reals, the nearest our numbers hold.
// Keyed archive UIDs are read as the dictionary {"CF$UID" = n}, the platform's XML form of a UID,
// and such a dictionary is written back to the binary format as a UID.
#include "platform/cf/plist.h"

#include "platform/cf/array.h"
#include "platform/cf/date.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <QtCore/QByteArray>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>
#include <functional>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------- common

// The tree that a binary file's references spell out holds at most as many objects as the file
// could hold references were it a tree, and at most 8 bytes of text and data per input byte plus
// this many.
constexpr size_t kMaxLeafBytesBase = 1u << 20;

enum class Kind { string, number, boolean, date, data, array, dictionary, other };

// By type id, one virtual call: every type id names one class and its subclasses.
Kind kindOf(CFTypeRef value)
{
    if (!value)
        return Kind::other;
    const CFTypeID type = CFGetTypeID(value);
    if (type == CFStringGetTypeID())
        return Kind::string;
    if (type == CFNumberGetTypeID())
        return Kind::number;
    if (type == CFBooleanGetTypeID())
        return Kind::boolean;
    if (type == CFDictionaryGetTypeID())
        return Kind::dictionary;
    if (type == CFArrayGetTypeID())
        return Kind::array;
    if (type == CFDateGetTypeID())
        return Kind::date;
    if (type == CFDataGetTypeID())
        return Kind::data;
    return Kind::other;
}

CFErrorRef makeError(CFIndex code, const std::string& description)
{
    CFStringRef text = CFStringCreateWithUTF8(description);
    const void* keys[] = {kCFErrorLocalizedDescriptionKey};
    const void* values[] = {text};
    CFDictionaryRef userInfo =
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFErrorRef error = CFErrorCreate(nullptr, kCFErrorDomainCocoa, code, userInfo);
    CFRelease(userInfo);
    CFRelease(text);
    return error;
}

void setError(CFErrorRef* error, CFIndex code, const std::string& description)
{
    if (error)
        *error = makeError(code, description);
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    auto yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    auto doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// "2001-01-01T00:00:00Z" to absolute time; false when malformed.
bool parseISODate(const std::string& text, double* out)
{
    int year, month, day, hour, minute, second;
    char z = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%d-%2d-%2dT%2d:%2d:%2d%c%n", &year, &month, &day, &hour, &minute, &second, &z,
                    &consumed) != 7 ||
        z != 'Z' || static_cast<size_t>(consumed) != text.size())
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || hour < 0 ||
        minute < 0 || second < 0 || year < -999999 || year > 999999)
        return false;
    long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    double seconds = static_cast<double>(days) * 86400.0 + hour * 3600 + minute * 60 + second;
    *out = seconds - kCFAbsoluteTimeIntervalSince1970;
    return true;
}

std::string formatISODate(double absolute)
{
    double seconds = std::floor(absolute + kCFAbsoluteTimeIntervalSince1970);
    if (!std::isfinite(seconds) || std::fabs(seconds) > 3e13)
        seconds = 0;
    auto whole = static_cast<long long>(seconds);
    long long days = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
    long long rest = whole - days * 86400;
    long long y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", y, m, d, rest / 3600, rest / 60 % 60,
                  rest % 60);
    return text;
}

// Strict decimal (or 0x hexadecimal) integer text, as the platform's XML reader takes it.
enum class IntegerParse { invalid, signedValue, unsignedValue };
IntegerParse parseIntegerText(std::string_view text, SInt64* signedOut, UInt64* unsignedOut)
{
    size_t start = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    if (start == std::string::npos)
        return IntegerParse::invalid;
    text = text.substr(start, end - start + 1);
    bool negative = false;
    size_t i = 0;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (text.size() > i + 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return IntegerParse::invalid;
    unsigned __int128 value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return IntegerParse::invalid;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > std::numeric_limits<UInt64>::max())
            return IntegerParse::invalid;
    }
    if (negative) {
        if (value > static_cast<unsigned __int128>(std::numeric_limits<SInt64>::max()) + 1)
            return IntegerParse::invalid;
        *signedOut = static_cast<SInt64>(-static_cast<__int128>(value));
        return IntegerParse::signedValue;
    }
    if (value > static_cast<UInt64>(std::numeric_limits<SInt64>::max())) {
        *unsignedOut = static_cast<UInt64>(value);
        return IntegerParse::unsignedValue;
    }
    *signedOut = static_cast<SInt64>(value);
    return IntegerParse::signedValue;
}

CFTypeRef makeInteger(SInt64 value)
{
    return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
}

CFTypeRef makeReal(double value) { return CFNumberCreate(nullptr, kCFNumberFloat64Type, &value); }

CFTypeRef makeUIDDictionary(UInt64 uid, bool mutableContainers)
{
    CFTypeRef number = makeInteger(static_cast<SInt64>(uid));
    CFMutableDictionaryRef dictionary =
        CFDictionaryCreateMutable(nullptr, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(dictionary, CFSTR("CF$UID"), number);
    CFRelease(number);
    if (mutableContainers)
        return dictionary;
    CFDictionaryRef copy = CFDictionaryCreateCopy(nullptr, dictionary);
    CFRelease(dictionary);
    return copy;
}

CFTypeRef makeString(std::u16string text, bool mutableLeaf)
{
    if (mutableLeaf)
        return new NSMutableString(std::move(text));
    return new NSString(std::move(text));
}

CFTypeRef makeData(std::vector<UInt8> bytes, bool mutableLeaf)
{
    if (mutableLeaf)
        return new NSMutableData(std::move(bytes));
    return new NSData(std::move(bytes));
}

// An array or dictionary of the asked mutability, taking over the references of the values.
CFTypeRef makeArray(std::vector<const void*>& values, bool mutableContainer)
{
    NSArray* array = mutableContainer ? new NSMutableArray(values, &kCFTypeArrayCallBacks)
                                      : new NSArray(values, &kCFTypeArrayCallBacks);
    for (const void* value : values)
        CFRelease(value);
    values.clear();
    return array;
}

CFTypeRef makeDictionary(std::vector<const void*>& keys, std::vector<const void*>& values, bool mutableContainer)
{
    CFDictionaryRef dictionary;
    if (mutableContainer) {
        CFMutableDictionaryRef building = CFDictionaryCreateMutable(nullptr, static_cast<CFIndex>(keys.size()),
                                                                    &kCFTypeDictionaryKeyCallBacks,
                                                                    &kCFTypeDictionaryValueCallBacks);
        for (size_t i = 0; i < keys.size(); ++i)
            CFDictionarySetValue(building, keys[i], values[i]);
        dictionary = building;
    } else {
        dictionary = CFDictionaryCreate(nullptr, keys.data(), values.data(), static_cast<CFIndex>(keys.size()),
                                        &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    }
    for (const void* key : keys)
        CFRelease(key);
    for (const void* value : values)
        CFRelease(value);
    keys.clear();
    values.clear();
    return dictionary;
}

void releaseAll(std::vector<const void*>& values)
{
    for (const void* value : values)
        if (value)
            CFRelease(value);
    values.clear();
}

// ---------------------------------------------------------------- raw values

using RawValue = platform::PropertyListRawValue;

CFTypeRef makeNumber(const RawValue& number)
{
    return number.kind == RawValue::Kind::real ? makeReal(number.real) : makeInteger(number.integer);
}

RawValue objectValue(CFTypeRef object)
{
    RawValue value;
    value.object = object;
    return value;
}

bool isASCII(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isASCII(const std::u16string& text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
}

// The place of the key among a sink's raw keys; npos for any other.
size_t rawKeyIndex(std::span<const std::string_view> keys, std::string_view key)
{
    const auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? std::string_view::npos : static_cast<size_t>(found - keys.begin());
}

std::vector<std::pair<const void*, const void*>> entriesOf(CFDictionaryRef dictionary)
{
    CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    std::vector<std::pair<const void*, const void*>> entries;
    entries.reserve(static_cast<size_t>(count));
    for (CFIndex i = 0; i < count; ++i)
        entries.emplace_back(keys[static_cast<size_t>(i)], values[static_cast<size_t>(i)]);
    return entries;
}

// Hands an element to the sink: a dictionary made whole, to a sink that takes dictionaries raw,
// entry by entry with its values as objects.
bool handOver(platform::PropertyListArraySink& sink, CFTypeRef element)
{
    const std::span<const std::string_view> keys = sink.rawKeys();
    if (keys.empty() || kindOf(element) != Kind::dictionary)
        return sink.take(element);
    for (const auto& [key, value] : entriesOf(static_cast<CFDictionaryRef>(element))) {
        const size_t n = kindOf(key) == Kind::string ? rawKeyIndex(keys, CFStringToUTF8(static_cast<CFStringRef>(key)))
                                                     : std::string_view::npos;
        if (n != std::string_view::npos)
            sink.rawEntry(n, objectValue(value));
    }
    return sink.endRawEntries();
}

// ---------------------------------------------------------------- validation for writing

struct WriteCheck {
    CFIndex code = 0;
    std::string problem;
};

bool checkWritable(CFTypeRef value, CFIndex depth, WriteCheck& check)
{
    if (depth > kPropertyListMaxDepth) {
        check = {kCFPropertyListWriteInvalidError, "Property list nested too deeply (or containing itself)"};
        return false;
    }
    switch (kindOf(value)) {
    case Kind::string:
    case Kind::number:
    case Kind::boolean:
    case Kind::date:
    case Kind::data:
        return true;
    case Kind::array: {
        auto* array = static_cast<const NSArray*>(value);
        if (!array->retainsValues()) {
            check = {kCFPropertyListWriteInvalidError, "Property list array holds plain pointers"};
            return false;
        }
        for (const void* element : array->values())
            if (!checkWritable(element, depth + 1, check))
                return false;
        return true;
    }
    case Kind::dictionary: {
        auto* dictionary = static_cast<const NSDictionary*>(value);
        CFIndex count = CFDictionaryGetCount(dictionary);
        std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
        CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
        for (CFIndex i = 0; i < count; ++i) {
            if (kindOf(keys[static_cast<size_t>(i)]) != Kind::string) {
                check = {kCFPropertyListWriteInvalidError, "Property list dictionary key is not a string"};
                return false;
            }
            if (!checkWritable(values[static_cast<size_t>(i)], depth + 1, check))
                return false;
        }
        return true;
    }
    case Kind::other:
        break;
    }
    check = {kCFPropertyListWriteInvalidError, "Property list holds an object of an invalid type"};
    return false;
}

// ---------------------------------------------------------------- XML writing

constexpr std::string_view kXMLHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr std::string_view kXMLFooter = "</plist>\n";

using RealText = std::array<char, 32>;
// Every double of at most this many significant digits reads back as itself (DBL_DIG).
constexpr int kLeastRealPrecision = std::numeric_limits<double>::digits10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "%.<precision>g" from the given precision up, until the text reads back as the same double.
std::string_view roundTripText(double value, int precision, RealText& text)
{
    char* const first = text.data();
    for (;; ++precision) {
        char* const end = std::to_chars(first, first + text.size(), value, std::chars_format::general, precision).ptr;
        double back = 0;
        std::from_chars(first, end, back);
        if (precision >= std::numeric_limits<double>::max_digits10 ||
            (back == value && std::signbit(back) == std::signbit(value)))
            return {first, end};
    }
}

// The digits of a scientific text ("-d.ddde-5") in "%g"'s fixed layout, for an exponent from -4
// up to kLeastRealPrecision - 1 or the number of digits: the digits moved (and zeros added up to
// the units), not converted again.
std::string_view fixedText(std::string_view scientific, int exponent, RealText& text)
{
    std::string_view mantissa = scientific.substr(0, scientific.find('e'));
    const bool negative = mantissa.front() == '-';
    char digits[std::numeric_limits<double>::max_digits10];
    char* const digitsEnd = std::copy_if(mantissa.begin(), mantissa.end(), digits, isDigit);
    char* at = text.data();
    if (negative)
        *at++ = '-';
    if (exponent < 0) {
        at = std::fill_n(std::copy_n("0.", 2, at), -exponent - 1, '0');
        at = std::copy(digits, digitsEnd, at);
    } else {
        char* const wholeEnd = digits + exponent + 1;
        at = std::copy(digits, std::min(wholeEnd, digitsEnd), at);
        at = std::fill_n(at, std::max<std::ptrdiff_t>(wholeEnd - digitsEnd, 0), '0');
        if (wholeEnd < digitsEnd) {
            *at++ = '.';
            at = std::copy(wholeEnd, digitsEnd, at);
        }
    }
    return {text.data(), at};
}

// The text of "%.<precision>g" with the smallest precision of at least kLeastRealPrecision that
// reads back as the same double. That is the shortest round-trip digits laid out as "%g" does:
// scientific when the exponent is below -4 or not below the precision, else fixed, so whole
// numbers below 10^15 have no exponent. Next to a power of two (a zero significand) the nearest
// decimal of that many digits may not read back, though a farther one does; "%g" then needs more
// digits.
std::string_view realText(double value, RealText& text)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "+infinity" : "-infinity";
    char* const first = text.data();
    const std::string_view scientific(first, std::to_chars(first, first + text.size(), value,
                                                           std::chars_format::scientific).ptr);
    const size_t e = scientific.find('e');
    const auto digits = static_cast<int>(std::count_if(scientific.begin(), scientific.begin() + e, isDigit));
    constexpr auto kSignificandBits = (std::uint64_t{1} << (std::numeric_limits<double>::digits - 1)) - 1;
    const int precision = std::max(digits, kLeastRealPrecision);
    if ((std::bit_cast<std::uint64_t>(value) & kSignificandBits) == 0)
        return roundTripText(value, precision, text);
    int exponent = 0;
    const size_t exponentStart = e + (scientific[e + 1] == '+' ? 2 : 1);
    std::from_chars(scientific.data() + exponentStart, scientific.data() + scientific.size(), exponent);
    if (exponent < -4 || exponent >= precision)
        return scientific;
    return fixedText(scientific, exponent, text);
}

// XML property list text, made in one walk that also checks that every object can be written.
// Each line is written into room made ahead for it in blocks: handed out one by one as each fills
// (the block then written again), or else kept and joined once at the end, so that no byte is
// moved while the text grows.
class XMLWriter final : public platform::PropertyListXMLOut {
public:
    using Out = platform::PropertyListXMLBlocks;

    explicit XMLWriter(WriteCheck& check, const Out* out = nullptr) : check_(check), out_(out) {}

    void openDictionary(bool empty) override { open(empty ? "<dict/>\n" : "<dict>\n", empty, "</dict>\n"); }
    void openArray(bool empty) override { open(empty ? "<array/>\n" : "<array>\n", empty, "</array>\n"); }
    void close() override
    {
        --depth_;
        put(depth_, closings_.back());
        closings_.pop_back();
    }
    void key(std::string_view ascii) override { putASCII(depth_, "<key>", ascii, "</key>\n"); }
    void asciiString(std::string_view ascii) override { putASCII(depth_, "<string>", ascii, "</string>\n"); }
    void string(CFStringRef text) override { putText(depth_, "<string>", text->characters(), "</string>\n"); }
    void real(double value) override
    {
        RealText text;
        put(depth_, "<real>", realText(value, text), "</real>\n");
    }
    void integer(SInt64 value) override { putInteger(value, depth_); }
    bool value(CFTypeRef value) override { return putValue(value, depth_); }
    bool sharedValue(CFTypeRef value) override
    {
        if (shared_.size() >= kMostSharedValues)
            return putValue(value, depth_);
        const SharedKey key{value, depth_};
        if (const auto known = shared_.find(key); known != shared_.end()) {
            put(0, known->second);
            return true;
        }
        const size_t blocks = blocksStarted_;
        const size_t start = used_;
        if (!putValue(value, depth_))
            return false;
        // Kept when it was written within one block, as it was at every place after this one.
        if (blocksStarted_ == blocks)
            shared_.emplace(key, std::string(reinterpret_cast<const char*>(blocks_.back().data()) + start, used_ - start));
        return true;
    }

    // The whole document; false when some object cannot be written (the check tells why) or a
    // block handed out is refused.
    bool write(CFTypeRef root)
    {
        put(0, kXMLHeader);
        if (!putValue(root, 0))
            return false;
        put(0, kXMLFooter);
        return handOut() || fail("Property list text could not be taken");
    }

    std::vector<UInt8> takeBytes()
    {
        blocks_.back().resize(used_);
        size_t total = 0;
        for (const auto& block : blocks_)
            total += block.size();
        std::vector<UInt8> bytes;
        bytes.reserve(total);
        for (const auto& block : blocks_)
            bytes.insert(bytes.end(), block.begin(), block.end());
        return bytes;
    }

private:
    // Blocks double from a page, so that a small document does not fill a large block.
    static constexpr size_t kFirstBlockSize = 4096;
    static constexpr size_t kLargestBlockSize = 1 << 20;
    static constexpr size_t kLongestPerUnit = std::string_view("&amp;").size();   // UTF-8 takes at most 3

    // The texts of shared values by value and depth, at most this many of them; once there are
    // that many, the values are written at each place.
    static constexpr size_t kMostSharedValues = 4096;
    using SharedKey = std::pair<const void*, int>;
    struct SharedKeyHash {
        size_t operator()(const SharedKey& key) const { return std::hash<const void*>{}(key.first) ^ static_cast<size_t>(key.second); }
    };

    WriteCheck& check_;
    const Out* out_;
    bool refused_ = false;                     // out_ refused a block
    std::vector<std::vector<UInt8>> blocks_;   // the last one is being written; handed out, only it
    size_t used_ = 0;                          // bytes written in the last block
    size_t blocksStarted_ = 0;
    std::unordered_map<SharedKey, std::string, SharedKeyHash> shared_;
    std::vector<const void*> entries_;   // keys then values of the dictionaries being written, outermost first
    // Where a value writing itself stands, and the closing tags of the containers it opened.
    int depth_ = 0;
    std::vector<std::string_view> closings_;

    void open(std::string_view tag, bool empty, std::string_view closing)
    {
        put(depth_, tag);
        if (empty)
            return;
        ++depth_;
        closings_.push_back(closing);
    }

    // ASCII text with '&', '<' and '>' escaped, as escape() writes it.
    void putASCII(int depth, std::string_view open, std::string_view text, std::string_view close)
    {
        UInt8* at = copy(indent(room(static_cast<size_t>(depth) + open.size() + kLongestPerUnit * text.size() + close.size()), depth), open);
        for (const char c : text) {
            switch (c) {
            case '&': at = copy(at, "&amp;"); break;
            case '<': at = copy(at, "&lt;"); break;
            case '>': at = copy(at, "&gt;"); break;
            default: *at++ = static_cast<UInt8>(c); break;
            }
        }
        advance(copy(at, close));
    }

    bool putSelf(const platform::PropertyListXMLValue& value, int depth)
    {
        const int outer = std::exchange(depth_, depth);
        const size_t open = closings_.size();
        const bool written = value.writeXML(*this) && closings_.size() == open;
        depth_ = outer;
        return written || fail("Property list value could not write itself");
    }

    // Where the next count bytes go; advance() past those written.
    UInt8* room(size_t count)
    {
        if (blocks_.empty() || blocks_.back().size() - used_ < count)
            startBlock(count);
        return blocks_.back().data() + used_;
    }

    void startBlock(size_t count)
    {
        ++blocksStarted_;
        const size_t size = std::max(blocks_.empty() ? kFirstBlockSize : std::min(2 * blocks_.back().size(), kLargestBlockSize), count);
        if (out_ && !blocks_.empty()) {
            handOut();
            if (blocks_.back().size() < size)
                blocks_.back().resize(size);
            return;
        }
        if (!blocks_.empty())
            blocks_.back().resize(used_);
        blocks_.emplace_back(size);
        used_ = 0;
    }

    // The text written so far handed out, when it is; false once a block was refused.
    bool handOut()
    {
        if (out_ && !blocks_.empty() && used_ > 0 && !refused_)
            refused_ = !(*out_)(std::string_view(reinterpret_cast<const char*>(blocks_.back().data()), used_));
        if (out_)
            used_ = 0;
        return !refused_;
    }

    void advance(const UInt8* end) { used_ = static_cast<size_t>(end - blocks_.back().data()); }

    static UInt8* copy(UInt8* at, std::string_view text)
    {
        return std::copy(text.begin(), text.end(), at);
    }

    static UInt8* indent(UInt8* at, int depth) { return std::fill_n(at, depth, '\t'); }

    static bool isPlainASCII(char16_t unit) { return unit < 0x80 && unit != '&' && unit != '<' && unit != '>'; }

    // UTF-8 with '&', '<' and '>' escaped; unpaired surrogates become U+FFFD.
    static UInt8* escape(UInt8* at, const std::u16string& text)
    {
        const auto length = static_cast<int32_t>(text.size());
        for (int32_t i = 0; i < length;) {
            if (const char16_t unit = text[static_cast<size_t>(i)]; isPlainASCII(unit)) {
                *at++ = static_cast<UInt8>(unit);
                ++i;
                continue;
            }
            UChar32 c;
            U16_NEXT(text.data(), i, length, c);
            switch (c) {
            case '&': at = copy(at, "&amp;"); break;
            case '<': at = copy(at, "&lt;"); break;
            case '>': at = copy(at, "&gt;"); break;
            default: {
                const UChar32 character = U_IS_SURROGATE(c) ? 0xFFFD : c;
                int32_t written = 0;
                U8_APPEND_UNSAFE(at, written, character);
                at += written;
                break;
            }
            }
        }
        return at;
    }

    bool fail(const char* problem)
    {
        check_ = {kCFPropertyListWriteInvalidError, problem};
        return false;
    }

    // One line: the indent, then the parts.
    void put(int depth, std::string_view open, std::string_view content = {}, std::string_view close = {})
    {
        UInt8* at = room(static_cast<size_t>(depth) + open.size() + content.size() + close.size());
        advance(copy(copy(copy(indent(at, depth), open), content), close));
    }

    void putText(int depth, std::string_view open, const std::u16string& text, std::string_view close)
    {
        UInt8* at = room(static_cast<size_t>(depth) + open.size() + kLongestPerUnit * text.size() + close.size());
        advance(copy(escape(copy(indent(at, depth), open), text), close));
    }

    void putNumber(CFNumberRef number, int depth)
    {
        RealText text;
        if (number->kind() == NSNumber::Kind::real) {
            put(depth, "<real>", realText(number->doubleValue(), text), "</real>\n");
            return;
        }
        putInteger(number->longLongValue(), depth);
    }

    void putInteger(SInt64 value, int depth)
    {
        RealText text;
        const char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
        put(depth, "<integer>", {text.data(), end}, "</integer>\n");
    }

    void putData(CFDataRef data, int depth)
    {
        static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        constexpr size_t kLineLength = 68;
        const std::vector<UInt8>& bytes = data->bytes();
        std::string encoded;
        encoded.reserve((bytes.size() + 2) / 3 * 4);
        for (size_t i = 0; i < bytes.size(); i += 3) {
            UInt32 group = static_cast<UInt32>(bytes[i]) << 16;
            if (i + 1 < bytes.size())
                group |= static_cast<UInt32>(bytes[i + 1]) << 8;
            if (i + 2 < bytes.size())
                group |= bytes[i + 2];
            encoded += alphabet[(group >> 18) & 63];
            encoded += alphabet[(group >> 12) & 63];
            encoded += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
            encoded += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
        }
        put(depth, "<data>\n");
        for (size_t i = 0; i < encoded.size(); i += kLineLength)
            put(depth, std::string_view(encoded).substr(i, kLineLength), "\n");
        put(depth, "</data>\n");
    }

    bool putArray(CFArrayRef array, int depth)
    {
        if (!array->retainsValues())
            return fail("Property list array holds plain pointers");
        if (array->values().empty()) {
            put(depth, "<array/>\n");
            return true;
        }
        put(depth, "<array>\n");
        for (const void* element : array->values())
            if (!putValue(element, depth + 1))
                return false;
        put(depth, "</array>\n");
        return true;
    }

    bool putDictionary(CFDictionaryRef dictionary, int depth)
    {
        const auto count = static_cast<size_t>(CFDictionaryGetCount(dictionary));
        if (count == 0) {
            put(depth, "<dict/>\n");
            return true;
        }
        const size_t keys = entries_.size();
        const size_t values = keys + count;
        entries_.resize(values + count);
        CFDictionaryGetKeysAndValues(dictionary, &entries_[keys], &entries_[values]);
        put(depth, "<dict>\n");
        bool written = true;
        for (size_t i = 0; i < count && written; ++i)
            written = putEntry(entries_[keys + i], entries_[values + i], depth + 1);
        entries_.resize(keys);
        if (written)
            put(depth, "</dict>\n");
        return written;
    }

    bool putEntry(const void* key, const void* value, int depth)
    {
        if (kindOf(key) != Kind::string)
            return fail("Property list dictionary key is not a string");
        putText(depth, "<key>", static_cast<CFStringRef>(key)->characters(), "</key>\n");
        return putValue(value, depth);
    }

    bool putValue(CFTypeRef value, int depth)
    {
        if (refused_)
            return fail("Property list text could not be taken");
        if (depth > kPropertyListMaxDepth)
            return fail("Property list nested too deeply (or containing itself)");
        switch (kindOf(value)) {
        case Kind::string:
            putText(depth, "<string>", static_cast<CFStringRef>(value)->characters(), "</string>\n");
            return true;
        case Kind::boolean:
            put(depth, CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "<true/>\n" : "<false/>\n");
            return true;
        case Kind::number:
            putNumber(static_cast<CFNumberRef>(value), depth);
            return true;
        case Kind::date:
            put(depth, "<date>", formatISODate(static_cast<CFDateRef>(value)->absoluteTime()), "</date>\n");
            return true;
        case Kind::data:
            putData(static_cast<CFDataRef>(value), depth);
            return true;
        case Kind::array:
            return putArray(static_cast<CFArrayRef>(value), depth);
        case Kind::dictionary:
            return putDictionary(static_cast<CFDictionaryRef>(value), depth);
        case Kind::other:
            if (const auto* self = dynamic_cast<const platform::PropertyListXMLValue*>(static_cast<const NSObject*>(value)))
                return putSelf(*self, depth);
            break;
        }
        return fail("Property list holds an object of an invalid type");
    }
};

// ---------------------------------------------------------------- binary writing

bool isUIDDictionary(CFTypeRef value, UInt64* uid)
{
    if (kindOf(value) != Kind::dictionary || CFDictionaryGetCount(static_cast<CFDictionaryRef>(value)) != 1)
        return false;
    auto* number = static_cast<CFNumberRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(value), CFSTR("CF$UID")));
    if (kindOf(number) != Kind::number || number->kind() != NSNumber::Kind::integer)
        return false;
    SInt64 n = number->longLongValue();
    if (n < 0 || n > 0xFFFFFFFFLL)
        return false;
    *uid = static_cast<UInt64>(n);
    return true;
}

// Texts and data of at most this many bytes are shared by the binary writer and both readers.
constexpr size_t kLongestSharedString = 64;

// Writes each distinct number, date, boolean and short text or data once, referred to from every
// place it stands (as property list writers do: keys and label names repeat by the million), while
// the text and data the references spell out stay within what the reader takes from a file of
// that size (kMaxLeafBytesBase plus 8 bytes per byte of the file). Containers are written at each
// place they stand.
class BinaryWriter {
public:
    std::string write(CFTypeRef root)
    {
        flatten(root);
        refSize_ = bytesFor(objects_.size());
        std::string out = "bplist00";
        std::vector<UInt64> offsets;
        offsets.reserve(objects_.size());
        for (size_t i = 0; i < objects_.size(); ++i) {
            offsets.push_back(out.size());
            writeObject(out, i);
        }
        UInt64 tableOffset = out.size();
        unsigned offsetSize = bytesFor(tableOffset);
        for (UInt64 offset : offsets)
            appendBigEndian(out, offset, offsetSize);
        out.append(6, '\0');
        out += static_cast<char>(offsetSize);
        out += static_cast<char>(refSize_);
        appendBigEndian(out, objects_.size(), 8);
        appendBigEndian(out, 0, 8);
        appendBigEndian(out, tableOffset, 8);
        return out;
    }

private:
    struct Object {
        CFTypeRef value;
        std::vector<size_t> refs;   // arrays: elements; dictionaries: keys then values
        bool uid = false;
        UInt64 uidValue = 0;
    };
    std::vector<Object> objects_;
    unsigned refSize_ = 1;
    // The short leaves by the bytes written of them (the marker keeps kinds and encodings apart).
    std::unordered_map<std::string, size_t> leaves_;
    // The bytes of text and data the references spell out, and the least the file can take (its
    // header, trailer, leaves and a byte for each reference and offset).
    size_t spelledLeafBytes_ = 0;
    size_t leastFileBytes_ = 8 + 32;

    static unsigned bytesFor(UInt64 value)
    {
        if (value <= 0xFF)
            return 1;
        if (value <= 0xFFFF)
            return 2;
        if (value <= 0xFFFFFFFFULL)
            return 4;
        return 8;
    }

    static void appendBigEndian(std::string& out, UInt64 value, unsigned bytes)
    {
        for (unsigned i = bytes; i-- > 0;)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    // The bytes of text or data of a leaf, as the format writes them and a reader counts them.
    static size_t leafBytesOf(CFTypeRef value)
    {
        switch (kindOf(value)) {
        case Kind::string: {
            const std::u16string& text = static_cast<CFStringRef>(value)->characters();
            return text.size() * (isASCII(text) ? 1 : 2);
        }
        case Kind::data:
            return static_cast<CFDataRef>(value)->bytes().size();
        default:
            return 0;
        }
    }

    // A new object of the value, written at its own place; its number.
    size_t add(CFTypeRef value)
    {
        objects_.emplace_back().value = value;
        return objects_.size() - 1;
    }

    // The object written of the value at one more reference.
    size_t reference(CFTypeRef value)
    {
        ++leastFileBytes_;
        return flatten(value);
    }

    // The number of the object written of the value: a short leaf met before is written once.
    size_t flatten(CFTypeRef value)
    {
        UInt64 uid;
        if (isUIDDictionary(value, &uid)) {
            const size_t index = add(value);
            objects_[index].uid = true;
            objects_[index].uidValue = uid;
            return index;
        }
        if (kindOf(value) != Kind::array && kindOf(value) != Kind::dictionary)
            return flattenLeaf(value);
        const size_t index = add(value);
        ++leastFileBytes_;   // its offset
        std::vector<size_t> refs;
        if (kindOf(value) == Kind::array) {
            for (const void* element : static_cast<CFArrayRef>(value)->values())
                refs.push_back(reference(element));
        } else {
            auto entries = entriesOf(static_cast<CFDictionaryRef>(value));
            for (const auto& entry : entries)
                refs.push_back(reference(entry.first));
            for (const auto& entry : entries)
                refs.push_back(reference(entry.second));
        }
        objects_[index].refs = std::move(refs);
        return index;
    }

    size_t flattenLeaf(CFTypeRef value)
    {
        const size_t leafBytes = leafBytesOf(value);
        spelledLeafBytes_ += leafBytes;
        if (leafBytes > kLongestSharedString) {
            leastFileBytes_ += leafBytes + 1;
            return add(value);
        }
        std::string encoded;
        appendLeaf(encoded, value);
        const auto known = leaves_.find(encoded);
        if (known != leaves_.end() && spelledLeafBytes_ <= kMaxLeafBytesBase + 8 * leastFileBytes_)
            return known->second;
        leastFileBytes_ += encoded.size() + 1;
        const size_t index = add(value);
        if (known == leaves_.end())
            leaves_.emplace(std::move(encoded), index);
        return index;
    }

    static void appendMarker(std::string& out, unsigned type, UInt64 count)
    {
        if (count < 15) {
            out += static_cast<char>((type << 4) | count);
            return;
        }
        out += static_cast<char>((type << 4) | 0xF);
        appendInteger(out, static_cast<SInt64>(count));
    }

    static void appendInteger(std::string& out, SInt64 value)
    {
        if (value < 0) {
            out += static_cast<char>(0x13);
            appendBigEndian(out, static_cast<UInt64>(value), 8);
            return;
        }
        unsigned bytes = bytesFor(static_cast<UInt64>(value));
        unsigned power = bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3;
        out += static_cast<char>(0x10 | power);
        appendBigEndian(out, static_cast<UInt64>(value), bytes);
    }

    static void appendDouble(std::string& out, unsigned char marker, double value)
    {
        UInt64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        out += static_cast<char>(marker);
        appendBigEndian(out, bits, 8);
    }

    // A boolean, number, date, data or string as the format writes it.
    static void appendLeaf(std::string& out, CFTypeRef value)
    {
        switch (kindOf(value)) {
        case Kind::boolean:
            out += static_cast<char>(CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? 0x09 : 0x08);
            break;
        case Kind::number: {
            auto* number = static_cast<CFNumberRef>(value);
            if (number->kind() == NSNumber::Kind::real)
                appendDouble(out, 0x23, number->doubleValue());
            else
                appendInteger(out, number->longLongValue());
            break;
        }
        case Kind::date:
            appendDouble(out, 0x33, static_cast<CFDateRef>(value)->absoluteTime());
            break;
        case Kind::data: {
            const auto& bytes = static_cast<CFDataRef>(value)->bytes();
            appendMarker(out, 0x4, bytes.size());
            out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            break;
        }
        case Kind::string: {
            const std::u16string& text = static_cast<CFStringRef>(value)->characters();
            if (isASCII(text)) {
                appendMarker(out, 0x5, text.size());
                for (char16_t unit : text)
                    out += static_cast<char>(unit);
            } else {
                appendMarker(out, 0x6, text.size());
                for (char16_t unit : text)
                    appendBigEndian(out, unit, 2);
            }
            break;
        }
        case Kind::array:
        case Kind::dictionary:
        case Kind::other:
            break;
        }
    }

    void writeObject(std::string& out, size_t index)
    {
        const Object& object = objects_[index];
        if (object.uid) {
            unsigned bytes = bytesFor(object.uidValue);
            out += static_cast<char>(0x80 | (bytes - 1));
            appendBigEndian(out, object.uidValue, bytes);
            return;
        }
        switch (kindOf(object.value)) {
        case Kind::array:
            appendMarker(out, 0xA, object.refs.size());
            for (size_t ref : object.refs)
                appendBigEndian(out, ref, refSize_);
            break;
        case Kind::dictionary:
            appendMarker(out, 0xD, object.refs.size() / 2);
            for (size_t ref : object.refs)
                appendBigEndian(out, ref, refSize_);
            break;
        default:
            appendLeaf(out, object.value);
            break;
        }
    }
};

// ---------------------------------------------------------------- shared values

// The values a reader shares, found by a few bytes (a text, or the addresses of an array's
// elements): the first of each, at most `most` of them, each held until the table goes. Open
// addressed over a power of two of slots, at most half of them taken, so that a value is found with
// one hash and mostly one comparison.
class SharedByBytes {
public:
    explicit SharedByBytes(size_t most) : most_(most) {}
    ~SharedByBytes()
    {
        for (const Slot& slot : slots_)
            if (slot.value)
                CFRelease(slot.value);
    }
    SharedByBytes(const SharedByBytes&) = delete;
    SharedByBytes& operator=(const SharedByBytes&) = delete;

    static size_t hashOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

    // The value of the bytes of this hash; null when none is held.
    CFTypeRef find(std::string_view bytes, size_t hash) { return slotOf(bytes, hash).value; }

    // Holds the value (retained) for the bytes, which have none yet, unless the table is full;
    // whether it did.
    bool add(std::string_view bytes, size_t hash, CFTypeRef value)
    {
        if (count_ >= most_)
            return false;
        slotOf(bytes, hash) = {hash, std::string(bytes), CFRetain(value)};
        if (++count_ * 2 > slots_.size())
            grow();
        return true;
    }

private:
    struct Slot {
        size_t hash = 0;
        std::string bytes;
        CFTypeRef value = nullptr;   // null in a free slot
    };

    // The slot holding the bytes, or the free one where they go.
    Slot& slotOf(std::string_view bytes, size_t hash)
    {
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (!slot.value || (slot.hash == hash && slot.bytes == bytes))
                return slot;
        }
    }

    void grow()
    {
        std::vector<Slot> taken(2 * slots_.size());
        taken.swap(slots_);
        for (Slot& slot : taken)
            if (slot.value)
                slotOf(slot.bytes, slot.hash) = std::move(slot);
    }

    size_t most_;
    size_t count_ = 0;
    std::vector<Slot> slots_ = std::vector<Slot>(64);
};

// Both readers share the short texts that documents repeat (keys, label names) and the small
// arrays of shared values (label paths, and the label lists of them): the first kMostSharedValues
// distinct ones of each, texts of at most kLongestSharedString bytes (defined with the binary
// writer, which shares them too), arrays of at most kLongestSharedArray elements.
constexpr size_t kMostSharedValues = 4096;
constexpr size_t kLongestSharedArray = 4;

// An immutable array of the values (from 1 to kLongestSharedArray, their references taken over):
// the one the table holds of the same elements, else a new one the table takes while it has room;
// shared tells whether the table holds it.
CFTypeRef sharedArrayOf(SharedByBytes& table, std::vector<const void*>& values, bool& shared)
{
    std::array<char, kLongestSharedArray * sizeof(void*)> elements;   // the values go with the array made
    const size_t length = values.size() * sizeof(void*);
    std::memcpy(elements.data(), values.data(), length);
    const std::string_view key(elements.data(), length);
    const size_t hash = SharedByBytes::hashOf(key);
    if (CFTypeRef known = table.find(key, hash)) {
        releaseAll(values);
        shared = true;
        return CFRetain(known);
    }
    CFTypeRef made = makeArray(values, false);
    shared = table.add(key, hash, made);
    return made;
}

// ---------------------------------------------------------------- binary reading

// The bytes of a binary property list: all of them at once, or an open file read block by block
// as the reader asks for them, so that the file is never held whole. Each view lent stays valid
// until the next is asked for.
class BinaryBytes {
public:
    explicit BinaryBytes(std::string_view whole) : whole_(reinterpret_cast<const UInt8*>(whole.data())), size_(whole.size()) {}
    BinaryBytes(int descriptor, off_t start, size_t size) : descriptor_(descriptor), start_(start), size_(size) {}

    // Another view of the same bytes, with a window of its own.
    BinaryBytes again() const
    {
        return whole_ ? BinaryBytes({reinterpret_cast<const char*>(whole_), size_}) : BinaryBytes(descriptor_, start_, size_);
    }

    size_t size() const { return size_; }
    // Why the file could not be read on; null while it could.
    const char* failure() const { return failure_; }

    // The count bytes at the position; null when they lie past the end or cannot be read. What it
    // points at stays until the next call that has to read from the file.
    const UInt8* at(UInt64 position, UInt64 count)
    {
        if (position > size_ || count > size_ - position)
            return nullptr;
        if (whole_)
            return whole_ + position;
        // Most reads fall in the block read from last: it is looked at first.
        const Block& last = blocks_[last_];
        if (last.size && position >= last.from && position + count <= last.from + last.size)
            return last.bytes.get() + (position - last.from);
        return atOtherBlock(position, count);
    }

private:
    static constexpr size_t kBlock = size_t(1) << 18;
    static constexpr UInt64 kAlignment = 4096;
    // A reader goes back and forth between a container, the shared objects it names (keys, equal
    // values) and the offset table: a few blocks keep each of them held.
    static constexpr size_t kBlocks = 4;

    struct Block {
        std::unique_ptr<UInt8[]> bytes;
        size_t capacity = 0;
        UInt64 from = 0;
        size_t size = 0;
        UInt64 lastUse = 0;
    };

    // The bytes from a block other than the last one read from, read from the file unless held.
    // Once a read fails no block is held, so that nothing more is lent.
    const UInt8* atOtherBlock(UInt64 position, UInt64 count)
    {
        if (failure_)
            return nullptr;
        Block* block = heldBlock(position, count);
        if (!block)
            block = fill(position, static_cast<size_t>(count));
        if (failure_) {
            for (Block& held : blocks_)
                held.size = 0;
            return nullptr;
        }
        block->lastUse = ++uses_;
        last_ = static_cast<size_t>(block - blocks_.data());
        return block->bytes.get() + (position - block->from);
    }

    Block* heldBlock(UInt64 position, UInt64 count)
    {
        for (Block& block : blocks_)
            if (block.size && position >= block.from && position + count <= block.from + block.size)
                return &block;
        return nullptr;
    }

    // Reads the block from the aligned start before the position, long enough for count bytes, into
    // the block used least lately.
    Block* fill(UInt64 position, size_t count)
    {
        Block& block = *std::min_element(blocks_.begin(), blocks_.end(),
                                         [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
        block.from = position - position % kAlignment;
        const size_t wanted = static_cast<size_t>(position - block.from) + count;
        block.size = std::min(std::max(wanted, kBlock), static_cast<size_t>(size_ - block.from));
        if (block.size > block.capacity) {
            block.capacity = block.size;
            block.bytes = std::make_unique_for_overwrite<UInt8[]>(block.capacity);
        }
        for (size_t done = 0; done < block.size && !failure_;) {
            const ssize_t got = ::pread(descriptor_, block.bytes.get() + done, block.size - done,
                                        start_ + static_cast<off_t>(block.from + done));
            if (got > 0)
                done += static_cast<size_t>(got);
            else if (got == 0 || errno != EINTR)
                failure_ = "the file could not be read";
        }
        return &block;
    }

    const UInt8* whole_ = nullptr;
    int descriptor_ = -1;
    off_t start_ = 0;   // where the property list starts in the file
    size_t size_ = 0;
    std::array<Block, kBlocks> blocks_;
    size_t last_ = 0;   // the block read from last
    UInt64 uses_ = 0;
    const char* failure_ = nullptr;
};

class BinaryReader {
public:
    BinaryReader(BinaryBytes bytes, const platform::PropertyListStreamedArrays* streamed)
        : bytes_(std::move(bytes)), offsets_(bytes_.again()), size_(bytes_.size()), streamed_(streamed)
    {
    }

    ~BinaryReader()
    {
        for (auto& entry : made_)
            CFRelease(entry.second.object);
        for (auto& entry : arrays_)
            CFRelease(entry.second.object);
        for (auto& entry : streamedMade_)
            CFRelease(entry.second.object);
    }

    // The immutable property list of the file, or null with the problem.
    CFTypeRef read(std::string& problem)
    {
        const UInt8* header = bytes_.at(0, 8);
        if (size_ < 8 + 32 || !header || std::memcmp(header, "bplist00", 8) != 0) {
            problem = bytes_.failure() ? bytes_.failure() : "not a binary property list";
            return nullptr;
        }
        const UInt8* trailer = bytes_.at(size_ - 32, 32);
        if (!trailer) {
            problem = bytes_.failure();
            return nullptr;
        }
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        objectCount_ = bigEndian(trailer + 8, 8);
        UInt64 top = bigEndian(trailer + 16, 8);
        tableOffset_ = bigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || objectCount_ < 1 ||
            top >= objectCount_ || tableOffset_ < 9 || tableOffset_ > size_ - 32 ||
            objectCount_ > (size_ - 32 - tableOffset_) / offsetSize_) {
            problem = "damaged trailer";
            return nullptr;
        }
        budget_ = 1 + static_cast<size_t>(tableOffset_ / refSize_);
        leafBudget_ = kMaxLeafBytesBase + size_ * 8;
        findShared();
        CFTypeRef root = object(top, 0);
        if (!root)
            problem = problem_;
        return root;
    }

private:
    // The objects, and the offset table, each read through a window of its own.
    BinaryBytes bytes_;
    BinaryBytes offsets_;
    size_t size_;
    const platform::PropertyListStreamedArrays* streamed_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    UInt64 objectCount_ = 0;
    UInt64 tableOffset_ = 0;
    // An object made, with what it spells out as a tree: objects, bytes of text and data, levels
    // below it.
    struct Made {
        CFTypeRef object;
        size_t objects;
        size_t leafBytes;
        CFIndex height;
    };
    size_t budget_ = 0;
    size_t objects_ = 0;   // of the tree spelt out so far
    size_t leafBudget_ = 0;
    size_t leafBytes_ = 0;
    CFIndex deepest_ = 0;
    std::string problem_;
    // The objects made that more than one reference names, by object number; the entries come from
    // one arena, freed with the reader. An object named once is held only by its container, so the
    // parts of the tree its reader lets go of are freed at once.
    std::pmr::monotonic_buffer_resource arena_;
    std::pmr::unordered_map<UInt64, Made> made_{&arena_};
    // Small arrays of shared objects by their references, the first made of each: an array of the
    // same references is equal to it and shares it (label paths repeat by the million). Bounded.
    static constexpr UInt64 kMaxSharedArrayRefs = 16;
    static constexpr size_t kMaxKnownArrays = size_t(1) << 16;
    std::pmr::unordered_map<std::string_view, Made> arrays_{&arena_};
    // Small arrays whose elements are all objects the reader shares, by the elements' addresses:
    // an array of the same elements is equal to it and shares it (the label lists of instances,
    // whose label paths are shared).
    SharedByBytes arraysOfShared_{kMostSharedValues};
    // What the sinks finished with for the streamed arrays that more than one reference names.
    std::pmr::unordered_map<UInt64, Made> streamedMade_{&arena_};
    // Short strings by their bytes in the file (marker and length first, so that the encodings stay
    // apart), the first made of each: files may write a key or label name anew at each of its
    // millions of places.
    SharedByBytes strings_{kMostSharedValues};
    struct NumberedOffset {
        UInt64 number = ~UInt64(0);   // no object's
        UInt64 offset = 0;
    };
    NumberedOffset lastOffset_;
    // Whether the object last answered is held by the reader's tables, so shared by whatever asks for it.
    bool lastShared_ = false;
    // By object number: how many references name it, counted up to 2.
    std::vector<UInt8> references_;
    bool allShared_ = false;
    // The keys and values of the container being made at each depth, kept between containers so
    // that their buffers are allocated once.
    // The references of a container as the file writes them, copied out of the window: a large
    // container takes no more room than in the file.
    struct References {
        std::string bytes;
        unsigned size = 1;
        UInt64 operator[](UInt64 i) const { return bigEndian(reinterpret_cast<const UInt8*>(bytes.data()) + i * size, size); }
    };
    struct Entries {
        References refs;
        std::vector<const void*> keys;
        std::vector<const void*> values;
    };
    std::vector<Entries> entriesAt_ = std::vector<Entries>(kPropertyListMaxDepth + 1);

    static UInt64 bigEndian(const UInt8* p, unsigned bytes)
    {
        UInt64 value = 0;
        for (unsigned i = 0; i < bytes; ++i)
            value = value << 8 | p[i];
        return value;
    }

    CFTypeRef fail(const char* problem)
    {
        if (problem_.empty())
            problem_ = problem;
        return nullptr;
    }

    bool failed(const char* problem)
    {
        fail(problem);
        return false;
    }

    // The count bytes at the position; null (after fail) when they cannot be read.
    const UInt8* bytesAt(UInt64 position, UInt64 count)
    {
        const UInt8* bytes = bytes_.at(position, count);
        if (!bytes)
            fail(bytes_.failure() ? bytes_.failure() : "truncated object");
        return bytes;
    }

    // The offset of the object; 0, which no object has, when the table cannot be read. An object
    // is mostly looked at a few times in a row: the last offset read is kept.
    UInt64 offsetOf(UInt64 number)
    {
        if (number == lastOffset_.number)
            return lastOffset_.offset;
        const UInt8* entry = offsets_.at(tableOffset_ + number * offsetSize_, offsetSize_);
        if (!entry) {
            fail(offsets_.failure() ? offsets_.failure() : "damaged offset table");
            return 0;
        }
        lastOffset_ = {number, bigEndian(entry, offsetSize_)};
        return lastOffset_.offset;
    }

    // The marker byte of the object at the offset, which lies in the object area.
    UInt8 markerAt(UInt64 offset)
    {
        const UInt8* marker = bytesAt(offset, 1);
        return marker ? *marker : 0;
    }

    // The bytes [position, position + count) lie inside the object area.
    bool available(UInt64 position, UInt64 count) const
    {
        return position <= tableOffset_ && count <= tableOffset_ - position;
    }

    bool readCount(UInt64& position, unsigned low, UInt64* count)
    {
        if (low != 0xF) {
            *count = low;
            return true;
        }
        if (!available(position, 1))
            return false;
        UInt8 marker = markerAt(position);
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
            return false;
        unsigned bytes = 1u << (marker & 0x0F);
        const UInt8* digits = available(position + 1, bytes) ? bytesAt(position + 1, bytes) : nullptr;
        if (!digits)
            return false;
        *count = bigEndian(digits, bytes);
        position += 1 + bytes;
        return true;
    }

    bool isRef(UInt64 ref) const { return ref < objectCount_; }

    // The count references at the position, as numbers not yet checked; false (after fail) when
    // they cannot be read.
    bool readRefs(UInt64 position, UInt64 count, References& refs)
    {
        const UInt8* bytes = bytesAt(position, count * refSize_);
        if (!bytes)
            return false;
        refs.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count * refSize_));
        refs.size = refSize_;
        return true;
    }

    // The position and number of the references of the container object at the offset; false for
    // any other object or one that does not fit the object area.
    bool containerReferences(UInt64 offset, UInt64* position, UInt64* refs)
    {
        const UInt8 marker = markerAt(offset);
        const unsigned type = marker >> 4;
        UInt64 count = 0;
        *position = offset + 1;
        if ((type != 0xA && type != 0xD) || !readCount(*position, marker & 0x0F, &count) || count > (UInt64(1) << 40))
            return false;
        *refs = type == 0xD ? count * 2 : count;
        return *refs <= (tableOffset_ - std::min(*position, tableOffset_)) / refSize_;
    }

    // Counts the references of every container in the table. Containers that overlap can name
    // more references than the object area holds: then every object counts as shared.
    void findShared()
    {
        references_.assign(static_cast<size_t>(objectCount_), 0);
        UInt64 budget = tableOffset_ / refSize_;
        for (UInt64 number = 0; number < objectCount_; ++number) {
            const UInt64 offset = offsetOf(number);
            UInt64 position = 0, refs = 0;
            if (offset < 8 || offset >= tableOffset_ || !containerReferences(offset, &position, &refs))
                continue;
            if (refs > budget) {
                allShared_ = true;
                return;
            }
            budget -= refs;
            const UInt8* bytes = bytesAt(position, refs * refSize_);
            if (!bytes)
                return;
            for (UInt64 i = 0; i < refs; ++i) {
                const UInt64 ref = bigEndian(bytes + i * refSize_, refSize_);
                if (isRef(ref) && references_[ref] < 2)
                    ++references_[ref];
            }
        }
    }

    bool isShared(UInt64 number) const { return allShared_ || references_[number] > 1; }

    // Counts what the object at this depth adds to the tree; false (after fail) beyond a bound.
    bool spell(size_t objects, size_t leafBytes, CFIndex depth)
    {
        if (depth > kPropertyListMaxDepth) {
            fail("nested too deeply (or containing itself)");
            return false;
        }
        objects_ += objects;
        leafBytes_ += leafBytes;
        deepest_ = std::max(deepest_, depth);
        if (objects_ > budget_)
            fail("too many objects");
        else if (leafBytes_ > leafBudget_)
            fail("too much text or data");
        return problem_.empty();
    }

    // The references of an array of a few elements, all shared, as bytes of the file: arrays of
    // the same references are equal. Empty for any other object.
    std::string sharedArrayReferences(UInt64 number)
    {
        const UInt64 offset = offsetOf(number);
        UInt64 position = 0, refs = 0;
        if (offset < 8 || offset >= tableOffset_ || markerAt(offset) >> 4 != 0xA ||
            !containerReferences(offset, &position, &refs) || refs == 0 || refs > kMaxSharedArrayRefs)
            return {};
        const UInt8* bytes = bytesAt(position, refs * refSize_);
        for (UInt64 i = 0; bytes && i < refs; ++i) {
            const UInt64 ref = bigEndian(bytes + i * refSize_, refSize_);
            if (!isRef(ref) || !isShared(ref))
                return {};
        }
        return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(refs * refSize_)) : std::string();
    }

    // A copy of the bytes in the arena, for a key of a table that lives as long as the reader.
    std::string_view arenaCopy(std::string_view bytes)
    {
        auto* copy = static_cast<char*>(arena_.allocate(bytes.size(), alignof(void*)));
        std::memcpy(copy, bytes.data(), bytes.size());
        return {copy, bytes.size()};
    }

    // A made object at another reference, counted again in the tree spelt out.
    CFTypeRef reuse(const Made& made, CFIndex depth)
    {
        if (!spell(made.objects, made.leafBytes, depth + made.height))
            return nullptr;
        CFRetain(made.object);
        lastShared_ = true;
        return made.object;
    }

    // An immutable array of the values (references taken over), the one made before of the same
    // values when they are all shared.
    CFTypeRef arrayOf(std::vector<const void*>& values, bool valuesShared)
    {
        if (!valuesShared || values.empty() || values.size() > kLongestSharedArray)
            return makeArray(values, false);
        return sharedArrayOf(arraysOfShared_, values, lastShared_);
    }

    // The object of the number, made at its first reference and shared at the others.
    CFTypeRef object(UInt64 number, CFIndex depth)
    {
        const bool shared = isShared(number);
        if (auto known = shared ? made_.find(number) : made_.end(); known != made_.end())
            return reuse(known->second, depth);
        const std::string references = sharedArrayReferences(number);
        if (auto known = references.empty() ? arrays_.end() : arrays_.find(references); known != arrays_.end())
            return reuse(known->second, depth);
        const size_t objectsBefore = objects_;
        const size_t leafBytesBefore = leafBytes_;
        const CFIndex deepestBefore = std::exchange(deepest_, depth);
        lastShared_ = false;
        CFTypeRef result = spell(1, 0, depth) ? make(number, depth) : nullptr;
        const Made made{result, objects_ - objectsBefore, leafBytes_ - leafBytesBefore, deepest_ - depth};
        bool kept = false;
        if (result && shared) {
            CFRetain(result);
            made_.emplace(number, made);
            kept = true;
        }
        if (result && !references.empty() && arrays_.size() < kMaxKnownArrays) {
            CFRetain(result);
            arrays_.emplace(arenaCopy(references), made);
            kept = true;
        }
        lastShared_ = lastShared_ || kept;
        deepest_ = std::max(deepest_, deepestBefore);
        return result;
    }

    // Whether the value of the key in a dictionary at the depth is read into a sink.
    bool isStreamed(CFTypeRef key, CFIndex depth) const
    {
        return streamed_ && depth == streamed_->level &&
               CFStringToUTF8(static_cast<CFStringRef>(key)) == streamed_->key;
    }

    // The array of the number read into a new sink, element by element, and what the sink finished
    // with; any other object as object() makes it.
    CFTypeRef streamedArray(UInt64 number, CFIndex depth)
    {
        const bool shared = isShared(number);
        if (auto known = shared ? streamedMade_.find(number) : streamedMade_.end(); known != streamedMade_.end())
            return reuse(known->second, depth);
        const UInt64 offset = offsetOf(number);
        UInt64 position = 0, refs = 0;
        if (offset < 8 || offset >= tableOffset_ || markerAt(offset) >> 4 != 0xA ||
            !containerReferences(offset, &position, &refs))
            return object(number, depth);
        const size_t objectsBefore = objects_;
        const size_t leafBytesBefore = leafBytes_;
        const CFIndex deepestBefore = std::exchange(deepest_, depth);
        References& elements = entriesAt_[static_cast<size_t>(depth)].refs;
        if (!spell(1, 0, depth) || !readRefs(position, refs, elements))
            return nullptr;
        const auto sink = streamed_->make();
        for (UInt64 i = 0; i < refs; ++i) {
            const UInt64 ref = elements[i];
            if (!isRef(ref))
                return fail("reference out of range");
            if (!streamedElement(ref, depth + 1, *sink))
                return nullptr;
        }
        CFTypeRef result = sink->finish();
        if (result && shared)
            streamedMade_.emplace(number, Made{CFRetain(result), objects_ - objectsBefore, leafBytes_ - leafBytesBefore,
                                               deepest_ - depth});
        deepest_ = std::max(deepest_, deepestBefore);
        lastShared_ = shared;
        return result;
    }

    // The keys (of a dictionary) and the values of the container at the depth whose refs
    // references are at the position, made into the buffers of that depth; valuesShared is cleared
    // unless every value is shared. False (after fail, the buffers emptied) when one is not made.
    bool readEntries(bool keyed, UInt64 position, UInt64 refs, CFIndex depth, bool& valuesShared)
    {
        auto& [refsOf, keys, values] = entriesAt_[static_cast<size_t>(depth)];
        if (!readRefs(position, refs, refsOf))
            return false;
        const auto failed = [&](const char* problem) {
            releaseAll(keys);
            releaseAll(values);
            if (problem)
                fail(problem);
            return false;
        };
        const UInt64 count = keyed ? refs / 2 : refs;
        for (UInt64 i = 0; i < count; ++i) {
            if (keyed) {
                const UInt64 ref = refsOf[i];
                if (!isRef(ref))
                    return failed("reference out of range");
                CFTypeRef key = object(ref, depth + 1);
                if (!key || kindOf(key) != Kind::string) {
                    if (key)
                        CFRelease(key);
                    return failed("dictionary key is not a string");
                }
                keys.push_back(key);
            }
            const UInt64 ref = refsOf[keyed ? count + i : i];
            if (!isRef(ref))
                return failed("reference out of range");
            CFTypeRef value = keyed && isStreamed(keys.back(), depth) ? streamedArray(ref, depth + 1) : object(ref, depth + 1);
            if (!value)
                return failed(nullptr);
            values.push_back(value);
            valuesShared = valuesShared && lastShared_;
        }
        return true;
    }

    // The element of a streamed array handed to the sink: a dictionary that only the array names
    // as its keys and values, with no dictionary made; anything else as object() makes it.
    bool streamedElement(UInt64 number, CFIndex depth, platform::PropertyListArraySink& sink)
    {
        const UInt64 offset = isShared(number) ? 0 : offsetOf(number);
        UInt64 position = 0, refs = 0;
        if (offset < 8 || offset >= tableOffset_ || markerAt(offset) >> 4 != 0xD ||
            !containerReferences(offset, &position, &refs)) {
            CFTypeRef element = object(number, depth);
            if (!element)
                return false;
            const bool taken = handOver(sink, element);
            CFRelease(element);
            return taken || refused();
        }
        if (!sink.rawKeys().empty())
            return spell(1, 0, depth) && rawEntries(position, refs, depth, sink) && (sink.endRawEntries() || refused());
        bool valuesShared = true;
        if (!spell(1, 0, depth) || !readEntries(true, position, refs, depth, valuesShared))
            return false;
        auto& [refsOf, keys, values] = entriesAt_[static_cast<size_t>(depth)];
        const bool taken = sink.takeEntries(keys, values);
        releaseAll(keys);
        releaseAll(values);
        return taken || refused();
    }

    bool refused()
    {
        fail("an element its reader refuses");
        return false;
    }

    // The entries of the dictionary at the depth whose refs references are at the position: those
    // of the sink's raw keys handed to it raw, the values of the others made and let go of.
    bool rawEntries(UInt64 position, UInt64 refs, CFIndex depth, platform::PropertyListArraySink& sink)
    {
        References& refsOf = entriesAt_[static_cast<size_t>(depth)].refs;
        if (!readRefs(position, refs, refsOf))
            return false;
        const std::span<const std::string_view> keys = sink.rawKeys();
        const UInt64 count = refs / 2;
        for (UInt64 i = 0; i < count; ++i) {
            const UInt64 keyRef = refsOf[i];
            const UInt64 valueRef = refsOf[count + i];
            size_t key = 0;
            if (!isRef(keyRef))
                return failed("reference out of range");
            if (!rawKey(keyRef, depth + 1, keys, key))
                return false;
            if (!isRef(valueRef))
                return failed("reference out of range");
            if (!rawValue(valueRef, depth + 1, key, sink))
                return false;
        }
        return true;
    }

    // Which of the keys the key object of the number is (npos for none); false (after fail) when
    // it is no string.
    bool rawKey(UInt64 number, CFIndex depth, std::span<const std::string_view> keys, size_t& key)
    {
        RawValue text;
        if (rawScalar(number, depth, text)) {
            key = rawKeyIndex(keys, text.text);
            return text.kind == RawValue::Kind::text || failed("dictionary key is not a string");
        }
        if (!problem_.empty())
            return false;
        CFTypeRef made = object(number, depth);
        const bool isString = made && kindOf(made) == Kind::string;
        if (isString)
            key = rawKeyIndex(keys, CFStringToUTF8(static_cast<CFStringRef>(made)));
        if (made)
            CFRelease(made);
        return isString || failed("dictionary key is not a string");
    }

    // The value object of the number handed to the sink as the entry of the key (when it is one
    // of the sink's): raw when rawScalar() reads it, else made. False (after fail) when it is not read.
    bool rawValue(UInt64 number, CFIndex depth, size_t key, platform::PropertyListArraySink& sink)
    {
        RawValue raw;
        if (key != std::string_view::npos && rawScalar(number, depth, raw)) {
            sink.rawEntry(key, raw);
            return true;
        }
        if (!problem_.empty())
            return false;
        CFTypeRef made = object(number, depth);
        if (!made)
            return false;
        if (key != std::string_view::npos)
            sink.rawEntry(key, objectValue(made));
        CFRelease(made);
        return true;
    }

    // The object of the number as a raw value, counted in the tree as object() counts it, when it
    // is an integer, a real or a string of ASCII; false for any other object and (after fail) when
    // it cannot be read. A text stays valid until the next bytes are read.
    bool rawScalar(UInt64 number, CFIndex depth, RawValue& raw)
    {
        const UInt64 offset = offsetOf(number);
        if (offset < 8 || offset >= tableOffset_)
            return false;
        const UInt8 marker = markerAt(offset);
        const unsigned type = marker >> 4;
        if (type == 0x1 || type == 0x2)
            return spell(1, 0, depth) && numberAt(marker, offset + 1, raw);
        UInt64 position = offset + 1;
        UInt64 count = 0;
        if (type != 0x5 || !readCount(position, marker & 0x0F, &count) || !available(position, count))
            return false;
        const UInt8* bytes = bytesAt(position, count);
        if (!bytes)
            return false;
        const std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
        if (!isASCII(text))
            return false;
        raw.kind = RawValue::Kind::text;
        raw.text = text;
        return spell(1, static_cast<size_t>(count), depth);
    }

    // The integer or real whose marker stands just before the position, as make() reads it; false
    // (after fail) when it is malformed.
    bool numberAt(UInt8 marker, UInt64 position, RawValue& number)
    {
        const unsigned low = marker & 0x0F;
        if (marker >> 4 == 0x1) {
            if (low > 4)
                return failed("bad integer size");
            const unsigned bytes = 1u << low;
            if (!available(position, bytes))
                return failed("truncated integer");
            const UInt8* digits = bytesAt(position, bytes);
            if (!digits)
                return false;
            number.kind = RawValue::Kind::integer;
            if (bytes != 16) {
                number.integer = static_cast<SInt64>(bigEndian(digits, bytes));
                return true;
            }
            const UInt64 high = bigEndian(digits, 8);
            const UInt64 lowPart = bigEndian(digits + 8, 8);
            number.integer = static_cast<SInt64>(lowPart);
            if (high == 0 && lowPart > static_cast<UInt64>(std::numeric_limits<SInt64>::max())) {
                number.kind = RawValue::Kind::real;
                number.real = static_cast<double>(lowPart);
            }
            return high == 0 || (high == ~UInt64(0) && number.integer < 0) || failed("integer out of range");
        }
        if (low != 2 && low != 3)
            return failed("bad real size");
        const unsigned bytes = 1u << low;
        const UInt8* digits = available(position, bytes) ? bytesAt(position, bytes) : nullptr;
        if (!digits)
            return failed("truncated real");
        const UInt64 bits = bigEndian(digits, bytes);
        number.kind = RawValue::Kind::real;
        if (bytes == 4) {
            const auto bits32 = static_cast<UInt32>(bits);
            float value;
            std::memcpy(&value, &bits32, sizeof value);
            number.real = value;
        } else {
            std::memcpy(&number.real, &bits, sizeof number.real);
        }
        return true;
    }

    // The object of the number made anew; lastShared_ tells whether the reader's tables hold it.
    CFTypeRef make(UInt64 number, CFIndex depth)
    {
        lastShared_ = false;
        UInt64 offset = offsetOf(number);
        if (offset < 8 || offset >= tableOffset_)
            return fail("object offset out of range");
        UInt8 marker = markerAt(offset);
        unsigned type = marker >> 4, low = marker & 0x0F;
        UInt64 position = offset + 1;
        CFTypeRef result = nullptr;
        switch (type) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return marker == 0x09 ? kCFBooleanTrue : kCFBooleanFalse;
            return fail("null or fill object");
        case 0x1:
        case 0x2: {
            RawValue number;
            if (!numberAt(marker, position, number))
                return nullptr;
            result = makeNumber(number);
            break;
        }
        case 0x3: {
            const UInt8* digits = marker == 0x33 && available(position, 8) ? bytesAt(position, 8) : nullptr;
            if (!digits)
                return fail("bad date");
            UInt64 bits = bigEndian(digits, 8);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            result = CFDateCreate(nullptr, value);
            break;
        }
        case 0x4:
        case 0x5:
        case 0x6: {
            UInt64 count;
            if (!readCount(position, low, &count))
                return fail("bad length");
            UInt64 bytes = type == 0x6 ? count * 2 : count;
            if ((type == 0x6 && count > (UInt64(1) << 62)) || !available(position, bytes))
                return fail("truncated data or string");
            const UInt8* object = spell(0, bytes, depth) ? bytesAt(offset, position + bytes - offset) : nullptr;
            if (!object)
                return nullptr;
            const UInt8* start = object + (position - offset);
            if (type == 0x4)
                return makeData(std::vector<UInt8>(start, start + bytes), false);
            const std::string_view encoded(reinterpret_cast<const char*>(object), static_cast<size_t>(position + bytes - offset));
            const bool shareable = bytes <= kLongestSharedString;
            const size_t hash = shareable ? SharedByBytes::hashOf(encoded) : 0;
            if (CFTypeRef known = shareable ? strings_.find(encoded, hash) : nullptr) {
                lastShared_ = true;
                return CFRetain(known);
            }
            auto text = platform::text::decode(std::string_view(reinterpret_cast<const char*>(start), bytes),
                                               type == 0x5 ? kCFStringEncodingASCII : kCFStringEncodingUTF16BE);
            if (!text)
                return fail("invalid string");
            result = makeString(std::move(*text), false);
            lastShared_ = shareable && strings_.add(encoded, hash, result);
            return result;
        }
        case 0x8: {
            unsigned bytes = low + 1;
            const UInt8* digits = bytes <= 8 && available(position, bytes) ? bytesAt(position, bytes) : nullptr;
            if (!digits)
                return fail("bad UID");
            result = makeUIDDictionary(bigEndian(digits, bytes), false);
            break;
        }
        case 0xA:
        case 0xD: {
            UInt64 refs = 0;
            if (!containerReferences(offset, &position, &refs))
                return fail("truncated container");
            bool valuesShared = true;
            if (!readEntries(type == 0xD, position, refs, depth, valuesShared))
                return nullptr;
            auto& [refsOf, keys, values] = entriesAt_[static_cast<size_t>(depth)];
            lastShared_ = false;
            result = type == 0xA ? arrayOf(values, valuesShared) : makeDictionary(keys, values, false);
            break;
        }
        default:
            return fail("unknown object type");
        }
        return result;
    }
};

// ---------------------------------------------------------------- XML reading

// The text an XML reader reads: all of it at once, or an open file read block by block after the
// bytes already read from it. Of a file only a window is held: the text from the element being
// read on, grown as far as a search needs; the text before it is let go of between elements.
class XMLText {
public:
    explicit XMLText(std::string_view whole) : text_(whole) {}
    XMLText(int descriptor, std::string_view first, size_t maxBytes)
        : descriptor_(descriptor), maxBytes_(maxBytes), read_(first.size())
    {
        reserve(std::max(first.size(), kBlock));
        std::memcpy(window_.get(), first.data(), first.size());
        text_ = {window_.get(), first.size()};
    }

    // The text held, from the start of the window.
    std::string_view text() const { return text_; }
    // Why the file could not be read on; null while it could.
    const char* failure() const { return failure_; }

    // Appends the next block of the file; false at its end or on a failure.
    bool more()
    {
        if (descriptor_ < 0 || failure_)
            return false;
        if (capacity_ - text_.size() < kBlock / 2)
            reserve(std::max(2 * capacity_, text_.size() + kBlock));
        ssize_t got;
        do
            got = ::read(descriptor_, window_.get() + text_.size(), capacity_ - text_.size());
        while (got < 0 && errno == EINTR);
        if (got < 0)
            failure_ = "the file could not be read";
        if (got <= 0)
            return false;
        read_ += static_cast<size_t>(got);
        if (read_ > maxBytes_) {
            failure_ = "the file is too large";
            return false;
        }
        text_ = {window_.get(), text_.size() + static_cast<size_t>(got)};
        return true;
    }

    // Lets go of the text before the position, which becomes 0, when that is a block or more.
    void release(size_t& at)
    {
        if (descriptor_ < 0 || at < kBlock)
            return;
        const size_t kept = text_.size() - at;
        std::memmove(window_.get(), window_.get() + at, kept);
        text_ = {window_.get(), kept};
        at = 0;
    }

private:
    static constexpr size_t kBlock = size_t(1) << 18;

    void reserve(size_t capacity)
    {
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (!text_.empty())
            std::memcpy(grown.get(), text_.data(), text_.size());
        window_ = std::move(grown);
        text_ = {window_.get(), text_.size()};
        capacity_ = capacity;
    }

    std::string_view text_;
    int descriptor_ = -1;
    size_t maxBytes_ = 0;
    size_t read_ = 0;   // bytes of the file read so far
    std::unique_ptr<char[]> window_;
    size_t capacity_ = 0;
    const char* failure_ = nullptr;
};

// A pull reader over the text: every element is read by a function that returns the value or
// null with a problem. Containers recurse at most kPropertyListMaxDepth levels. Document types
// with an internal subset are refused, so no entity but the five predefined ones and character
// references is ever expanded. The text is searched for as far as needed and let go of between
// elements; no position or view into it outlives an element.
class XMLReader {
public:
    XMLReader(XMLText& text, CFOptionFlags options, const platform::PropertyListStreamedArrays* streamed)
        : input_(text), text_(text.text()), mutableContainers_(options != kCFPropertyListImmutable),
          mutableLeaves_(options == kCFPropertyListMutableContainersAndLeaves), streamed_(streamed)
    {
    }
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    CFTypeRef read(std::string& problem)
    {
        CFTypeRef result = document();
        if (!result)
            problem = input_.failure() ? input_.failure() : problem_.empty() ? "malformed XML property list" : problem_;
        return result;
    }

private:
    // The names of the elements a property list is made of; other for any other.
    enum class Name { other, plist, array, dict, key, string, integer, real, date, data, yes, no };

    // Whether the text is the literal, compared in its known length.
    template <size_t N>
    static bool is(std::string_view text, const char (&literal)[N])
    {
        return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
    }

    static Name nameOf(std::string_view text)
    {
        switch (text.empty() ? '\0' : text.front()) {
        case 'k': return is(text, "key") ? Name::key : Name::other;
        case 'r': return is(text, "real") ? Name::real : Name::other;
        case 's': return is(text, "string") ? Name::string : Name::other;
        case 'a': return is(text, "array") ? Name::array : Name::other;
        case 'i': return is(text, "integer") ? Name::integer : Name::other;
        case 't': return is(text, "true") ? Name::yes : Name::other;
        case 'f': return is(text, "false") ? Name::no : Name::other;
        case 'p': return is(text, "plist") ? Name::plist : Name::other;
        case 'd': return is(text, "dict") ? Name::dict : is(text, "date") ? Name::date : is(text, "data") ? Name::data : Name::other;
        default: return Name::other;
        }
    }

    struct Tag {
        Name name = Name::other;
        bool closing = false;
        bool empty = false;   // <name/>
    };

    XMLText& input_;
    std::string_view text_;   // input_'s text as last seen
    size_t at_ = 0;
    bool mutableContainers_;
    bool mutableLeaves_;
    const platform::PropertyListStreamedArrays* streamed_;
    std::vector<const void*> elementKeys_;     // of the streamed element being read
    std::vector<const void*> elementValues_;
    std::string problem_;
    std::string buffer_;   // character data of the element being read

    // The shared texts, by their UTF-8 bytes, and arrays, by their elements' addresses, each held
    // by its table until the reading ends.
    SharedByBytes sharedTexts_{kMostSharedValues};
    SharedByBytes sharedArrays_{kMostSharedValues};
    // Whether the value last read is held by those tables, so shared by whatever reads it again.
    bool lastShared_ = false;
    // The elements of the array being read at each depth, kept between arrays so that their
    // buffers are allocated once.
    std::vector<std::vector<const void*>> valuesAt_ = std::vector<std::vector<const void*>>(kPropertyListMaxDepth + 1);

    bool isShareable(const std::vector<const void*>& values, bool valuesShared) const
    {
        return !mutableContainers_ && valuesShared && !values.empty() && values.size() <= kLongestSharedArray;
    }

    CFTypeRef fail(const char* problem)
    {
        if (problem_.empty())
            problem_ = problem;
        return nullptr;
    }

    bool failed(const char* problem)
    {
        fail(problem);
        return false;
    }

    // The next part of the text read; false at its end.
    bool more()
    {
        const bool grown = input_.more();
        text_ = input_.text();
        return grown;
    }

    // Lets go of the text read, between elements.
    void release()
    {
        input_.release(at_);
        text_ = input_.text();
    }

    // Whether count bytes are there from the current position.
    bool ensure(size_t count)
    {
        while (text_.size() - at_ < count)
            if (!more())
                return false;
        return true;
    }

    template <size_t N>
    bool startsWith(const char (&prefix)[N])
    {
        return ensure(N - 1) && std::memcmp(text_.data() + at_, prefix, N - 1) == 0;
    }

    // The character after the current one, or 0 at the end of the text.
    char next()
    {
        return ensure(2) ? text_[at_ + 1] : '\0';
    }

    // The first position of the pattern at or after from, reading on as needed; npos when none.
    size_t find(std::string_view pattern, size_t from)
    {
        while (true) {
            const size_t found = firstOf(pattern, from);
            const size_t searched = text_.size();
            if (found != std::string_view::npos || !more())
                return found;
            from = std::max(from, searched - std::min(searched, pattern.size() - 1));
        }
    }

    // The first position of the pattern at or after from in the text read so far; npos when none.
    // Each try starts at the next place of the pattern's first character.
    size_t firstOf(std::string_view pattern, size_t from) const
    {
        for (;; ++from) {
            from = text_.find(pattern.front(), from);
            if (from == std::string_view::npos || text_.size() - from < pattern.size())
                return std::string_view::npos;
            if (std::string_view(text_.data() + from, pattern.size()) == pattern)
                return from;
        }
    }

    // The first '<' or '&' at or after from, reading on as needed; npos when none.
    size_t findMarkup(size_t from)
    {
        while (true) {
            const char* const start = text_.data() + from;
            const size_t rest = text_.size() - from;
            const auto* less = static_cast<const char*>(std::memchr(start, '<', rest));
            const size_t before = less ? static_cast<size_t>(less - start) : rest;
            if (const auto* ampersand = static_cast<const char*>(std::memchr(start, '&', before)))
                return from + static_cast<size_t>(ampersand - start);
            if (less)
                return from + before;
            const size_t searched = text_.size();
            if (!more())
                return std::string_view::npos;
            from = searched;
        }
    }

    bool skipPast(std::string_view end)
    {
        size_t found = find(end, at_);
        if (found == std::string_view::npos)
            return failed("unterminated markup");
        at_ = found + end.size();
        return true;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

    // Skips white space, reading on as needed.
    void skipSpace()
    {
        do {
            const char* const end = text_.data() + text_.size();
            const char* const start = text_.data() + at_;
            at_ += static_cast<size_t>(std::find_if_not(start, end, isSpace) - start);
        } while (at_ == text_.size() && more());
    }

    // Skips white space, comments and processing instructions; false on a malformed one.
    bool skipMisc()
    {
        while (true) {
            skipSpace();
            const bool markup = (at_ < text_.size() || more()) && text_[at_] == '<';
            const char after = markup ? next() : '\0';
            if (after == '!' && startsWith("<!--")) {
                if (!skipPast("-->"))
                    return false;
            } else if (after == '?') {
                if (!skipPast("?>"))
                    return false;
            } else {
                return true;
            }
        }
    }

    bool skipDocumentType()
    {
        size_t close = find(">", at_);
        if (close == std::string_view::npos)
            return failed("unterminated declaration");
        size_t bracket = text_.find('[', at_);
        if (bracket != std::string_view::npos && bracket < close)
            return failed("document type with an internal subset");
        at_ = close + 1;
        return true;
    }

    // Reads "<name attributes>", "<name/>" or "</name>" at the current position.
    bool readTag(Tag& tag)
    {
        if (!ensure(1) || text_[at_] != '<')
            return failed("expected an element");
        size_t close = find(">", at_);
        if (close == std::string_view::npos)
            return failed("unterminated tag");
        std::string_view inside(text_.data() + at_ + 1, close - at_ - 1);
        at_ = close + 1;
        tag.closing = inside.starts_with('/');
        if (tag.closing)
            inside.remove_prefix(1);
        tag.empty = !tag.closing && inside.ends_with('/');
        size_t nameEnd = 0;
        while (nameEnd < inside.size() && isNameCharacter(inside[nameEnd]))
            ++nameEnd;
        if (nameEnd == 0)
            return failed("malformed tag");
        tag.name = nameOf(inside.substr(0, nameEnd));
        return true;
    }

    bool expectClose(Name name)
    {
        Tag tag;
        if (!skipMisc() || !readTag(tag))
            return false;
        if (!tag.closing || tag.name != name)
            return failed("mismatched closing tag");
        return true;
    }

    CFTypeRef document()
    {
        if (!skipMisc())
            return nullptr;
        while (startsWith("<!")) {
            if (!skipDocumentType() || !skipMisc())
                return nullptr;
        }
        size_t start = at_;
        Tag tag;
        if (!readTag(tag))
            return nullptr;
        CFTypeRef result = nullptr;
        if (tag.name == Name::plist && !tag.closing) {
            if (tag.empty)
                return fail("empty property list");
            if (!skipMisc())
                return nullptr;
            result = value(0);
            if (result && !expectClose(Name::plist)) {
                CFRelease(result);
                return nullptr;
            }
        } else {
            at_ = start;
            result = value(0);
        }
        if (result && (!skipMisc() || at_ != text_.size())) {
            CFRelease(result);
            return fail("content after the property list");
        }
        return result;
    }

    // The value whose start tag is at the current position, at the given container depth.
    CFTypeRef value(CFIndex depth)
    {
        Tag tag;
        return readTag(tag) ? valueOf(tag, depth) : nullptr;
    }

    // The value whose start tag was just read.
    CFTypeRef valueOf(const Tag& tag, CFIndex depth)
    {
        lastShared_ = false;
        if (tag.closing)
            return fail("unexpected closing tag");
        const Name name = tag.name;
        if (name == Name::array || name == Name::dict) {
            if (depth >= kPropertyListMaxDepth)
                return fail("nested too deeply");
            return name == Name::array ? array(tag, depth + 1) : dictionary(tag, depth + 1);
        }
        if (name == Name::yes || name == Name::no) {
            if (!tag.empty && !expectClose(name))
                return nullptr;
            return name == Name::yes ? kCFBooleanTrue : kCFBooleanFalse;
        }
        if (!characterData(tag))
            return nullptr;
        switch (name) {
        case Name::string: return string(mutableLeaves_);
        case Name::integer: return integer();
        case Name::real: return real();
        case Name::date: return date();
        case Name::data: return data();
        default: return fail("unsupported value");
        }
    }

    CFTypeRef array(const Tag& tag, CFIndex depth)
    {
        std::vector<const void*>& values = valuesAt_[static_cast<size_t>(depth)];
        bool valuesShared = true;
        if (!tag.empty && !elements(Name::array, depth, [&](CFTypeRef element) {
                values.push_back(element);
                valuesShared = valuesShared && lastShared_;
                return true;
            })) {
            releaseAll(values);
            return nullptr;
        }
        if (!isShareable(values, valuesShared)) {
            lastShared_ = false;
            return makeArray(values, mutableContainers_);
        }
        return sharedArrayOf(sharedArrays_, values, lastShared_);
    }

    CFTypeRef dictionary(const Tag& tag, CFIndex depth)
    {
        std::vector<const void*> keys, values;
        bool ok = tag.empty || elements(Name::dict, depth, [&](CFTypeRef key) {
            if (!skipMisc()) {
                CFRelease(key);
                return false;
            }
            // buffer_ still holds the key's text; the dictionary's level is one less than its depth.
            const bool streamed = streamed_ && depth - 1 == streamed_->level && buffer_ == streamed_->key;
            CFTypeRef element = streamed ? streamedArray(depth) : value(depth);
            if (!element) {
                CFRelease(key);
                return false;
            }
            keys.push_back(key);
            values.push_back(element);
            return true;
        }, true);
        if (!ok) {
            releaseAll(keys);
            releaseAll(values);
            return nullptr;
        }
        lastShared_ = false;
        return makeDictionary(keys, values, mutableContainers_);
    }

    // The array whose start tag is at the current position read into a new sink, element by
    // element, and what the sink finished with; any other value as value() reads it.
    CFTypeRef streamedArray(CFIndex depth)
    {
        const size_t start = at_;
        Tag tag;
        if (!readTag(tag))
            return nullptr;
        if (tag.closing || tag.name != Name::array) {
            at_ = start;
            return value(depth);
        }
        if (depth >= kPropertyListMaxDepth)
            return fail("nested too deeply");
        const auto sink = streamed_->make();
        while (!tag.empty) {
            release();
            if (!skipMisc())
                return nullptr;
            if (startsWith("</")) {
                if (!expectClose(Name::array))
                    return nullptr;
                break;
            }
            if (!streamedElement(*sink, depth + 1))
                return nullptr;
        }
        lastShared_ = false;
        return sink->finish();
    }

    // The element of a streamed array at the current position handed to the sink: a dictionary
    // as its entries, anything else as the value read.
    bool streamedElement(platform::PropertyListArraySink& sink, CFIndex depth)
    {
        const size_t start = at_;
        Tag tag;
        if (!readTag(tag))
            return false;
        if (tag.closing || tag.name != Name::dict || depth >= kPropertyListMaxDepth) {
            at_ = start;
            CFTypeRef element = value(depth);
            if (!element)
                return false;
            const bool taken = handOver(sink, element);
            CFRelease(element);
            return taken || failed("an element its reader refuses");
        }
        if (!sink.rawKeys().empty()) {
            const bool read = tag.empty || rawEntries(sink, depth + 1);
            return read && (sink.endRawEntries() || failed("an element its reader refuses"));
        }
        std::vector<const void*>& keys = elementKeys_;
        std::vector<const void*>& values = elementValues_;
        const bool read = tag.empty || elements(Name::dict, depth + 1, [&](CFTypeRef key) {
            keys.push_back(key);
            if (!skipMisc())
                return false;
            CFTypeRef element = value(depth + 1);
            if (!element)
                return false;
            values.push_back(element);
            return true;
        }, true);
        const bool taken = read && keys.size() == values.size() && sink.takeEntries(keys, values);
        releaseAll(keys);
        releaseAll(values);
        return read && (taken || failed("an element its reader refuses"));
    }

    // The entries of the dictionary just opened up to its </dict>, those of the sink's raw keys
    // handed to it raw; the values of the other keys read and let go of.
    bool rawEntries(platform::PropertyListArraySink& sink, CFIndex depth)
    {
        const std::span<const std::string_view> keys = sink.rawKeys();
        while (true) {
            release();
            if (!skipMisc())
                return false;
            if (startsWith("</"))
                return expectClose(Name::dict);
            if (!keyText() || !skipMisc())
                return false;
            const size_t key = rawKeyIndex(keys, buffer_);
            if (key == std::string_view::npos && !isText(buffer_))
                return failed("string is not valid UTF-8");
            if (key != std::string_view::npos) {
                if (!rawValue(sink, key, depth))
                    return false;
            } else if (CFTypeRef other = value(depth)) {
                CFRelease(other);
            } else {
                return false;
            }
        }
    }

    // The value at the current position handed to the sink as the entry of the key: a string,
    // integer or real raw, anything else made.
    bool rawValue(platform::PropertyListArraySink& sink, size_t key, CFIndex depth)
    {
        Tag tag;
        if (!readTag(tag))
            return false;
        const bool scalar = !tag.closing && (tag.name == Name::string || tag.name == Name::integer || tag.name == Name::real);
        if (!scalar) {
            CFTypeRef made = valueOf(tag, depth);
            if (!made)
                return false;
            sink.rawEntry(key, objectValue(made));
            CFRelease(made);
            return true;
        }
        RawValue raw;
        if (!characterData(tag))
            return false;
        if (tag.name == Name::string) {
            if (!isText(buffer_))
                return failed("string is not valid UTF-8");
            raw.kind = RawValue::Kind::text;
            raw.text = buffer_;
        } else if (!(tag.name == Name::integer ? integerOf(raw) : realOf(raw))) {
            return false;
        }
        sink.rawEntry(key, raw);
        return true;
    }

    // Reads the elements up to </name>, handing each to take; in a dictionary, every other
    // element is a <key>.
    template <typename Take>
    bool elements(Name name, CFIndex depth, Take take, bool keyed = false)
    {
        while (true) {
            release();
            if (!skipMisc())
                return false;
            if (startsWith("</"))
                return expectClose(name);
            CFTypeRef element = keyed ? key() : value(depth);
            if (!element || !take(element))
                return false;
        }
    }

    CFTypeRef key()
    {
        return keyText() ? string(false) : nullptr;
    }

    // The text of the <key> at the current position into buffer_.
    bool keyText()
    {
        Tag tag;
        if (!readTag(tag))
            return false;
        if (tag.closing || tag.name != Name::key)
            return failed("expected a key");
        return characterData(tag);
    }

    // The character data of the element just opened by tag, entities and CDATA resolved, into
    // buffer_; consumes the closing tag.
    bool characterData(const Tag& tag)
    {
        buffer_.clear();
        if (tag.empty)
            return true;
        while (true) {
            size_t special = findMarkup(at_);
            if (special == std::string_view::npos)
                return failed("unterminated element");
            buffer_.append(text_.data() + at_, special - at_);
            at_ = special;
            const char after = text_[at_] == '<' ? next() : '\0';
            if (text_[at_] == '&') {
                if (!entity())
                    return false;
            } else if (after == '!' && startsWith("<![CDATA[")) {
                size_t end = find("]]>", at_ + 9);
                if (end == std::string_view::npos)
                    return failed("unterminated CDATA");
                buffer_.append(text_.substr(at_ + 9, end - at_ - 9));
                at_ = end + 3;
            } else if ((after == '!' && startsWith("<!--")) || after == '?') {
                if (!skipPast(after == '!' ? "-->" : "?>"))
                    return false;
            } else {
                Tag end;
                if (!readTag(end))
                    return false;
                if (!end.closing || end.name != tag.name)
                    return failed("mismatched closing tag");
                return true;
            }
        }
    }

    // An entity's '&' up to its ';', which stands at most 12 characters on.
    static constexpr size_t kLongestEntity = 13;

    bool entity()
    {
        ensure(kLongestEntity);
        const size_t semicolon = text_.substr(0, std::min(text_.size(), at_ + kLongestEntity)).find(';', at_);
        if (semicolon == std::string_view::npos)
            return failed("malformed entity");
        std::string_view name = text_.substr(at_ + 1, semicolon - at_ - 1);
        at_ = semicolon + 1;
        static constexpr std::pair<std::string_view, char> kPredefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entityName, character] : kPredefined)
            if (name == entityName) {
                buffer_ += character;
                return true;
            }
        return characterReference(name);
    }

    bool characterReference(std::string_view name)
    {
        if (!name.starts_with('#') || name.size() < 2)
            return failed("unknown entity");
        bool hex = name[1] == 'x';
        std::string_view digits = name.substr(hex ? 2 : 1);
        UChar32 code = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code <= 0 ||
            code > 0x10FFFF || U_IS_SURROGATE(code))
            return failed("invalid character reference");
        char bytes[4];
        size_t length = 0;
        U8_APPEND_UNSAFE(bytes, length, code);
        buffer_.append(bytes, length);
        return true;
    }

    CFTypeRef string(bool mutableLeaf)
    {
        if (mutableLeaf || buffer_.size() > kLongestSharedString)
            return newString(mutableLeaf);
        const size_t hash = SharedByBytes::hashOf(buffer_);
        if (CFTypeRef known = sharedTexts_.find(buffer_, hash)) {
            lastShared_ = true;
            return CFRetain(known);
        }
        CFTypeRef made = newString(false);
        lastShared_ = made && sharedTexts_.add(buffer_, hash, made);
        return made;
    }

    // Whether the text is valid UTF-8.
    static bool isText(std::string_view text)
    {
        return isASCII(text) || platform::text::decode(text, kCFStringEncodingUTF8).has_value();
    }

    CFTypeRef newString(bool mutableLeaf)
    {
        std::u16string characters;
        if (isASCII(buffer_)) {
            characters.assign(buffer_.begin(), buffer_.end());
        } else {
            auto decoded = platform::text::decode(buffer_, kCFStringEncodingUTF8);
            if (!decoded)
                return fail("string is not valid UTF-8");
            characters = std::move(*decoded);
        }
        return makeString(std::move(characters), mutableLeaf);
    }

    CFTypeRef integer()
    {
        RawValue number;
        return integerOf(number) ? makeNumber(number) : nullptr;
    }

    // The number of the <integer> text in buffer_: a real above INT64_MAX.
    bool integerOf(RawValue& number)
    {
        UInt64 unsignedValue = 0;
        switch (parseIntegerText(buffer_, &number.integer, &unsignedValue)) {
        case IntegerParse::signedValue:
            number.kind = RawValue::Kind::integer;
            return true;
        case IntegerParse::unsignedValue:
            number.kind = RawValue::Kind::real;
            number.real = static_cast<double>(unsignedValue);
            return true;
        case IntegerParse::invalid:
            break;
        }
        return failed("invalid integer");
    }

    CFTypeRef real()
    {
        RawValue number;
        return realOf(number) ? makeNumber(number) : nullptr;
    }

    // The number of the <real> text in buffer_.
    bool realOf(RawValue& number)
    {
        std::string_view digits = trimmed(buffer_);
        if (digits.starts_with('+'))
            digits.remove_prefix(1);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number.real);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            return failed("invalid real");
        number.kind = RawValue::Kind::real;
        return true;
    }

    CFTypeRef date()
    {
        double absolute;
        if (!parseISODate(buffer_, &absolute))
            return fail("invalid date");
        return CFDateCreate(nullptr, absolute);
    }

    CFTypeRef data()
    {
        QByteArray base64;
        base64.reserve(static_cast<qsizetype>(buffer_.size()));
        for (char c : buffer_)
            if (!isSpace(c))
                base64 += c;
        auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail("invalid data");
        const QByteArray& bytes = *decoded;
        return makeData(std::vector<UInt8>(bytes.begin(), bytes.end()), mutableLeaves_);
    }

    static std::string_view trimmed(std::string_view text)
    {
        size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos)
            return {};
        return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
    }
};

CFTypeRef readXML(XMLText& text, CFOptionFlags options, const platform::PropertyListStreamedArrays* streamed,
                  std::string& problem)
{
    return XMLReader(text, options, streamed).read(problem);
}

// ---------------------------------------------------------------- deep copy

CFTypeRef deepCopy(CFTypeRef value, CFOptionFlags options, CFIndex depth)
{
    if (depth > kPropertyListMaxDepth)
        return nullptr;
    bool mutableContainers = options != kCFPropertyListImmutable;
    bool mutableLeaves = options == kCFPropertyListMutableContainersAndLeaves;
    switch (kindOf(value)) {
    case Kind::string:
        return makeString(static_cast<CFStringRef>(value)->characters(), mutableLeaves);
    case Kind::data:
        return makeData(static_cast<CFDataRef>(value)->bytes(), mutableLeaves);
    case Kind::number:
    case Kind::boolean:
    case Kind::date:
        CFRetain(value);
        return value;
    case Kind::array: {
        std::vector<const void*> values;
        for (const void* element : static_cast<CFArrayRef>(value)->values()) {
            CFTypeRef copy = deepCopy(element, options, depth + 1);
            if (!copy) {
                releaseAll(values);
                return nullptr;
            }
            values.push_back(copy);
        }
        return makeArray(values, mutableContainers);
    }
    case Kind::dictionary: {
        std::vector<const void*> keys, values;
        for (const auto& [key, element] : entriesOf(static_cast<CFDictionaryRef>(value))) {
            CFTypeRef keyCopy = kindOf(key) == Kind::string ? deepCopy(key, kCFPropertyListImmutable, depth + 1) : nullptr;
            CFTypeRef copy = keyCopy ? deepCopy(element, options, depth + 1) : nullptr;
            if (!copy) {
                if (keyCopy)
                    CFRelease(keyCopy);
                releaseAll(keys);
                releaseAll(values);
                return nullptr;
            }
            keys.push_back(keyCopy);
            values.push_back(copy);
        }
        return makeDictionary(keys, values, mutableContainers);
    }
    case Kind::other:
        break;
    }
    return nullptr;
}

}  // namespace

Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format)
{
    if (!plist || (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0))
        return false;
    WriteCheck check;
    return checkWritable(plist, 0, check);
}

CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef plist, CFPropertyListFormat format,
                                   CFOptionFlags, CFErrorRef* error)
{
    if (error)
        *error = nullptr;
    if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0) {
        setError(error, kCFPropertyListWriteInvalidError, "Property list format not supported for writing");
        return nullptr;
    }
    WriteCheck check;
    if (!plist) {
        setError(error, kCFPropertyListWriteInvalidError, "Property list is null");
        return nullptr;
    }
    if (format == kCFPropertyListXMLFormat_v1_0) {
        XMLWriter writer(check);
        if (!writer.write(plist)) {
            setError(error, check.code, check.problem);
            return nullptr;
        }
        return static_cast<CFDataRef>(makeData(writer.takeBytes(), false));
    }
    if (!checkWritable(plist, 0, check)) {
        setError(error, check.code, check.problem);
        return nullptr;
    }
    const std::string out = BinaryWriter().write(plist);
    return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(out.data()), static_cast<CFIndex>(out.size()));
}

bool platform::writePropertyListXML(CFPropertyListRef plist, const PropertyListXMLBlocks& out, CFErrorRef* error)
{
    if (error)
        *error = nullptr;
    WriteCheck check;
    if (!plist) {
        setError(error, kCFPropertyListWriteInvalidError, "Property list is null");
        return false;
    }
    XMLWriter writer(check, &out);
    if (!writer.write(plist)) {
        setError(error, check.code, check.problem);
        return false;
    }
    return true;
}

namespace {

bool isBinary(std::string_view bytes)
{
    return bytes.size() >= 8 && bytes.starts_with("bplist");
}

CFTypeRef readBinary(BinaryBytes bytes, CFOptionFlags options, const platform::PropertyListStreamedArrays* streamed,
                     std::string& problem)
{
    CFTypeRef result = BinaryReader(std::move(bytes), streamed).read(problem);
    if (result && options != kCFPropertyListImmutable) {
        CFTypeRef shared = result;
        result = deepCopy(shared, options, 0);
        CFRelease(shared);
    }
    return result;
}

// The XML text after a byte-order mark, or empty with the problem when it starts with no element;
// white space alone is the start of a text that goes on when more follows.
std::string_view xmlText(std::string_view bytes, bool moreFollows, std::string& problem)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos ? moreFollows && !bytes.empty() : bytes[first] == '<')
        return bytes;
    problem = "not a property list";   // OpenStep text is not read
    return {};
}

void setReadError(CFErrorRef* error, const std::string& problem)
{
    setError(error, kCFPropertyListReadCorruptError,
             "The data couldn\u2019t be read because it isn\u2019t in the correct format (" + problem + ").");
}

// False, with the error set, when a property list of this many bytes is not read.
bool readable(size_t length, CFErrorRef* error)
{
    if (length == 0) {
        setError(error, kCFPropertyListReadCorruptError, "The data couldn\u2019t be read because it is empty.");
        return false;
    }
    if (length > static_cast<size_t>(platform::propertyListMaxBytes())) {
        setError(error, kCFPropertyListReadCorruptError, "The data couldn\u2019t be read because it is too large.");
        return false;
    }
    return true;
}

CFPropertyListRef readPropertyList(CFDataRef data, CFOptionFlags options, const platform::PropertyListStreamedArrays* streamed,
                                   CFPropertyListFormat* format, CFErrorRef* error)
{
    if (error)
        *error = nullptr;
    if (!data || !readable(static_cast<size_t>(CFDataGetLength(data)), error))
        return nullptr;
    const std::string_view bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<size_t>(CFDataGetLength(data)));
    std::string problem;
    CFTypeRef result = nullptr;
    if (format)
        *format = isBinary(bytes) ? kCFPropertyListBinaryFormat_v1_0 : kCFPropertyListXMLFormat_v1_0;
    if (isBinary(bytes)) {
        result = readBinary(BinaryBytes(bytes), options, streamed, problem);
    } else if (const std::string_view text = xmlText(bytes, false, problem); !text.empty()) {
        XMLText whole(text);
        result = readXML(whole, options, streamed, problem);
    }
    if (!result)
        setReadError(error, problem);
    return result;
}

// Reads from the file into the bytes until they hold at least count or the file ends, at most
// maxBytes + 1 of them; false on a read error.
bool readUpTo(int descriptor, std::string& bytes, size_t count, size_t maxBytes)
{
    constexpr size_t kChunk = size_t(1) << 16;
    while (bytes.size() < count && bytes.size() <= maxBytes) {
        const size_t at = bytes.size();
        // Within the room reserved, if any, so that a file read whole is held once.
        const size_t room = bytes.capacity() > at ? bytes.capacity() : at + kChunk;
        bytes.resize(std::min({at + kChunk, room, maxBytes + 1}));
        ssize_t got;
        do
            got = ::read(descriptor, bytes.data() + at, bytes.size() - at);
        while (got < 0 && errno == EINTR);
        bytes.resize(at + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0)
            return false;
        if (got == 0)
            break;
    }
    return true;
}

}  // namespace

CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags options,
                                               CFPropertyListFormat* format, CFErrorRef* error)
{
    return readPropertyList(data, options, nullptr, format, error);
}

bool platform::PropertyListArraySink::takeEntries(std::span<const void* const> keys, std::span<const void* const> values)
{
    const auto dictionary = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, const_cast<const void**>(keys.data()), const_cast<const void**>(values.data()),
                           static_cast<CFIndex>(keys.size()), &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return take(dictionary.get());
}

CFPropertyListRef platform::createPropertyListStreaming(CFDataRef data, const PropertyListStreamedArrays& streamed,
                                                        CFErrorRef* error)
{
    return readPropertyList(data, kCFPropertyListImmutable, &streamed, nullptr, error);
}

CFPropertyListRef platform::createPropertyListStreaming(int descriptor, const PropertyListStreamedArrays& streamed,
                                                        CFErrorRef* error)
{
    if (error)
        *error = nullptr;
    const auto maxBytes = static_cast<size_t>(propertyListMaxBytes());
    struct stat status {};
    std::string bytes;
    if (::fstat(descriptor, &status) != 0 || !readUpTo(descriptor, bytes, 8, maxBytes)) {
        setReadError(error, "the file could not be read");
        return nullptr;
    }
    if (!readable(std::max(bytes.size(), static_cast<size_t>(std::max<off_t>(status.st_size, 0))), error))
        return nullptr;
    std::string problem;
    CFTypeRef result = nullptr;
    // The binary form of a file is read where it stands, block by block as the reader asks.
    const off_t read = ::lseek(descriptor, 0, SEEK_CUR);
    const off_t start = read - static_cast<off_t>(bytes.size());
    if (isBinary(bytes) && S_ISREG(status.st_mode) && read >= 0 && status.st_size >= read) {
        result = readBinary(BinaryBytes(descriptor, start, static_cast<size_t>(status.st_size - start)), kCFPropertyListImmutable,
                            &streamed, problem);
    } else if (isBinary(bytes)) {
        bytes.reserve(static_cast<size_t>(std::max<off_t>(status.st_size, 0)) + 1);
        if (!readUpTo(descriptor, bytes, std::numeric_limits<size_t>::max(), maxBytes))
            problem = "the file could not be read";
        else if (readable(bytes.size(), error))
            result = readBinary(BinaryBytes(bytes), kCFPropertyListImmutable, &streamed, problem);
        else
            return nullptr;
    } else if (const std::string_view text = xmlText(bytes, true, problem); !text.empty()) {
        XMLText file(descriptor, text, maxBytes);
        result = readXML(file, kCFPropertyListImmutable, &streamed, problem);
    }
    if (!result)
        setReadError(error, problem);
    return result;
}

CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef, CFPropertyListRef plist, CFOptionFlags options)
{
    if (!plist)
        return nullptr;
    return deepCopy(plist, options, 0);
}

namespace platform {

bool propertyListMayStartWith(const UInt8* bytes, std::size_t count)
{
    if (count < 8)
        return true;
    std::string_view text(reinterpret_cast<const char*>(bytes), count);
    if (text.starts_with("bplist"))
        return true;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos || text[first] == '<';
}

CFIndex propertyListMaxBytes()
{
    static const CFIndex bound = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        const CFIndex quarter = pages > 0 && pageSize > 0 ? static_cast<CFIndex>(pages / 4) * pageSize : 0;
        return std::max(quarter, kPropertyListMaxBytes);
    }();
    return bound;
}

}  // namespace platform
