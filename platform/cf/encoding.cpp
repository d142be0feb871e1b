// Text encodings: the platform's encoding numbers, converted strictly.
//
// - UTF-8 and the UTF-16 forms are converted here directly (UTF-16 keeps unpaired surrogates, as
//   the platform's strings do; UTF-8 refuses overlong forms, surrogates and truncated sequences).
// - Single-byte encodings use a 256-entry table read once from ICU (bytes without a mapping stay
//   invalid), with the platform's own tables where ICU has none or differs (NextStep Latin,
//   Windows Latin 1, the Icelandic letters of Mac Icelandic).
// - Multi-byte encodings (the Far East Mac encodings) go through ICU converters with the STOP
//   callbacks, so invalid input yields nothing and unmappable characters fail or become lossByte.
#include "platform/cf/encoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Mac encodings for which ICU 72 has an exact Apple table.
struct ExactTable {
    CFStringEncoding encoding;
    const char* icuName;
};
constexpr ExactTable kExactTables[] = {
    {kCFStringEncodingMacRoman, "macintosh"},
    {kCFStringEncodingMacGreek, "x-mac-greek"},
    {kCFStringEncodingMacCyrillic, "x-mac-cyrillic"},
    {kCFStringEncodingMacCentralEurRoman, "x-mac-centraleurroman"},
    {kCFStringEncodingMacTurkish, "x-mac-turkish"},
    {kCFStringEncodingISOLatin1, "ISO-8859-1"},
    {kCFStringEncodingASCII, "US-ASCII"},
};

// Mac encodings for which ICU 72 has no Apple table: the nearest ICU table stands in.
struct NearestTable {
    CFStringEncoding encoding;
    const char* icuName;
    bool singleByte;
    const char* reason;
};
constexpr NearestTable kNearestTables[] = {
    {kCFStringEncodingMacJapanese, "ibm-943_P15A-2003", false,
     "Shift_JIS family (Windows-31J): Mac Japanese is Shift_JIS plus Apple symbols and vertical forms"},
    {kCFStringEncodingMacChineseTrad, "windows-950-2000", false,
     "Big5 (Windows 950): Mac Traditional Chinese is Big5 plus a few Apple symbols"},
    {kCFStringEncodingMacKorean, "windows-949-2000", false,
     "Unified Hangul (superset of EUC-KR / KS X 1001, the base of Mac Korean)"},
    {kCFStringEncodingMacChineseSimp, "windows-936-2000", false,
     "GBK (superset of GB 2312 in EUC-CN form, the base of Mac Simplified Chinese)"},
    {kCFStringEncodingMacArabic, "ISO-8859-6", true,
     "ISO 8859-6 has the Arabic letters at the same bytes (0xC1-0xF2); Mac Arabic's other high bytes fail"},
    {kCFStringEncodingMacHebrew, "ISO-8859-8", true,
     "ISO 8859-8 has the Hebrew letters at the same bytes (0xE0-0xFA); Mac Hebrew's other high bytes fail"},
    {kCFStringEncodingMacThai, "windows-874-2000", true,
     "TIS-620 (Windows 874) has the Thai letters at the same bytes as Mac Thai (0xA1-0xFB)"},
    {kCFStringEncodingMacIcelandic, "macintosh", true,
     "Mac Roman with the six Icelandic letters of Apple's table put in (0xA0, 0xDC-0xE0)"},
};

// The platform's NextStep Latin table, high half (0xFE and 0xFF are unassigned).
constexpr char16_t kNextStepHigh[128] = {
    0x00A0, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD,
    0x00DE, 0x00B5, 0x00D7, 0x00F7, 0x00A9, 0x00A1, 0x00A2, 0x00A3, 0x2044, 0x00A5, 0x0192, 0x00A7, 0x00A4, 0x2019,
    0x201C, 0x00AB, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x00AE, 0x2013, 0x2020, 0x2021, 0x00B7, 0x00A6, 0x00B6, 0x2022,
    0x201A, 0x201E, 0x201D, 0x00BB, 0x2026, 0x2030, 0x00AC, 0x00BF, 0x00B9, 0x02CB, 0x00B4, 0x02C6, 0x02DC, 0x00AF,
    0x02D8, 0x02D9, 0x00A8, 0x00B2, 0x02DA, 0x00B8, 0x00B3, 0x02DD, 0x02DB, 0x02C7, 0x2014, 0x00B1, 0x00BC, 0x00BD,
    0x00BE, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00C6,
    0x00ED, 0x00AA, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x0141, 0x00D8, 0x0152, 0x00BA, 0x00F2, 0x00F3, 0x00F4, 0x00F5,
    0x00F6, 0x00E6, 0x00F9, 0x00FA, 0x00FB, 0x0131, 0x00FC, 0x00FD, 0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x00FF,
    0xFFFF, 0xFFFF,
};

// The platform's Windows Latin 1 (code page 1252), 0x80-0x9F; the five unassigned bytes are invalid
// (ICU maps them to C1 controls, the platform refuses them).
constexpr char16_t kWindowsLatin1C1[32] = {
    0x20AC, 0xFFFF, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFF, 0x017D, 0xFFFF, 0xFFFF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFF, 0x017E, 0x0178,
};

constexpr char16_t kUnmapped = 0xFFFF;

struct SingleByteTable {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, unsigned char> fromUnicode;
};

std::unique_ptr<SingleByteTable> tableFromICU(const char* icuName)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(icuName, &status);
    if (U_FAILURE(status) || !converter)
        return nullptr;
    auto table = std::make_unique<SingleByteTable>();
    for (int byte = 0; byte < 256; ++byte) {
        status = U_ZERO_ERROR;
        ucnv_reset(converter);
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        char in = static_cast<char>(byte);
        UChar out[4];
        int32_t n = ucnv_toUChars(converter, out, 4, &in, 1, &status);
        table->toUnicode[byte] = (U_SUCCESS(status) && n == 1) ? out[0] : kUnmapped;
    }
    ucnv_close(converter);
    return table;
}

void buildReverse(SingleByteTable& table)
{
    for (int byte = 255; byte >= 0; --byte)   // the lowest byte wins where two map to one character
        if (table.toUnicode[byte] != kUnmapped)
            table.fromUnicode[table.toUnicode[byte]] = static_cast<unsigned char>(byte);
}

std::unique_ptr<SingleByteTable> makeSingleByteTable(CFStringEncoding encoding)
{
    std::unique_ptr<SingleByteTable> table;
    switch (encoding) {
    case kCFStringEncodingNextStepLatin:
        table = std::make_unique<SingleByteTable>();
        for (int byte = 0; byte < 128; ++byte)
            table->toUnicode[byte] = static_cast<char16_t>(byte);
        for (int byte = 128; byte < 256; ++byte)
            table->toUnicode[byte] = kNextStepHigh[byte - 128];
        break;
    case kCFStringEncodingWindowsLatin1:
        table = std::make_unique<SingleByteTable>();
        for (int byte = 0; byte < 256; ++byte)
            table->toUnicode[byte] = static_cast<char16_t>(byte);
        for (int byte = 0x80; byte < 0xA0; ++byte)
            table->toUnicode[byte] = kWindowsLatin1C1[byte - 0x80];
        break;
    default:
        for (const ExactTable& exact : kExactTables)
            if (exact.encoding == encoding)
                table = tableFromICU(exact.icuName);
        for (const NearestTable& nearest : kNearestTables)
            if (nearest.encoding == encoding && nearest.singleByte)
                table = tableFromICU(nearest.icuName);
        if (!table)
            return nullptr;
        if (encoding == kCFStringEncodingMacIcelandic) {
            table->toUnicode[0xA0] = 0x00DD;   // Y acute
            table->toUnicode[0xDC] = 0x00D0;   // Eth
            table->toUnicode[0xDD] = 0x00F0;   // eth
            table->toUnicode[0xDE] = 0x00DE;   // Thorn
            table->toUnicode[0xDF] = 0x00FE;   // thorn
            table->toUnicode[0xE0] = 0x00FD;   // y acute
        }
        // Bytes 0..127 are ASCII in every one of these encodings.
        for (int byte = 0; byte < 128; ++byte)
            if (encoding != kCFStringEncodingASCII || table->toUnicode[byte] != kUnmapped)
                table->toUnicode[byte] = static_cast<char16_t>(byte);
        break;
    }
    buildReverse(*table);
    return table;
}

bool isSingleByte(CFStringEncoding encoding)
{
    if (encoding == kCFStringEncodingNextStepLatin || encoding == kCFStringEncodingWindowsLatin1)
        return true;
    for (const ExactTable& exact : kExactTables)
        if (exact.encoding == encoding)
            return true;
    for (const NearestTable& nearest : kNearestTables)
        if (nearest.encoding == encoding)
            return nearest.singleByte;
    return false;
}

const char* multiByteName(CFStringEncoding encoding)
{
    for (const NearestTable& nearest : kNearestTables)
        if (nearest.encoding == encoding && !nearest.singleByte)
            return nearest.icuName;
    return nullptr;
}

const SingleByteTable* singleByteTable(CFStringEncoding encoding)
{
    static std::mutex mutex;
    static std::unordered_map<CFStringEncoding, std::unique_ptr<SingleByteTable>> tables;
    std::lock_guard lock(mutex);
    auto found = tables.find(encoding);
    if (found != tables.end())
        return found->second.get();
    auto table = makeSingleByteTable(encoding);
    const SingleByteTable* result = table.get();
    tables.emplace(encoding, std::move(table));
    return result;
}

// A converter per thread and name, reset before each use.
struct ConverterCache {
    std::unordered_map<std::string, UConverter*> converters;
    ~ConverterCache()
    {
        for (auto& entry : converters)
            ucnv_close(entry.second);
    }
};

UConverter* converterFor(const char* name)
{
    thread_local ConverterCache cache;
    auto found = cache.converters.find(name);
    if (found != cache.converters.end()) {
        ucnv_reset(found->second);
        return found->second;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (U_FAILURE(status) || !converter)
        return nullptr;
    ucnv_setFallback(converter, false);
    cache.converters.emplace(name, converter);
    return converter;
}

// The reset converter of a multi-byte encoding, or null when the encoding has none.
UConverter* multiByteConverter(CFStringEncoding encoding)
{
    const char* name = multiByteName(encoding);
    return name ? converterFor(name) : nullptr;
}

bool isUTF16(CFStringEncoding encoding)
{
    return encoding == kCFStringEncodingUTF16 || encoding == kCFStringEncodingUTF16BE ||
           encoding == kCFStringEncodingUTF16LE;
}

bool bigEndian(CFStringEncoding encoding)
{
    if (encoding == kCFStringEncodingUTF16BE)
        return true;
    if (encoding == kCFStringEncodingUTF16LE)
        return false;
    return std::endian::native == std::endian::big;
}

// Each code point of valid UTF-8 (no overlong forms, surrogates or points past U+10FFFF) to visit;
// false at the first invalid sequence.
template <typename Visit>
bool forEachUTF8CodePoint(std::string_view bytes, Visit visit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            visit(c);
            ++i;
            continue;
        }
        UChar32 cp;
        size_t len;
        UChar32 min;
        if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F; len = 2; min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F; len = 3; min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07; len = 4; min = 0x10000;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        visit(cp);
        i += len;
    }
    return true;
}

std::optional<std::u16string> decodeUTF8(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    const bool valid = forEachUTF8CodePoint(bytes, [&out](UChar32 cp) {
        if (cp >= 0x10000) {
            out.push_back(U16_LEAD(cp));
            out.push_back(U16_TRAIL(cp));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    });
    if (!valid)
        return std::nullopt;
    return out;
}

std::optional<std::string> encodeUTF8(std::u16string_view text, char lossByte)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        UChar32 cp = text[i];
        if (U16_IS_LEAD(cp) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
            cp = U16_GET_SUPPLEMENTARY(cp, text[i + 1]);
            ++i;
        } else if (U16_IS_SURROGATE(cp)) {
            if (!lossByte)
                return std::nullopt;
            out.push_back(lossByte);
            continue;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::optional<std::string> encodeDirect(std::u16string_view text, CFStringEncoding encoding, char lossByte)
{
    if (encoding == kCFStringEncodingUTF8)
        return encodeUTF8(text, lossByte);
    if (isUTF16(encoding)) {
        std::string out;
        out.resize(text.size() * 2);
        bool big = bigEndian(encoding);
        for (size_t i = 0; i < text.size(); ++i) {
            auto unit = static_cast<unsigned>(text[i]);
            out[2 * i + (big ? 0 : 1)] = static_cast<char>(unit >> 8);
            out[2 * i + (big ? 1 : 0)] = static_cast<char>(unit & 0xFF);
        }
        return out;
    }
    if (isSingleByte(encoding)) {
        if (platform::text::isASCII(text))
            return std::string(text.begin(), text.end());
        const SingleByteTable* table = singleByteTable(encoding);
        if (!table)
            return std::nullopt;
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            char16_t unit = text[i];
            if (unit < 0x80 && table->toUnicode[unit] == unit) {
                out.push_back(static_cast<char>(unit));
                continue;
            }
            auto found = table->fromUnicode.find(unit);
            if (found != table->fromUnicode.end() && unit != kUnmapped) {
                out.push_back(static_cast<char>(found->second));
                continue;
            }
            if (!lossByte)
                return std::nullopt;
            out.push_back(lossByte);
            if (U16_IS_LEAD(unit) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]))
                ++i;   // one loss byte per character
        }
        return out;
    }
    UConverter* converter = multiByteConverter(encoding);
    if (!converter)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    if (lossByte) {
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
        ucnv_setSubstChars(converter, &lossByte, 1, &status);
    } else {
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    if (U_FAILURE(status))
        return std::nullopt;
    std::string out;
    out.resize(text.size() * 4 + 16);
    int32_t n = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    out.resize(static_cast<size_t>(n));
    return out;
}

bool isNFC(std::u16string_view text, std::u16string* composed)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status))
        return true;
    auto* chars = reinterpret_cast<const UChar*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    if (unorm2_isNormalized(nfc, chars, length, &status) || U_FAILURE(status))
        return true;
    status = U_ZERO_ERROR;
    int32_t needed = unorm2_normalize(nfc, chars, length, nullptr, 0, &status);
    composed->resize(static_cast<size_t>(needed));
    status = U_ZERO_ERROR;
    unorm2_normalize(nfc, chars, length, reinterpret_cast<UChar*>(composed->data()), needed, &status);
    if (U_FAILURE(status))
        return true;
    return false;
}

}  // namespace

CFStringEncoding CFStringGetSystemEncoding() { return kCFStringEncodingMacRoman; }

Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding)
{
    if (encoding == kCFStringEncodingUTF8 || isUTF16(encoding))
        return true;
    if (isSingleByte(encoding))
        return singleByteTable(encoding) != nullptr;
    return multiByteConverter(encoding) != nullptr;
}

namespace platform::text {

bool isValidUTF8(std::string_view bytes)
{
    return forEachUTF8CodePoint(bytes, [](UChar32) {});
}

std::optional<std::u16string> decode(std::string_view bytes, CFStringEncoding encoding)
{
    if (encoding == kCFStringEncodingUTF8)
        return decodeUTF8(bytes);
    if (isUTF16(encoding)) {
        if (bytes.size() % 2)
            return std::nullopt;
        bool big = bigEndian(encoding);
        std::u16string out(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < out.size(); ++i) {
            auto b0 = static_cast<unsigned char>(bytes[2 * i]);
            auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
            out[i] = static_cast<char16_t>(big ? (b0 << 8 | b1) : (b1 << 8 | b0));
        }
        return out;
    }
    if (isSingleByte(encoding)) {
        if (isASCII(bytes))
            return std::u16string(bytes.begin(), bytes.end());
        const SingleByteTable* table = singleByteTable(encoding);
        if (!table)
            return std::nullopt;
        std::u16string out(bytes.size(), u'\0');
        for (size_t i = 0; i < bytes.size(); ++i) {
            char16_t unit = table->toUnicode[static_cast<unsigned char>(bytes[i])];
            if (unit == kUnmapped)
                return std::nullopt;
            out[i] = unit;
        }
        return out;
    }
    UConverter* converter = multiByteConverter(encoding);
    if (!converter)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::u16string out(bytes.size() * 2 + 2, u'\0');
    int32_t n = ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                              bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> encode(std::u16string_view text, CFStringEncoding encoding, char lossByte)
{
    bool unicode = encoding == kCFStringEncodingUTF8 || isUTF16(encoding);
    if (unicode)
        return encodeDirect(text, encoding, lossByte);
    // Decomposed accents (as file names from some systems carry them) are composed first, as the
    // platform's Latin converters do, so that "e" + U+0301 finds the byte of "é".
    std::u16string composed;
    if (lossByte) {
        if (!isNFC(text, &composed))
            return encodeDirect(composed, encoding, lossByte);
        return encodeDirect(text, encoding, lossByte);
    }
    auto direct = encodeDirect(text, encoding, 0);
    if (direct || isNFC(text, &composed))
        return direct;
    return encodeDirect(composed, encoding, 0);
}

namespace {

constexpr char16_t kByteEscape = 0xDC00;   // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

}  // namespace

std::u16string decodeUTF8KeepingBytes(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        int32_t next = i;
        UChar32 c;
        U8_NEXT(data, next, length, c);
        if (c < 0) {
            for (; i < next; ++i)
                out.push_back(static_cast<char16_t>(kByteEscape | data[i]));
            continue;
        }
        char16_t units[2];
        int32_t written = 0;
        U16_APPEND_UNSAFE(units, written, c);
        out.append(units, static_cast<std::size_t>(written));
        i = next;
    }
    return out;
}

std::string encodeUTF8KeepingBytes(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        UChar32 c = text[i];
        if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, text[i + 1]);
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out.push_back(static_cast<char>(c & 0xFF));
            continue;
        } else if (U16_IS_SURROGATE(c)) {
            c = 0xFFFD;
        }
        uint8_t units[4];
        int32_t written = 0;
        U8_APPEND_UNSAFE(units, written, c);
        out.append(reinterpret_cast<const char*>(units), static_cast<std::size_t>(written));
    }
    return out;
}

}  // namespace platform::text
