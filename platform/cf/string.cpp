// Strings: creation, access, byte conversion, comparison and search (ICU for case folding,
// normalisation and localized collation), editing, splitting and joining. Formatting lives in
// string_format.cpp.
#include "platform/cf/string.h"
#include "platform/cf/compare_keys.h"

#include "platform/cf/array.h"
#include "platform/cf/developer_log.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <locale.h>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr CFTypeID kStringTypeID = 7;

const std::u16string kEmpty;

const std::u16string& chars(CFStringRef text) { return text ? text->characters() : kEmpty; }

bool validRange(CFIndex length, CFRange range)
{
    return range.location >= 0 && range.length >= 0 && range.location <= length &&
           range.length <= length - range.location;
}

NSString* makeString(std::u16string text) { return new NSString(std::move(text)); }

// Bytes that are not UTF-8 are kept, as escapes that CFStringToUTF8 writes back (file names).
std::u16string lossyUTF8(std::string_view utf8) { return platform::text::decodeUTF8KeepingBytes(utf8); }

// A CFSTR constant: lives for the whole process. Its text never changes, so its hash is worked
// out once (notification names and dictionary keys are hashed at every use).
class ConstantString : public NSString {
public:
    explicit ConstantString(std::u16string text) : NSString(std::move(text)), hash_(NSString::hash()) { makeImmortal(); }
    CFHashCode hash() const override { return hash_; }

private:
    const CFHashCode hash_;
};

// UTF-8 source text that is all plain, so that each byte is the UTF-16 unit it decodes to.
struct PlainSource {
    std::string_view bytes;
};

// The constants are keyed by their own UTF-16 text, which plain source text is looked up in
// without being decoded: the same hash and equality over the units.
struct ConstantKeyHash {
    using is_transparent = void;
    template <typename Unit>
    static std::size_t unitHash(std::basic_string_view<Unit> units)
    {
        std::size_t hash = 14695981039346656037ull;   // FNV-1a
        for (const Unit unit : units)
            hash = (hash ^ static_cast<char16_t>(unit)) * 1099511628211ull;
        return hash;
    }
    std::size_t operator()(std::u16string_view text) const { return unitHash(text); }
    std::size_t operator()(PlainSource source) const { return unitHash(source.bytes); }
};

struct ConstantKeyEqual {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
    bool operator()(PlainSource a, std::u16string_view b) const
    {
        return std::equal(a.bytes.begin(), a.bytes.end(), b.begin(), b.end(),
                          [](char byte, char16_t unit) { return static_cast<char16_t>(byte) == unit; });
    }
    bool operator()(std::u16string_view a, PlainSource b) const { return (*this)(b, a); }
};

using ConstantTable = std::unordered_map<std::u16string_view, CFStringRef, ConstantKeyHash, ConstantKeyEqual>;

// The constant of the text that key finds, made from makeUnits() when there is none.
template <typename Key, typename MakeUnits>
CFStringRef internedConstant(ConstantTable& constants, const Key& key, MakeUnits makeUnits)
{
    const auto found = constants.find(key);
    if (found != constants.end())
        return found->second;
    auto* string = new ConstantString(makeUnits());
    constants.emplace(string->characters(), string);
    return string;
}


// ---- Unicode transformations (ICU) ----

std::u16string normalize(std::u16string_view text, bool compose)
{
    if (platform::text::isASCII(text))
        return std::u16string(text);
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = compose ? unorm2_getNFCInstance(&status) : unorm2_getNFDInstance(&status);
    if (U_FAILURE(status))
        return std::u16string(text);
    auto* source = reinterpret_cast<const UChar*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    if (unorm2_isNormalized(normalizer, source, length, &status) && U_SUCCESS(status))
        return std::u16string(text);
    status = U_ZERO_ERROR;
    int32_t needed = unorm2_normalize(normalizer, source, length, nullptr, 0, &status);
    std::u16string out(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    unorm2_normalize(normalizer, source, length, reinterpret_cast<UChar*>(out.data()), needed, &status);
    return U_SUCCESS(status) ? out : std::u16string(text);
}

bool isMark(UChar32 cp)
{
    int8_t type = u_charType(cp);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

std::u16string stripMarks(std::u16string_view decomposed)
{
    if (platform::text::isASCII(decomposed))
        return std::u16string(decomposed);
    std::u16string out;
    out.reserve(decomposed.size());
    for (size_t i = 0; i < decomposed.size();) {
        UChar32 cp;
        U16_NEXT(decomposed.data(), i, decomposed.size(), cp);
        if (isMark(cp))
            continue;
        if (cp >= 0x10000) {
            out.push_back(U16_LEAD(cp));
            out.push_back(U16_TRAIL(cp));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::u16string caseFold(std::u16string_view text)
{
    if (platform::text::isASCII(text)) {
        std::u16string out(text);
        for (char16_t& unit : out)
            if (unit >= u'A' && unit <= u'Z')
                unit = static_cast<char16_t>(unit - u'A' + u'a');
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    auto* source = reinterpret_cast<const UChar*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    int32_t needed = u_strFoldCase(nullptr, 0, source, length, U_FOLD_CASE_DEFAULT, &status);
    std::u16string out(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    u_strFoldCase(reinterpret_cast<UChar*>(out.data()), needed, source, length, U_FOLD_CASE_DEFAULT, &status);
    return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? out : std::u16string(text);
}

std::u16string widthFold(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& unit : out) {
        if (unit >= 0xFF01 && unit <= 0xFF5E)
            unit = static_cast<char16_t>(unit - 0xFF01 + 0x21);
        else if (unit == 0x3000)
            unit = u' ';
    }
    return out;
}

// The form in which two texts are compared or searched under the options.
std::u16string foldForOptions(std::u16string_view text, CFOptionFlags options)
{
    std::u16string out(text);
    if (options & kCFCompareWidthInsensitive)
        out = widthFold(out);
    if (options & (kCFCompareDiacriticInsensitive | kCFCompareNonliteral))
        out = normalize(out, false);
    if (options & kCFCompareDiacriticInsensitive)
        out = stripMarks(out);
    if (options & kCFCompareCaseInsensitive)
        out = caseFold(out);
    return out;
}

bool isASCIIDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The options under which texts are compared in a folded form.
constexpr CFOptionFlags kFolding =
    kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive | kCFCompareWidthInsensitive | kCFCompareNonliteral;

int compareUnits(std::u16string_view a, std::u16string_view b, bool numerically)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (numerically && isASCIIDigit(a[i]) && isASCIIDigit(b[j])) {
            size_t endA = i, endB = j;
            while (endA < a.size() && isASCIIDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isASCIIDigit(b[endB]))
                ++endB;
            size_t startA = i, startB = j;
            while (startA + 1 < endA && a[startA] == u'0')
                ++startA;
            while (startB + 1 < endB && b[startB] == u'0')
                ++startB;
            size_t lengthA = endA - startA, lengthB = endB - startB;
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            for (size_t k = 0; k < lengthA; ++k)
                if (a[startA + k] != b[startB + k])
                    return a[startA + k] < b[startB + k] ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    bool aLeft = i < a.size(), bLeft = j < b.size();
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

// A root-locale collator per thread and option set, for kCFCompareLocalized.
UCollator* collatorFor(CFOptionFlags options)
{
    struct Cache {
        std::map<CFOptionFlags, UCollator*> collators;
        ~Cache()
        {
            for (auto& entry : collators)
                ucol_close(entry.second);
        }
    };
    thread_local Cache cache;
    CFOptionFlags key = options & (kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive | kCFCompareNumerically);
    auto found = cache.collators.find(key);
    if (found != cache.collators.end())
        return found->second;
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("", &status);
    if (U_FAILURE(status))
        return nullptr;
    if (key & kCFCompareDiacriticInsensitive) {
        ucol_setStrength(collator, UCOL_PRIMARY);
        if (!(key & kCFCompareCaseInsensitive))
            ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_ON, &status);
    } else if (key & kCFCompareCaseInsensitive) {
        ucol_setStrength(collator, UCOL_SECONDARY);
    } else {
        ucol_setStrength(collator, UCOL_TERTIARY);
    }
    if (key & kCFCompareNumerically)
        ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    cache.collators.emplace(key, collator);
    return collator;
}

CFComparisonResult toResult(int order)
{
    return order < 0 ? kCFCompareLessThan : (order > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

// The order of two texts by the root-locale collation under kCFCompareLocalized; 0 without it or
// when the collation finds them equal.
int collatedOrder(std::u16string_view a, std::u16string_view b, CFOptionFlags options)
{
    if (!(options & kCFCompareLocalized))
        return 0;
    UCollator* collator = collatorFor(options);
    if (!collator)
        return 0;
    const UCollationResult order =
        ucol_strcoll(collator, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                     reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
    return order == UCOL_EQUAL ? 0 : (order == UCOL_LESS ? -1 : 1);
}

CFComparisonResult compareTexts(std::u16string_view a, std::u16string_view b, CFOptionFlags options)
{
    // Equal for the collator: the folded forms decide, so that only texts equal under the options
    // compare equal.
    if (const int order = collatedOrder(a, b, options))
        return toResult(order);
    bool numerically = options & kCFCompareNumerically;
    if (!(options & kFolding))
        return toResult(compareUnits(a, b, numerically));
    return toResult(compareUnits(foldForOptions(a, options), foldForOptions(b, options), numerically));
}

// ---- search ----

std::u16string foldCodePoint(UChar32 cp, CFOptionFlags options)
{
    char16_t units[2];
    size_t count = 0;
    if (cp >= 0x10000) {
        units[0] = U16_LEAD(cp);
        units[1] = U16_TRAIL(cp);
        count = 2;
    } else {
        units[0] = static_cast<char16_t>(cp);
        count = 1;
    }
    return foldForOptions(std::u16string_view(units, count), options);
}

// The folded form of each character of the searched range, computed once per search.
struct FoldedRange {
    CFIndex start;
    std::vector<std::u16string> pieces;   // per UTF-16 unit: the fold of the character starting there
    std::vector<UInt8> lengths;           // units of that character (0 for a trailing surrogate)
};

FoldedRange foldRange(std::u16string_view text, CFIndex start, CFIndex end, CFOptionFlags options)
{
    FoldedRange range{start, std::vector<std::u16string>(static_cast<size_t>(end - start)),
                      std::vector<UInt8>(static_cast<size_t>(end - start), 0)};
    for (CFIndex j = start; j < end;) {
        UChar32 cp = text[static_cast<size_t>(j)];
        CFIndex length = 1;
        if (U16_IS_LEAD(cp) && j + 1 < end && U16_IS_TRAIL(text[static_cast<size_t>(j + 1)])) {
            cp = U16_GET_SUPPLEMENTARY(cp, text[static_cast<size_t>(j + 1)]);
            length = 2;
        }
        if (cp < 0x80 && !(options & kCFCompareWidthInsensitive)) {
            char16_t unit = static_cast<char16_t>(cp);
            if ((options & kCFCompareCaseInsensitive) && unit >= u'A' && unit <= u'Z')
                unit = static_cast<char16_t>(unit + 32);
            range.pieces[static_cast<size_t>(j - start)] = std::u16string(1, unit);
        } else {
            range.pieces[static_cast<size_t>(j - start)] = foldCodePoint(cp, options);
        }
        range.lengths[static_cast<size_t>(j - start)] = static_cast<UInt8>(length);
        j += length;
    }
    return range;
}

// The end of a match of the folded sought text starting at start, or -1.
CFIndex matchAt(std::u16string_view text, const FoldedRange& range, CFIndex start, CFIndex end,
                const std::u16string& folded, CFOptionFlags options)
{
    if (range.lengths[static_cast<size_t>(start - range.start)] == 0)
        return -1;   // inside a surrogate pair
    CFIndex j = start;
    size_t k = 0;
    while (k < folded.size()) {
        if (j >= end)
            return -1;
        const std::u16string& piece = range.pieces[static_cast<size_t>(j - range.start)];
        j += range.lengths[static_cast<size_t>(j - range.start)];
        if (piece.empty())
            continue;
        if (folded.size() - k < piece.size() || folded.compare(k, piece.size(), piece) != 0)
            return -1;
        k += piece.size();
    }
    if (options & kCFCompareDiacriticInsensitive)
        while (j < end && isMark(text[static_cast<size_t>(j)]))
            ++j;
    return j;
}

bool findInText(std::u16string_view text, std::u16string_view sought, CFRange range, CFOptionFlags options,
                CFRange* result)
{
    if (sought.empty() || range.length <= 0)
        return false;
    CFIndex start = range.location, end = range.location + range.length;
    bool backwards = options & kCFCompareBackwards;
    bool anchored = options & kCFCompareAnchored;
    if (!(options & kFolding)) {
        auto soughtLength = static_cast<CFIndex>(sought.size());
        if (soughtLength > range.length)
            return false;
        std::u16string_view window = text.substr(static_cast<size_t>(start), static_cast<size_t>(range.length));
        size_t at;
        if (anchored) {
            at = backwards ? window.size() - sought.size() : 0;
            if (window.compare(at, sought.size(), sought) != 0)
                return false;
        } else {
            at = backwards ? window.rfind(sought) : window.find(sought);
            if (at == std::u16string_view::npos)
                return false;
        }
        if (result)
            *result = CFRangeMake(start + static_cast<CFIndex>(at), soughtLength);
        return true;
    }
    std::u16string folded = foldForOptions(sought, options);
    if (folded.empty())
        return false;
    FoldedRange foldedRange = foldRange(text, start, end, options);
    auto tryAt = [&](CFIndex i) {
        CFIndex matchEnd = matchAt(text, foldedRange, i, end, folded, options);
        if (matchEnd < 0 || (anchored && backwards && matchEnd != end))
            return false;
        if (result)
            *result = CFRangeMake(i, matchEnd - i);
        return true;
    };
    if (!backwards) {
        if (anchored)
            return tryAt(start);
        for (CFIndex i = start; i < end; ++i)
            if (tryAt(i))
                return true;
        return false;
    }
    for (CFIndex i = end - 1; i >= start; --i)
        if (tryAt(i))
            return true;
    return false;
}

bool isWhitespace(char16_t unit) { return u_isUWhiteSpace(unit) || unit == 0x200B || unit == 0xFEFF; }

}  // namespace

// ---- NSString ----

CFTypeID NSString::typeID() const { return kStringTypeID; }

bool NSString::isEqual(const NSObject* other) const
{
    if (other == this)
        return true;
    auto* string = dynamic_cast<const NSString*>(other);
    return string && string->text_ == text_;
}

CFHashCode NSString::hash() const
{
    UInt64 h = 14695981039346656037ULL;
    for (char16_t unit : text_) {
        h ^= unit;
        h *= 1099511628211ULL;
    }
    return static_cast<CFHashCode>(h);
}

NSString* NSString::copyDescription() const { return makeString(text_); }

std::string NSString::utf8() const { return platform::text::encodeUTF8KeepingBytes(text_); }

NSString* NSString::stringWithUTF8String(const char* text)
{
    if (!text)
        return nullptr;
    auto decoded = platform::text::decode(text, kCFStringEncodingUTF8);
    if (!decoded)
        return nullptr;
    return const_cast<NSString*>(static_cast<CFStringRef>(CFAutorelease(makeString(std::move(*decoded)))));
}

NSString* NSString::stringWithCharacters(std::u16string text)
{
    return const_cast<NSString*>(static_cast<CFStringRef>(CFAutorelease(makeString(std::move(text)))));
}

CFTypeID CFStringGetTypeID() { return kStringTypeID; }

CFStringRef __CFStringMakeConstantString(const char* utf8)
{
    // Keyed by content (views into the constants' own texts), so that no lookup of plain text
    // allocates and no copy of the source is kept.
    static std::mutex mutex;
    static auto* constants = new ConstantTable();   // never freed
    if (!utf8)
        return nullptr;
    const std::string_view text(utf8);
    std::lock_guard lock(mutex);
    if (platform::text::isASCII(text))
        return internedConstant(*constants, PlainSource{text}, [&] { return std::u16string(text.begin(), text.end()); });
    std::u16string units = lossyUTF8(text);
    return internedConstant(*constants, std::u16string_view(units), [&] { return std::move(units); });
}

// ---- creation ----

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding)
{
    if (!text)
        return nullptr;
    auto decoded = platform::text::decode(std::string_view(text), encoding);
    return decoded ? makeString(std::move(*decoded)) : nullptr;
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex count, CFStringEncoding encoding,
                                    Boolean isExternalRepresentation)
{
    if (count < 0 || (!bytes && count > 0))
        return nullptr;
    std::string_view view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    if (encoding == kCFStringEncodingUTF16) {
        // A byte order mark decides; without one, host order (big-endian for an external representation).
        if (view.size() >= 2 && static_cast<unsigned char>(view[0]) == 0xFF &&
            static_cast<unsigned char>(view[1]) == 0xFE) {
            view.remove_prefix(2);
            encoding = kCFStringEncodingUTF16LE;
        } else if (view.size() >= 2 && static_cast<unsigned char>(view[0]) == 0xFE &&
                   static_cast<unsigned char>(view[1]) == 0xFF) {
            view.remove_prefix(2);
            encoding = kCFStringEncodingUTF16BE;
        } else if (isExternalRepresentation) {
            encoding = kCFStringEncodingUTF16BE;
        }
    } else if (encoding == kCFStringEncodingUTF8 && isExternalRepresentation && view.size() >= 3 &&
               view.substr(0, 3) == "\xEF\xBB\xBF") {
        view.remove_prefix(3);
    }
    auto decoded = platform::text::decode(view, encoding);
    return decoded ? makeString(std::move(*decoded)) : nullptr;
}

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef, ConstStr255Param text, CFStringEncoding encoding)
{
    if (!text)
        return nullptr;
    auto decoded = platform::text::decode(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]), encoding);
    return decoded ? makeString(std::move(*decoded)) : nullptr;
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* characters, CFIndex count)
{
    if (count < 0 || (!characters && count > 0))
        return nullptr;
    return makeString(count ? std::u16string(characters, static_cast<size_t>(count)) : std::u16string());
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef text)
{
    if (!text)
        return nullptr;
    if (!dynamic_cast<const NSMutableString*>(text)) {
        CFRetain(text);   // immutable: the same object serves
        return text;
    }
    return makeString(text->characters());
}

CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef text, CFRange range)
{
    if (!text || !validRange(text->length(), range)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/string",
                               "CFStringCreateWithSubstring: range out of bounds");
        return nullptr;
    }
    return makeString(
        text->characters().substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length)));
}

CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex) { return new NSMutableString(); }

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef text)
{
    return new NSMutableString(chars(text));
}

CFStringRef CFStringCreateWithUTF8(std::string_view text) { return makeString(lossyUTF8(text)); }

std::string CFStringToUTF8(CFStringRef text) { return text ? text->utf8() : std::string(); }

// ---- access ----

CFIndex CFStringGetLength(CFStringRef text) { return text ? text->length() : 0; }

UniChar CFStringGetCharacterAtIndex(CFStringRef text, CFIndex index)
{
    if (!text || index < 0 || index >= text->length()) {
        platform::developerLog(platform::LogLevel::Warning, "cf/string",
                               "CFStringGetCharacterAtIndex: index out of bounds");
        return 0;
    }
    return text->characters()[static_cast<size_t>(index)];
}

void CFStringGetCharacters(CFStringRef text, CFRange range, UniChar* buffer)
{
    if (!text || !buffer || !validRange(text->length(), range)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/string", "CFStringGetCharacters: range out of bounds");
        return;
    }
    std::copy_n(text->characters().data() + range.location, range.length, buffer);
}

Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (!buffer || bufferSize <= 0)
        return false;
    buffer[0] = 0;
    if (!text)
        return false;
    auto bytes = platform::text::encode(text->characters(), encoding, 0);
    if (!bytes || static_cast<CFIndex>(bytes->size()) + 1 > bufferSize)
        return false;
    std::memcpy(buffer, bytes->data(), bytes->size());
    buffer[bytes->size()] = 0;
    return true;
}

Boolean CFStringGetPascalString(CFStringRef text, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (!buffer || bufferSize <= 0)
        return false;
    buffer[0] = 0;
    if (!text)
        return false;
    CFIndex capacity = std::min<CFIndex>(bufferSize, 256) - 1;
    auto bytes = platform::text::encode(text->characters(), encoding, 0);
    if (!bytes || static_cast<CFIndex>(bytes->size()) > capacity)
        return false;
    std::memcpy(buffer + 1, bytes->data(), bytes->size());
    buffer[0] = static_cast<unsigned char>(bytes->size());
    return true;
}

CFIndex CFStringGetBytes(CFStringRef text, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen)
{
    if (usedBufLen)
        *usedBufLen = 0;
    if (!text || !validRange(text->length(), range))
        return 0;
    std::u16string_view source(text->characters().data() + range.location, static_cast<size_t>(range.length));
    std::string prefix;
    if (isExternalRepresentation && encoding == kCFStringEncodingUTF16)
        prefix = platform::text::encode(u"\uFEFF", kCFStringEncodingUTF16, 0).value_or(std::string());
    if (buffer && maxBufLen < 0)
        maxBufLen = 0;

    auto whole = platform::text::encode(source, encoding, static_cast<char>(lossByte));
    if (whole && (!buffer || static_cast<CFIndex>(prefix.size() + whole->size()) <= maxBufLen)) {
        if (buffer) {
            std::memcpy(buffer, prefix.data(), prefix.size());
            std::memcpy(buffer + prefix.size(), whole->data(), whole->size());
        }
        if (usedBufLen)
            *usedBufLen = static_cast<CFIndex>(prefix.size() + whole->size());
        return range.length;
    }
    // Character by character, up to the first that has no code or does not fit.
    if (buffer && static_cast<CFIndex>(prefix.size()) > maxBufLen)
        return 0;
    if (buffer)
        std::memcpy(buffer, prefix.data(), prefix.size());
    auto used = static_cast<CFIndex>(prefix.size());
    CFIndex converted = 0;
    size_t i = 0;
    while (i < source.size()) {
        size_t length = (U16_IS_LEAD(source[i]) && i + 1 < source.size() && U16_IS_TRAIL(source[i + 1])) ? 2 : 1;
        auto piece = platform::text::encode(source.substr(i, length), encoding, static_cast<char>(lossByte));
        if (!piece)
            break;
        if (buffer && used + static_cast<CFIndex>(piece->size()) > maxBufLen)
            break;
        if (buffer)
            std::memcpy(buffer + used, piece->data(), piece->size());
        used += static_cast<CFIndex>(piece->size());
        converted += static_cast<CFIndex>(length);
        i += length;
    }
    if (usedBufLen)
        *usedBufLen = used;
    return converted;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
    if (length < 0)
        return kCFNotFound;
    CFIndex factor = 2;
    if (encoding == kCFStringEncodingUTF8)
        factor = 3;
    else if (encoding == kCFStringEncodingUTF16 || encoding == kCFStringEncodingUTF16BE ||
             encoding == kCFStringEncodingUTF16LE)
        factor = 2;
    else if (encoding == kCFStringEncodingMacJapanese || encoding == kCFStringEncodingMacChineseTrad ||
             encoding == kCFStringEncodingMacKorean || encoding == kCFStringEncodingMacChineseSimp)
        factor = 2;
    else
        factor = 1;
    if (length > LONG_MAX / factor)
        return kCFNotFound;
    return length * factor;
}

namespace {

// The leading numeric text in ASCII: spaces skipped, then sign, digits, and for reals "." and exponent.
std::string leadingNumber(CFStringRef text, bool real)
{
    const std::u16string& units = chars(text);
    size_t i = 0;
    while (i < units.size() && isWhitespace(units[i]))
        ++i;
    std::string out;
    if (i < units.size() && (units[i] == u'+' || units[i] == u'-'))
        out.push_back(static_cast<char>(units[i++]));
    size_t digits = 0;
    while (i < units.size() && isASCIIDigit(units[i])) {
        out.push_back(static_cast<char>(units[i++]));
        ++digits;
    }
    if (!real)
        return digits ? out : std::string();
    if (i < units.size() && units[i] == u'.') {
        out.push_back('.');
        ++i;
        while (i < units.size() && isASCIIDigit(units[i])) {
            out.push_back(static_cast<char>(units[i++]));
            ++digits;
        }
    }
    if (!digits)
        return std::string();
    if (i < units.size() && (units[i] == u'e' || units[i] == u'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < units.size() && (units[j] == u'+' || units[j] == u'-'))
            exponent.push_back(static_cast<char>(units[j++]));
        size_t exponentDigits = 0;
        while (j < units.size() && isASCIIDigit(units[j])) {
            exponent.push_back(static_cast<char>(units[j++]));
            ++exponentDigits;
        }
        if (exponentDigits)
            out += exponent;
    }
    return out;
}

locale_t cLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

SInt32 CFStringGetIntValue(CFStringRef text)
{
    std::string number = leadingNumber(text, false);
    if (number.empty())
        return 0;
    errno = 0;
    long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<SInt32>(value);
}

double CFStringGetDoubleValue(CFStringRef text)
{
    std::string number = leadingNumber(text, true);
    if (number.empty())
        return 0.0;
    return strtod_l(number.c_str(), nullptr, cLocale());
}

// ---- comparison and search ----

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options)
{
    return compareTexts(chars(a), chars(b), options);
}

CFStringCompareKey CFStringCompareKeyOf(CFStringRef text, CFOptionFlags options)
{
    return CFStringCompareKeyOf(std::u16string_view(chars(text)), options);
}

CFStringCompareKey CFStringCompareKeyOf(std::u16string_view characters, CFOptionFlags options)
{
    return {options & kFolding ? foldForOptions(characters, options) : std::u16string(characters),
            options & kCFCompareLocalized ? std::u16string(characters) : std::u16string(), options};
}

CFComparisonResult CFStringCompareKeys(const CFStringCompareKey& a, const CFStringCompareKey& b)
{
    if (const int order = collatedOrder(a.text, b.text, a.options))
        return toResult(order);
    return toResult(compareUnits(a.folded, b.folded, a.options & kCFCompareNumerically));
}

CFComparisonResult CFStringCompareWithOptions(CFStringRef a, CFStringRef b, CFRange rangeOfA, CFOptionFlags options)
{
    const std::u16string& text = chars(a);
    if (!validRange(static_cast<CFIndex>(text.size()), rangeOfA)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/string",
                               "CFStringCompareWithOptions: range out of bounds");
        return compareTexts(text, chars(b), options);
    }
    std::u16string_view part(text.data() + rangeOfA.location, static_cast<size_t>(rangeOfA.length));
    return compareTexts(part, chars(b), options);
}

CFRange CFStringFind(CFStringRef text, CFStringRef sought, CFOptionFlags options)
{
    CFRange result = CFRangeMake(kCFNotFound, 0);
    if (!findInText(chars(text), chars(sought), CFRangeMake(0, CFStringGetLength(text)), options, &result))
        return CFRangeMake(kCFNotFound, 0);
    return result;
}

Boolean CFStringFindWithOptions(CFStringRef text, CFStringRef sought, CFRange range, CFOptionFlags options,
                                CFRange* result)
{
    if (!validRange(CFStringGetLength(text), range)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/string",
                               "CFStringFindWithOptions: range out of bounds");
        return false;
    }
    return findInText(chars(text), chars(sought), range, options, result);
}

Boolean CFStringHasPrefix(CFStringRef text, CFStringRef prefix)
{
    const std::u16string& t = chars(text);
    const std::u16string& p = chars(prefix);
    return !p.empty() && t.size() >= p.size() && t.compare(0, p.size(), p) == 0;
}

Boolean CFStringHasSuffix(CFStringRef text, CFStringRef suffix)
{
    const std::u16string& t = chars(text);
    const std::u16string& s = chars(suffix);
    return !s.empty() && t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
}

// ---- editing ----

void CFStringAppend(CFMutableStringRef text, CFStringRef appended)
{
    if (!text || !appended)
        return;
    if (appended == text) {
        std::u16string copy = appended->characters();
        text->mutableCharacters() += copy;
        return;
    }
    text->mutableCharacters() += appended->characters();
}

void CFStringAppendCString(CFMutableStringRef text, const char* appended, CFStringEncoding encoding)
{
    if (!text || !appended)
        return;
    if (auto decoded = platform::text::decode(appended, encoding))
        text->mutableCharacters() += *decoded;
}

void CFStringAppendPascalString(CFMutableStringRef text, ConstStr255Param appended, CFStringEncoding encoding)
{
    if (!text || !appended)
        return;
    if (auto decoded =
            platform::text::decode(std::string_view(reinterpret_cast<const char*>(appended + 1), appended[0]), encoding))
        text->mutableCharacters() += *decoded;
}

void CFStringAppendCharacters(CFMutableStringRef text, const UniChar* characters, CFIndex count)
{
    if (!text || !characters || count <= 0)
        return;
    text->mutableCharacters().append(characters, static_cast<size_t>(count));
}

void CFStringInsert(CFMutableStringRef text, CFIndex index, CFStringRef inserted)
{
    if (!text || !inserted || index < 0 || index > text->length()) {
        platform::developerLog(platform::LogLevel::Warning, "cf/string", "CFStringInsert: index out of bounds");
        return;
    }
    std::u16string copy = inserted->characters();
    text->mutableCharacters().insert(static_cast<size_t>(index), copy);
}

void CFStringDelete(CFMutableStringRef text, CFRange range)
{
    if (!text || !validRange(text->length(), range)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/string", "CFStringDelete: range out of bounds");
        return;
    }
    text->mutableCharacters().erase(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
}

void CFStringReplace(CFMutableStringRef text, CFRange range, CFStringRef replacement)
{
    if (!text || !validRange(text->length(), range)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/string", "CFStringReplace: range out of bounds");
        return;
    }
    std::u16string copy = chars(replacement);
    text->mutableCharacters().replace(static_cast<size_t>(range.location), static_cast<size_t>(range.length), copy);
}

void CFStringReplaceAll(CFMutableStringRef text, CFStringRef replacement)
{
    if (!text)
        return;
    std::u16string copy = chars(replacement);
    text->mutableCharacters() = copy;
}

CFIndex CFStringFindAndReplace(CFMutableStringRef text, CFStringRef sought, CFStringRef replacement, CFRange range,
                               CFOptionFlags options)
{
    if (!text || !sought || !validRange(text->length(), range))
        return 0;
    std::u16string source = text->characters();
    std::u16string with = chars(replacement);
    std::vector<CFRange> matches;
    CFIndex end = range.location + range.length;
    if (options & kCFCompareBackwards) {
        CFRange window = range;
        CFRange found;
        while (window.length > 0 && findInText(source, chars(sought), window, options, &found)) {
            matches.push_back(found);
            if (options & kCFCompareAnchored)
                break;
            window.length = found.location - window.location;
        }
        std::reverse(matches.begin(), matches.end());
    } else if (options & kFolding) {
        // One folding of the range serves every match.
        std::u16string folded = foldForOptions(chars(sought), options);
        if (!folded.empty() && range.length > 0) {
            FoldedRange foldedRange = foldRange(source, range.location, end, options);
            for (CFIndex position = range.location; position < end;) {
                CFIndex matchEnd = matchAt(source, foldedRange, position, end, folded, options);
                if (matchEnd > position) {
                    matches.push_back(CFRangeMake(position, matchEnd - position));
                    position = matchEnd;
                } else if (options & kCFCompareAnchored) {
                    break;
                } else {
                    ++position;
                }
                if ((options & kCFCompareAnchored) && !matches.empty())
                    break;
            }
        }
    } else {
        CFIndex position = range.location;
        CFRange found;
        while (position < end &&
               findInText(source, chars(sought), CFRangeMake(position, end - position), options, &found)) {
            matches.push_back(found);
            if ((options & kCFCompareAnchored) || found.length == 0)
                break;
            position = found.location + found.length;
        }
    }
    if (matches.empty())
        return 0;
    // One pass, so that replacing every match stays linear.
    std::u16string result;
    result.reserve(source.size() + matches.size() * with.size());
    size_t copied = 0;
    for (const CFRange& match : matches) {
        result.append(source, copied, static_cast<size_t>(match.location) - copied);
        result += with;
        copied = static_cast<size_t>(match.location + match.length);
    }
    result.append(source, copied, std::u16string::npos);
    text->mutableCharacters() = std::move(result);
    return static_cast<CFIndex>(matches.size());
}

namespace {

void mapCase(CFMutableStringRef text, bool upper)
{
    if (!text || text->characters().empty())
        return;
    const std::u16string source = text->characters();
    auto* chars16 = reinterpret_cast<const UChar*>(source.data());
    auto length = static_cast<int32_t>(source.size());
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = upper ? u_strToUpper(nullptr, 0, chars16, length, "", &status)
                           : u_strToLower(nullptr, 0, chars16, length, "", &status);
    std::u16string out(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    if (upper)
        u_strToUpper(reinterpret_cast<UChar*>(out.data()), needed, chars16, length, "", &status);
    else
        u_strToLower(reinterpret_cast<UChar*>(out.data()), needed, chars16, length, "", &status);
    if (U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        text->mutableCharacters() = std::move(out);
}

}  // namespace

void CFStringUppercase(CFMutableStringRef text, const void*) { mapCase(text, true); }

void CFStringLowercase(CFMutableStringRef text, const void*) { mapCase(text, false); }

void CFStringTrimWhitespace(CFMutableStringRef text)
{
    if (!text)
        return;
    std::u16string& units = text->mutableCharacters();
    size_t start = 0, end = units.size();
    while (start < end && isWhitespace(units[start]))
        ++start;
    while (end > start && isWhitespace(units[end - 1]))
        --end;
    units = units.substr(start, end - start);
}

// ---- splitting and joining ----

const NSArray* CFStringCreateArrayBySeparatingStrings(CFAllocatorRef, CFStringRef text, CFStringRef separator)
{
    if (!text || !separator)
        return nullptr;
    const std::u16string& source = text->characters();
    const std::u16string& by = separator->characters();
    std::vector<const void*> parts;
    if (by.empty()) {
        parts.push_back(makeString(source));
    } else {
        size_t start = 0;
        while (true) {
            size_t at = source.find(by, start);
            if (at == std::u16string::npos) {
                parts.push_back(makeString(source.substr(start)));
                break;
            }
            parts.push_back(makeString(source.substr(start, at - start)));
            start = at + by.size();
        }
    }
    auto* array = new NSArray(parts, &kCFTypeArrayCallBacks);
    for (const void* part : parts)
        CFRelease(part);   // the array holds them now
    return array;
}

CFStringRef CFStringCreateByCombiningStrings(CFAllocatorRef, const NSArray* strings, CFStringRef separator)
{
    std::u16string out;
    if (strings) {
        bool first = true;
        for (const void* value : strings->values()) {
            if (!first)
                out += chars(separator);
            first = false;
            auto* object = static_cast<const NSObject*>(value);
            if (auto* string = dynamic_cast<const NSString*>(object)) {
                out += string->characters();
            } else if (object) {
                NSString* description = object->copyDescription();
                out += chars(description);
                CFRelease(description);
            }
        }
    }
    return makeString(std::move(out));
}

std::u16string CFStringFoldCase(std::u16string_view text) { return caseFold(text); }
