#include "platform/toolbox/text_utils.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>

namespace platform::text {
namespace {

using ByteTable = std::array<UInt8, 256>;
using CodePoints = std::array<UChar32, 256>;

// The Unicode character of every Mac Roman byte (all of them lie in the basic plane).
CodePoints macRomanCodePoints()
{
    CodePoints points{};
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("macintosh", &status);
    for (int byte = 0; byte < 256; ++byte) {
        points[byte] = byte;
        if (U_FAILURE(status))
            continue;
        const char in = static_cast<char>(byte);
        UChar out[2];
        UErrorCode convertStatus = U_ZERO_ERROR;
        if (ucnv_toUChars(converter, out, 2, &in, 1, &convertStatus) == 1 && U_SUCCESS(convertStatus))
            points[byte] = out[0];
    }
    ucnv_close(converter);
    return points;
}

UInt8 byteOf(const CodePoints& points, UChar32 character, UInt8 fallback)
{
    const auto found = std::find(points.begin(), points.end(), character);
    return found == points.end() ? fallback : static_cast<UInt8>(found - points.begin());
}

// A letter without its marks: the first character of its canonical decomposition. Other characters
// stay whole (not-equal must not become equals).
UChar32 baseCharacter(UChar32 character)
{
    if (!u_isalpha(character))
        return character;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    UChar decomposition[8];
    if (U_FAILURE(status) || unorm2_getDecomposition(nfd, character, decomposition, 8, &status) <= 0
        || U_FAILURE(status))
        return character;
    UChar32 base;
    U16_GET_UNSAFE(decomposition, 0, base);
    return base;
}

struct CaseTables {
    ByteTable upper{};
    ByteTable upperStripped{};

    CaseTables()
    {
        const CodePoints points = macRomanCodePoints();
        for (int byte = 0; byte < 256; ++byte) {
            const UChar32 upperCharacter = u_toupper(points[byte]);
            upper[byte] = byteOf(points, upperCharacter, static_cast<UInt8>(byte));
            upperStripped[byte] = byteOf(points, baseCharacter(upperCharacter), upper[byte]);
        }
    }
};

const CaseTables& tables()
{
    static const CaseTables built;
    return built;
}

void mapBytes(const ByteTable& table, std::span<const UInt8> source, UInt8* destination)
{
    std::transform(source.begin(), source.end(), destination, [&table](UInt8 c) { return table[c]; });
}

}  // namespace

void macRomanUppercase(std::span<const UInt8> source, UInt8* destination)
{
    mapBytes(tables().upper, source, destination);
}

void macRomanUppercaseStripMarks(std::span<const UInt8> source, UInt8* destination)
{
    mapBytes(tables().upperStripped, source, destination);
}

bool macRomanEqualIgnoringCaseAndMarks(std::span<const UInt8> a, std::span<const UInt8> b)
{
    const ByteTable& key = tables().upperStripped;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&key](UInt8 x, UInt8 y) { return key[x] == key[y]; });
}

}  // namespace platform::text
