// Strings and text encodings: creation and conversion round trips, strict failures, comparison
// options, search, formatting and numeric values.
#include "platform/cf/cf.h"
#include "platform/cf/compare_keys.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

using Str = CFRef<CFStringRef>;

Str utf8(const char* text) { return Str::adopt(CFStringCreateWithUTF8(text)); }

std::string bytesOf(CFStringRef text, CFStringEncoding encoding)
{
    auto bytes = platform::text::encode(text->characters(), encoding);
    return bytes ? *bytes : std::string("<none>");
}

struct EncodingCase {
    CFStringEncoding encoding;
    const char* utf8Text;
    const char* bytes;   // the text in the encoding
};

TEST(CFEncoding, RoundTripsInEachEncoding)
{
    const EncodingCase cases[] = {
        {kCFStringEncodingMacRoman, "Caf\u00e9 \u2022 \u20ac \u00df\u03c0", "Caf\x8e \xa5 \xdb \xa7\xb9"},
        {kCFStringEncodingISOLatin1, "Caf\u00e9 \u00ff", "Caf\xe9 \xff"},
        {kCFStringEncodingWindowsLatin1, "\u20ac\u2019\u00e9", "\x80\x92\xe9"},
        {kCFStringEncodingASCII, "plain", "plain"},
        {kCFStringEncodingMacCyrillic, "\u041f\u0440\u0438", "\x8f\xf0\xe8"},
        {kCFStringEncodingMacGreek, "\u0391\u03b2", "\xb0\xe2"},
        {kCFStringEncodingMacCentralEurRoman, "\u0141\u00f3d\u017a", "\xfc\x97\x64\x90"},
        {kCFStringEncodingMacTurkish, "\u011f\u0130", "\xdb\xdc"},
        {kCFStringEncodingMacIcelandic, "\u00de\u00f0\u00dd", "\xde\xdd\xa0"},
        {kCFStringEncodingNextStepLatin, "\u00e9\u2019", "\xdd\xa9"},
        {kCFStringEncodingMacJapanese, "\u65e5\u672c", "\x93\xfa\x96\x7b"},
        {kCFStringEncodingMacChineseSimp, "\u4e2d\u6587", "\xd6\xd0\xce\xc4"},
        {kCFStringEncodingMacChineseTrad, "\u4e2d\u6587", "\xa4\xa4\xa4\xe5"},
        {kCFStringEncodingMacKorean, "\ud55c", "\xc7\xd1"},
        {kCFStringEncodingUTF8, "\u00e9\U0001F600", "\xc3\xa9\xf0\x9f\x98\x80"},
        {kCFStringEncodingUTF16BE, "A\u00e9", std::string("\0A\0\xe9", 4).c_str()},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.encoding);
        Str text = utf8(c.utf8Text);
        std::string expected = c.encoding == kCFStringEncodingUTF16BE ? std::string("\0A\0\xe9", 4) : c.bytes;
        EXPECT_EQ(bytesOf(text, c.encoding), expected);
        auto decoded = platform::text::decode(expected, c.encoding);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, text->characters());
        EXPECT_TRUE(CFStringIsEncodingAvailable(c.encoding));
    }
}

TEST(CFEncoding, MacRomanLowHalfIsASCIIAndEveryByteDecodes)
{
    EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacRoman);
    for (int byte = 0; byte < 256; ++byte) {
        std::string one(1, static_cast<char>(byte));
        auto decoded = platform::text::decode(one, kCFStringEncodingMacRoman);
        ASSERT_TRUE(decoded) << byte;
        if (byte < 128) {
            EXPECT_EQ((*decoded)[0], static_cast<char16_t>(byte));
        }
        EXPECT_EQ(platform::text::encode(*decoded, kCFStringEncodingMacRoman), one) << byte;
    }
}

// Plain text takes a shortcut past the encoding's table: it must agree with the table, and a
// single character outside plain text must still go through the table.
TEST(CFEncoding, PlainTextAgreesWithEverySingleByteTable)
{
    std::string plain;
    for (int byte = 0; byte < 128; ++byte)
        plain.push_back(static_cast<char>(byte));
    const std::u16string units(plain.begin(), plain.end());
    struct Case {
        CFStringEncoding encoding;
        const char* highByte;
        char16_t highUnit;
    };
    const Case cases[] = {
        {kCFStringEncodingMacRoman, "\x8e", u'\u00e9'},       {kCFStringEncodingISOLatin1, "\xe9", u'\u00e9'},
        {kCFStringEncodingWindowsLatin1, "\x80", u'\u20ac'},  {kCFStringEncodingMacCyrillic, "\x8f", u'\u041f'},
        {kCFStringEncodingMacIcelandic, "\xa0", u'\u00dd'},   {kCFStringEncodingNextStepLatin, "\xdd", u'\u00e9'},
        {kCFStringEncodingASCII, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(platform::text::decode(plain, c.encoding), units);
        EXPECT_EQ(platform::text::encode(units, c.encoding), plain);
        if (!c.highByte)
            continue;
        EXPECT_EQ(platform::text::decode(plain + c.highByte, c.encoding), units + c.highUnit);
        EXPECT_EQ(platform::text::encode(units + c.highUnit, c.encoding), plain + c.highByte);
    }
    EXPECT_FALSE(platform::text::decode(plain + "\x80", kCFStringEncodingASCII));
    EXPECT_FALSE(platform::text::encode(units + u'\u0416', kCFStringEncodingMacRoman));
}

TEST(CFString, PlainTextFoldsOnlyItsCapitals)
{
    std::u16string plain, folded;
    for (char16_t unit = 0; unit < 128; ++unit) {
        plain.push_back(unit);
        folded.push_back(unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit);
    }
    EXPECT_EQ(CFStringFoldCase(plain), folded);
    // A character above 0x7F anywhere in the text takes the whole text through full folding.
    EXPECT_EQ(CFStringFoldCase(plain + u"\u00c9\u00df"), folded + u"\u00e9ss");
    const auto text = [](const std::u16string& units) {
        return Str::adopt(CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(units.data()),
                                                       static_cast<CFIndex>(units.size())));
    };
    const CFOptionFlags loose = kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive | kCFCompareNonliteral;
    EXPECT_EQ(CFStringCompare(text(plain).get(), text(folded).get(), loose), kCFCompareEqualTo);
    EXPECT_EQ(CFStringCompare(text(plain + u"E").get(), text(folded + u"\u00e9").get(), loose), kCFCompareEqualTo);
    EXPECT_EQ(CFStringCompare(text(plain + u"E").get(), text(folded + u"f").get(), loose), kCFCompareLessThan);
}

TEST(CFString, AConstantIsOneObjectPerTextWhateverBufferHeldIt)
{
    const struct {
        const char* text;
        std::u16string units;
    } cases[] = {
        {"", u""},
        {"Goal", u"Goal"},
        {"com.ostrell.preferences.labels.show_groups", u"com.ostrell.preferences.labels.show_groups"},
        {"Caf\xc3\xa9 au lait", u"Caf\u00e9 au lait"},
        {"bad\xff", std::u16string(u"bad") + char16_t(0xDCFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string buffer = c.text;
        const CFStringRef fromBuffer = __CFStringMakeConstantString(buffer.c_str());
        buffer.assign(buffer.size(), 'x');   // the constant keeps no view of the buffer it came from
        EXPECT_EQ(__CFStringMakeConstantString(c.text), fromBuffer);
        EXPECT_EQ(fromBuffer->characters(), c.units);
        if (!buffer.empty())
            EXPECT_NE(__CFStringMakeConstantString(buffer.c_str()), fromBuffer);
    }
}

// The check that a reader makes before keeping the bytes themselves takes what decoding takes.
TEST(CFEncoding, TheUTF8CheckAgreesWithDecoding)
{
    const struct {
        std::string bytes;
        std::u16string text;   // empty with valid false
        bool valid;
    } cases[] = {
        {"", u"", true},
        {"a,b\r\n", u"a,b\r\n", true},
        {"\xc3\xa9t\xc3\xa9", u"\u00e9t\u00e9", true},
        {"\xe2\x82\xac\xf0\x9f\x98\x80", u"\u20ac\U0001F600", true},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
        {"ok\xc3\x28", u"", false},
        {"ok\xe2\x82", u"", false},
        {"\xc0\xaf", u"", false},
        {"\xed\xa0\x80", u"", false},
        {"\xf4\x90\x80\x80", u"", false},   // past U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(platform::text::isValidUTF8(c.bytes), c.valid);
        const auto decoded = platform::text::decode(c.bytes, kCFStringEncodingUTF8);
        ASSERT_EQ(decoded.has_value(), c.valid);
        if (decoded)
            EXPECT_EQ(*decoded, c.text);
    }
}

TEST(CFEncoding, StrictFailures)
{
    using platform::text::decode;
    using platform::text::encode;
    EXPECT_FALSE(decode("\xc3\x28", kCFStringEncodingUTF8));         // bad continuation
    EXPECT_FALSE(decode("\xe2\x82", kCFStringEncodingUTF8));         // truncated
    EXPECT_FALSE(decode("\xc0\xaf", kCFStringEncodingUTF8));         // overlong
    EXPECT_FALSE(decode("\xed\xa0\x80", kCFStringEncodingUTF8));     // encoded surrogate
    EXPECT_FALSE(decode("\x80", kCFStringEncodingASCII));
    EXPECT_FALSE(decode("\x81", kCFStringEncodingWindowsLatin1));    // unassigned in code page 1252
    EXPECT_FALSE(decode("\xfe", kCFStringEncodingNextStepLatin));
    EXPECT_FALSE(decode("\x82\xa0\x82", kCFStringEncodingMacJapanese));   // truncated double byte
    EXPECT_FALSE(decode("abc", kCFStringEncodingUTF16LE));           // odd length
    EXPECT_FALSE(decode("a", 0x7777));                              // unknown encoding

    EXPECT_FALSE(encode(u"\u0416", kCFStringEncodingMacRoman));      // Cyrillic has no Mac Roman code
    EXPECT_FALSE(encode(u"\u00e9", kCFStringEncodingASCII));
    EXPECT_FALSE(encode(u"a\xD800", kCFStringEncodingUTF8));         // unpaired surrogate
    EXPECT_EQ(encode(u"a\u0416b", kCFStringEncodingMacRoman, '?'), "a?b");
    EXPECT_EQ(encode(u"\U0001F600", kCFStringEncodingMacRoman, '?'), "?");   // one loss byte per character
    EXPECT_EQ(encode(u"\u4e2d\u0416x", kCFStringEncodingMacJapanese, '?'), std::string("\x92\x86\x84\x47x"));
    EXPECT_FALSE(encode(u"\u0e01", kCFStringEncodingMacJapanese));
    // Decomposed accents are composed for the 8-bit encodings.
    EXPECT_EQ(encode(u"e\u0301", kCFStringEncodingMacRoman), "\x8e");
}

TEST(CFString, CreationAndConversionRoundTrips)
{
    Str fromC = Str::adopt(CFStringCreateWithCString(nullptr, "Caf\x8e", kCFStringEncodingMacRoman));
    ASSERT_TRUE(fromC);
    EXPECT_EQ(CFStringToUTF8(fromC), "Caf\u00e9");
    EXPECT_EQ(CFStringGetLength(fromC), 4);
    EXPECT_EQ(CFStringGetCharacterAtIndex(fromC, 3), u'\u00e9');

    char buffer[16];
    ASSERT_TRUE(CFStringGetCString(fromC, buffer, sizeof buffer, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, "Caf\u00e9");
    EXPECT_FALSE(CFStringGetCString(fromC, buffer, 5, kCFStringEncodingUTF8));   // 5 bytes + NUL needed
    EXPECT_FALSE(CFStringGetCString(fromC, buffer, sizeof buffer, kCFStringEncodingASCII));

    EXPECT_FALSE(CFStringCreateWithCString(nullptr, "\xff", kCFStringEncodingUTF8));
    EXPECT_FALSE(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8));

    // UTF-16 with and without a byte order mark.
    const UInt8 withBOM[] = {0xFE, 0xFF, 0x00, 'h', 0x00, 'i'};
    Str bom = Str::adopt(CFStringCreateWithBytes(nullptr, withBOM, 6, kCFStringEncodingUTF16, false));
    EXPECT_EQ(CFStringToUTF8(bom), "hi");
    const UInt8 external[] = {0x00, 'h', 0x00, 'i'};
    Str big = Str::adopt(CFStringCreateWithBytes(nullptr, external, 4, kCFStringEncodingUTF16, true));
    EXPECT_EQ(CFStringToUTF8(big), "hi");

    UInt8 out[8];
    CFIndex used = 0;
    Str hi = utf8("hi");
    EXPECT_EQ(CFStringGetBytes(hi, CFRangeMake(0, 2), kCFStringEncodingUTF16, 0, true, out, sizeof out, &used), 2);
    EXPECT_EQ(used, 6);   // byte order mark and two units

    Str empty = utf8("");
    EXPECT_EQ(CFStringGetLength(empty), 0);
    EXPECT_EQ(CFStringToUTF8(nullptr), "");
}

TEST(CFString, GetBytesStopsAtUnmappableOrFullBuffer)
{
    Str text = utf8("ab\u0416cd");
    UInt8 buffer[8];
    CFIndex used = -1;
    EXPECT_EQ(CFStringGetBytes(text, CFRangeMake(0, 5), kCFStringEncodingMacRoman, 0, false, buffer, 8, &used), 2);
    EXPECT_EQ(used, 2);
    EXPECT_EQ(CFStringGetBytes(text, CFRangeMake(0, 5), kCFStringEncodingMacRoman, '?', false, buffer, 8, &used), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(used)), "ab?cd");
    EXPECT_EQ(CFStringGetBytes(text, CFRangeMake(0, 5), kCFStringEncodingMacRoman, '?', false, buffer, 3, &used), 3);
    EXPECT_EQ(used, 3);
    // Without a buffer: the size that would be needed.
    EXPECT_EQ(CFStringGetBytes(text, CFRangeMake(0, 5), kCFStringEncodingUTF8, 0, false, nullptr, 0, &used), 5);
    EXPECT_EQ(used, 6);
    EXPECT_EQ(CFStringGetBytes(text, CFRangeMake(3, 9), kCFStringEncodingUTF8, 0, false, nullptr, 0, &used), 0);
}

TEST(CFString, PascalStrings)
{
    Str255 buffer;
    Str text = utf8("Caf\u00e9");
    ASSERT_TRUE(CFStringGetPascalString(text, buffer, sizeof buffer, kCFStringEncodingMacRoman));
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(buffer[4], 0x8E);
    Str back = Str::adopt(CFStringCreateWithPascalString(nullptr, buffer, kCFStringEncodingMacRoman));
    EXPECT_TRUE(CFEqual(back, text));

    Str31 small;
    Str longText = utf8("this text is longer than thirty-one bytes");
    EXPECT_FALSE(CFStringGetPascalString(longText, small, sizeof small, kCFStringEncodingMacRoman));
    EXPECT_EQ(small[0], 0);
    Str cyrillic = utf8("\u0416");
    EXPECT_FALSE(CFStringGetPascalString(cyrillic, buffer, sizeof buffer, kCFStringEncodingMacRoman));
    EXPECT_EQ(buffer[0], 0);
    std::string exact(255, 'x');
    Str full = utf8(exact.c_str());
    EXPECT_TRUE(CFStringGetPascalString(full, buffer, sizeof buffer, kCFStringEncodingMacRoman));
    EXPECT_EQ(buffer[0], 255);
    Str tooLong = utf8((exact + "x").c_str());
    EXPECT_FALSE(CFStringGetPascalString(tooLong, buffer, sizeof buffer, kCFStringEncodingMacRoman));
}

struct CompareCase {
    const char* a;
    const char* b;
    CFOptionFlags options;
    CFComparisonResult expected;
};

TEST(CFString, CompareOptions)
{
    const CompareCase cases[] = {
        {"abc", "abc", 0, kCFCompareEqualTo},
        {"abc", "abd", 0, kCFCompareLessThan},
        {"B", "a", 0, kCFCompareLessThan},                                   // code units: 'B' < 'a'
        {"B", "a", kCFCompareCaseInsensitive, kCFCompareGreaterThan},
        {"STRASSE", "stra\u00dfe", kCFCompareCaseInsensitive, kCFCompareEqualTo},   // full folding
        {"\u00c9t\u00e9", "ete", kCFCompareDiacriticInsensitive, kCFCompareLessThan},   // 'E' < 'e'
        {"\u00c9t\u00e9", "Ete", kCFCompareDiacriticInsensitive, kCFCompareEqualTo},
        {"\u00c9t\u00e9", "ete", kCFCompareDiacriticInsensitive | kCFCompareCaseInsensitive, kCFCompareEqualTo},
        {"file9", "file10", 0, kCFCompareGreaterThan},
        {"file9", "file10", kCFCompareNumerically, kCFCompareLessThan},
        {"file007", "file7", kCFCompareNumerically, kCFCompareEqualTo},
        {"a2b10", "a2b9", kCFCompareNumerically, kCFCompareGreaterThan},
        {"", "a", 0, kCFCompareLessThan},
        {"\uff21", "A", kCFCompareWidthInsensitive, kCFCompareEqualTo},
        {"e\u0301", "\u00e9", kCFCompareNonliteral, kCFCompareEqualTo},
        {"e\u0301", "\u00e9", 0, kCFCompareLessThan},
        {"apple", "Banana", kCFCompareLocalized, kCFCompareLessThan},
        {"a", "A", kCFCompareLocalized | kCFCompareCaseInsensitive, kCFCompareEqualTo},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        Str a = utf8(c.a), b = utf8(c.b);
        EXPECT_EQ(CFStringCompare(a, b, c.options), c.expected);
        EXPECT_EQ(CFStringCompare(b, a, c.options), -c.expected);
        // Keys folded once order the texts as the comparison does.
        const CFStringCompareKey keyA = CFStringCompareKeyOf(a, c.options), keyB = CFStringCompareKeyOf(b, c.options);
        EXPECT_EQ(CFStringCompareKeys(keyA, keyB), c.expected);
        EXPECT_EQ(CFStringCompareKeys(keyB, keyA), -c.expected);
    }
    Str whole = utf8("xxabcxx"), part = utf8("ABC");
    EXPECT_EQ(CFStringCompareWithOptions(whole, part, CFRangeMake(2, 3), kCFCompareCaseInsensitive), kCFCompareEqualTo);
}

TEST(CFString, Find)
{
    Str text = utf8("Caf\u00e9 au lait, CAFE noir");
    CFRange r = CFStringFind(text, CFSTR("caf"), kCFCompareCaseInsensitive);
    EXPECT_EQ(r.location, 0);
    EXPECT_EQ(r.length, 3);
    r = CFStringFind(text, CFSTR("caf"), kCFCompareCaseInsensitive | kCFCompareBackwards);
    EXPECT_EQ(r.location, 14);
    r = CFStringFind(text, CFSTR("cafe"), kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive);
    EXPECT_EQ(r.location, 0);
    EXPECT_EQ(r.length, 4);
    r = CFStringFind(text, CFSTR("cafe"), kCFCompareCaseInsensitive);
    EXPECT_EQ(r.location, 14);
    EXPECT_EQ(CFStringFind(text, CFSTR("lait"), kCFCompareAnchored).location, kCFNotFound);
    EXPECT_EQ(CFStringFind(text, CFSTR("noir"), kCFCompareAnchored | kCFCompareBackwards).location, 19);
    EXPECT_EQ(CFStringFind(text, CFSTR("lait"), 0).location, 8);
    EXPECT_EQ(CFStringFind(text, CFSTR("absent"), 0).location, kCFNotFound);
    EXPECT_EQ(CFStringFind(text, CFSTR(""), 0).location, kCFNotFound);

    Str german = utf8("die Stra\u00dfe");
    r = CFStringFind(german, CFSTR("STRASSE"), kCFCompareCaseInsensitive);
    EXPECT_EQ(r.location, 4);
    EXPECT_EQ(r.length, 6);

    CFRange found;
    EXPECT_TRUE(CFStringFindWithOptions(text, CFSTR("a"), CFRangeMake(2, 10), 0, &found));
    EXPECT_EQ(found.location, 5);
    EXPECT_FALSE(CFStringFindWithOptions(text, CFSTR("a"), CFRangeMake(20, 50), 0, &found));   // bad range

    EXPECT_TRUE(CFStringHasPrefix(text, CFSTR("Caf")));
    EXPECT_TRUE(CFStringHasSuffix(text, CFSTR("noir")));
    EXPECT_FALSE(CFStringHasPrefix(text, CFSTR("")));
}

TEST(CFString, Editing)
{
    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    CFStringAppend(text, CFSTR("one two one"));
    EXPECT_EQ(CFStringFindAndReplace(text, CFSTR("ONE"), CFSTR("1"), CFRangeMake(0, CFStringGetLength(text)),
                                     kCFCompareCaseInsensitive),
              2);
    EXPECT_EQ(CFStringToUTF8(text), "1 two 1");
    CFStringInsert(text, 0, CFSTR(">"));
    CFStringDelete(text, CFRangeMake(1, 2));
    EXPECT_EQ(CFStringToUTF8(text), ">two 1");
    CFStringDelete(text, CFRangeMake(3, 99));   // refused, no crash
    CFStringUppercase(text, nullptr);
    EXPECT_EQ(CFStringToUTF8(text), ">TWO 1");
    CFStringReplaceAll(text, CFSTR("  Stra\u00dfe \n"));
    CFStringTrimWhitespace(text);
    CFStringUppercase(text, nullptr);
    EXPECT_EQ(CFStringToUTF8(text), "STRASSE");
    CFStringLowercase(text, nullptr);
    EXPECT_EQ(CFStringToUTF8(text), "strasse");
    CFStringAppendPascalString(text, PSTR("\x8e"), kCFStringEncodingMacRoman);
    EXPECT_EQ(CFStringToUTF8(text), "strasse\u00e9");
}

TEST(CFString, SeparateAndCombine)
{
    auto parts = CFRef<CFArrayRef>::adopt(CFStringCreateArrayBySeparatingStrings(nullptr, CFSTR("a, b, , c"), CFSTR(", ")));
    ASSERT_EQ(CFArrayGetCount(parts), 4);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(parts, 2), CFSTR("")));
    auto joined = Str::adopt(CFStringCreateByCombiningStrings(nullptr, parts, CFSTR("|")));
    EXPECT_EQ(CFStringToUTF8(joined), "a|b||c");

    auto single = CFRef<CFArrayRef>::adopt(CFStringCreateArrayBySeparatingStrings(nullptr, CFSTR("abc"), CFSTR(",")));
    ASSERT_EQ(CFArrayGetCount(single), 1);
    auto empty = CFRef<CFArrayRef>::adopt(CFStringCreateArrayBySeparatingStrings(nullptr, CFSTR(""), CFSTR(",")));
    ASSERT_EQ(CFArrayGetCount(empty), 1);
    EXPECT_EQ(CFStringGetLength(static_cast<CFStringRef>(CFArrayGetValueAtIndex(empty, 0))), 0);
}

std::string format(CFStringRef formatString, ...)
{
    va_list arguments;
    va_start(arguments, formatString);
    Str text = Str::adopt(CFStringCreateWithFormatAndArguments(nullptr, nullptr, formatString, arguments));
    va_end(arguments);
    return CFStringToUTF8(text);
}

TEST(CFString, Format)
{
    SInt64 fortyTwo = 42;
    auto n = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &fortyTwo));
    EXPECT_EQ(format(CFSTR("%@ and %@"), CFSTR("text"), n.get()), "text and 42");
    EXPECT_EQ(format(CFSTR("[%@]"), nullptr), "[(null)]");
    EXPECT_EQ(format(CFSTR("[%8@|%-6@]"), CFSTR("right"), CFSTR("left")), "[   right|left  ]");
    EXPECT_EQ(format(CFSTR("%d %i %u %ld %lld %lu"), -1, 2, 3u, -4L, -5LL, 6UL), "-1 2 3 -4 -5 6");
    EXPECT_EQ(format(CFSTR("%x %X %o %#x %05d %-4d| %+d"), 255, 255, 8, 255, 42, 7, 3), "ff FF 10 0xff 00042 7   | +3");
    EXPECT_EQ(format(CFSTR("%f %.2f %e %g %g"), 1.5, 2.345, 1500.0, 0.0001, 1e20), "1.500000 2.35 1.500000e+03 0.0001 1e+20");
    EXPECT_EQ(format(CFSTR("%*d|%-*d|%.*f"), 5, 1, 3, 2, 1, 3.14159), "    1|2  |3.1");
    EXPECT_EQ(format(CFSTR("%s %c %C %%"), "Caf\u00e9", 'x', static_cast<int>(u'\u00e9')), "Caf\u00e9 x \u00e9 %");
    EXPECT_EQ(format(CFSTR("%.3s|%s"), "abcdef", static_cast<const char*>(nullptr)), "abc|(null)");
    EXPECT_EQ(format(CFSTR("%2$@ %1$@"), CFSTR("world"), CFSTR("hello")), "hello world");
    EXPECT_EQ(format(CFSTR("%p"), reinterpret_cast<void*>(0x1234)), "0x1234");
    EXPECT_EQ(format(CFSTR("%hhd %hd %zu"), 257, 65537, static_cast<size_t>(9)), "1 1 9");
    EXPECT_EQ(format(CFSTR("100%")), "100%");   // an unfinished spec at the end stays text

    auto mutableText = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("n=")));
    CFStringAppendFormat(mutableText, nullptr, CFSTR("%d"), 5);
    EXPECT_EQ(CFStringToUTF8(mutableText), "n=5");
    auto created = Str::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@/%@"), CFSTR("a"), CFSTR("b")));
    EXPECT_EQ(CFStringToUTF8(created), "a/b");
}

TEST(CFString, FormatAndValuesIgnoreTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(format(CFSTR("%.1f"), 2.5), "2.5");
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("2.5")), 2.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "de_DE locale not installed: checked in the C locale only";
}

TEST(CFString, IntAndDoubleValues)
{
    EXPECT_EQ(CFStringGetIntValue(CFSTR("  -42abc")), -42);
    EXPECT_EQ(CFStringGetIntValue(CFSTR("+7")), 7);
    EXPECT_EQ(CFStringGetIntValue(CFSTR("abc")), 0);
    EXPECT_EQ(CFStringGetIntValue(CFSTR("99999999999")), INT32_MAX);
    EXPECT_EQ(CFStringGetIntValue(nullptr), 0);
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR(" 3.25e2x")), 325.0);
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("-.5")), -0.5);
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("1e")), 1.0);
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("0x10")), 0.0);   // no hexadecimal
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("inf")), 0.0);
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("")), 0.0);
}

TEST(CFString, ConstantsAndEquality)
{
    CFStringRef a = CFSTR("constant");
    EXPECT_EQ(a, CFSTR("constant"));   // interned
    CFRelease(a);
    CFRelease(a);
    CFRetain(a);
    EXPECT_EQ(CFStringToUTF8(CFSTR("constant")), "constant");   // still alive
    Str copy = utf8("constant");
    EXPECT_TRUE(CFEqual(a, copy));
    EXPECT_EQ(CFHash(a), CFHash(copy));
    // A constant hashes as any string of its text does, a mutable one as its text is now.
    EXPECT_EQ(CFHash(CFSTR("")), CFHash(utf8("")));
    EXPECT_EQ(CFHash(CFSTR("na\xC3\xAFve")), CFHash(utf8("na\xC3\xAFve")));
    CFRef<CFMutableStringRef> growing = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("const")));
    EXPECT_NE(CFHash(growing.get()), CFHash(a));
    CFStringAppend(growing.get(), CFSTR("ant"));
    EXPECT_EQ(CFHash(growing.get()), CFHash(a));
    EXPECT_FALSE(CFEqual(a, CFSTR("Constant")));
    EXPECT_EQ(CFGetTypeID(a), CFStringGetTypeID());
    Str description = Str::adopt(CFCopyDescription(a));
    EXPECT_TRUE(CFEqual(description, a));
}

}  // namespace
