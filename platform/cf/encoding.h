// Text encodings of the interface languages: the platform's encoding numbers, converted with ICU.
// Mac Roman is the system encoding of byte strings. Where Linux has no exact Mac table, the
// nearest ICU table stands in (listed with kNearestTables in encoding.cpp).
#pragma once

#include "platform/cf/types.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

using CFStringEncoding = UInt32;

enum : CFStringEncoding {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingMacJapanese = 1,
    kCFStringEncodingMacChineseTrad = 2,
    kCFStringEncodingMacKorean = 3,
    kCFStringEncodingMacArabic = 4,
    kCFStringEncodingMacHebrew = 5,
    kCFStringEncodingMacGreek = 6,
    kCFStringEncodingMacCyrillic = 7,
    kCFStringEncodingMacThai = 21,
    kCFStringEncodingMacChineseSimp = 25,
    kCFStringEncodingMacCentralEurRoman = 29,
    kCFStringEncodingMacTurkish = 35,
    kCFStringEncodingMacIcelandic = 37,
    kCFStringEncodingUnicode = 0x0100,
    kCFStringEncodingUTF16 = 0x0100,
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingWindowsLatin1 = 0x0500,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingNextStepLatin = 0x0B01,
    kCFStringEncodingUTF8 = 0x08000100,
    kCFStringEncodingUTF16BE = 0x10000100,
    kCFStringEncodingUTF16LE = 0x14000100,
    kCFStringEncodingNonLossyASCII = 0x0BFF,
    kCFStringEncodingInvalidId = 0xffffffffU,
};

CFStringEncoding CFStringGetSystemEncoding();             // Mac Roman
Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding);

namespace platform::text {

// Bytes in the encoding to UTF-16; nothing when a byte sequence is invalid or the encoding unknown.
// kCFStringEncodingUTF16 is host order here, without a byte order mark (CFStringCreateWithBytes
// honours a mark); the UTF-16 forms keep unpaired surrogates, as strings may hold them.
std::optional<std::u16string> decode(std::string_view bytes, CFStringEncoding encoding);
// Whether decode takes the bytes as UTF-8, without decoding them.
bool isValidUTF8(std::string_view bytes);
// UTF-16 to bytes; nothing when a character has no code in the encoding (lossByte 0), otherwise
// such characters become lossByte (one per character). For the 8-bit and Far East encodings,
// decomposed accents are composed first (NFC), so that "e" + U+0301 finds the code of "é".
std::optional<std::string> encode(std::u16string_view text, CFStringEncoding encoding, char lossByte = 0);

// UTF-8 to UTF-16 and back without loss, for byte strings that need not be text (file names on
// Linux are bytes): each byte that is not part of valid UTF-8 becomes U+DC80..U+DCFF and is
// written back as that byte; other unpaired surrogates are written as U+FFFD. Shown to the user,
// such a byte reads as a replacement character.
std::u16string decodeUTF8KeepingBytes(std::string_view bytes);
std::string encodeUTF8KeepingBytes(std::u16string_view text);

// Whether every unit is below 0x80: plain text, which every single-byte table maps to itself and
// which no case folding or normalisation changes but A-Z to a-z, so that it needs no ICU.
template <typename Unit>
bool isASCII(std::basic_string_view<Unit> text)
{
    return std::all_of(text.begin(), text.end(), [](Unit unit) { return static_cast<unsigned>(unit) < 0x80; });
}

}  // namespace platform::text
