#include "core/text/bytestrings.h"

#include "tests/core/pstring_helpers.h"
#include "ui/translation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using test_pstring::PStr;
using test_pstring::text;

namespace {

const std::string k200(200, 'a');
const std::string k100(100, 'b');
const std::string k255(255, 'c');

// Distinct neighbouring characters, so that a shifted or lost character shows.
std::string pattern(std::size_t length)
{
    std::string s;
    for (std::size_t i = 0; i < length; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

// Sets the interface language for one test and restores it afterwards.
class LanguageScope {
public:
    explicit LanguageScope(SInt32 language) : saved_(gLANGUAGE) { gLANGUAGE = language; }
    ~LanguageScope() { gLANGUAGE = saved_; }

private:
    SInt32 saved_;
};

TEST(ByteStrings, EncodingFollowsInterfaceLanguage)
{
    const struct {
        SInt32 language;
        CFStringEncoding encoding;
    } cases[] = {
        {kLanguageJapanese, kCFStringEncodingMacJapanese}, {kLanguageThai, kCFStringEncodingMacThai},
        {kLanguageRussian, kCFStringEncodingMacCyrillic},  {kLanguageKorean, kCFStringEncodingMacKorean},
        {kLanguageChineseSimplified, kCFStringEncodingMacChineseSimp},
        {kLanguageEnglish, CFStringGetSystemEncoding()},   {kLanguageGreek, CFStringGetSystemEncoding()},
        {kLanguageTurkish, CFStringGetSystemEncoding()},   {kLanguageArabic, CFStringGetSystemEncoding()},
    };
    for (const auto& c : cases) {
        LanguageScope scope(c.language);
        EXPECT_EQ(TRANSLATE_v2__Get_ENCODING(), c.encoding) << c.language;
    }
}

TEST(ByteStrings, JoiningKeepsTheFirst255Characters)
{
    const struct {
        std::string d, s, expected;
    } cases[] = {
        {"abc", "def", "abcdef"},
        {k200, k100, k200 + k100.substr(0, 55)},
        {k255, "", k255},
        {k255, "x", k255},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        PStr d(c.d);
        PStr s(c.s);
        Concat_(d, s);
        EXPECT_EQ(text(d), c.expected);
        EXPECT_TRUE(d.guardIntact());
    }
}

TEST(ByteStrings, JoiningAStringWithItself)
{
    PStr d("ab");
    Concat_(d, d);
    EXPECT_EQ(text(d), "abab");
    PStr big(k200);
    Concat_(big, big);
    EXPECT_EQ(text(big), std::string(255, 'a'));
}

TEST(ByteStrings, CopyAndPrepend)
{
    PStr d("old");
    PStr s("new text");
    EXPECT_EQ(Copy_(d, s), static_cast<StringPtr>(d));
    EXPECT_EQ(text(d), "new text");

    const struct {
        std::string d, s, expected;
    } cases[] = {
        {"world", "hello ", "hello world"},
        {"unchanged", "", "unchanged"},
        {k100, k200, k200 + k100.substr(0, 55)},
        {"", k255, k255},
    };
    for (const auto& c : cases) {
        PStr dest(c.d);
        PStr front(c.s);
        Concat__pStrings_at_Start(dest, front);
        EXPECT_EQ(text(dest), c.expected);
    }
}

TEST(ByteStrings, JoiningNumbers)
{
    PStr d("n=");
    Concat_L(d, -42);
    Concat_(d, 0);
    Concat_(d, 5000000000L);
    EXPECT_EQ(text(d), "n=-4205000000000");

    Copy_L(d, std::numeric_limits<SInt32>::min());
    EXPECT_EQ(text(d), "-2147483648");

    PStr full(k255);
    Concat_L(full, 7);
    EXPECT_EQ(text(full), k255);
    PStr nearlyFull(std::string(253, 'c'));
    Concat_L(nearlyFull, 12345);
    EXPECT_EQ(text(nearlyFull), std::string(253, 'c') + "12");
}

TEST(ByteStrings, JoiningDoubles)
{
    const struct {
        double x;
        std::string expected;
    } stripped[] = {
        {2.50, "2.5"}, {7.0, "7"}, {0.0, "0"}, {-0.125, "-0.125"}, {1.0 / 3.0, "0.3333333333"}, {100.0, "100"},
    };
    for (const auto& c : stripped) {
        PStr d;
        Concat_(d, c.x);
        EXPECT_EQ(text(d), c.expected) << c.x;
    }

    const struct {
        double x;
        SInt32 decimals;
        std::string expected;
    } fixed[] = {
        {2.5, 3, "2.500"}, {2.5, 0, "2"}, {3.5, 0, "4"}, {2.675, 2, "2.67"}, {-1.0, 1, "-1.0"}, {2.5, -1, "2.500000"},
    };
    for (const auto& c : fixed) {
        PStr d;
        Concat_(d, c.x, c.decimals);
        EXPECT_EQ(text(d), c.expected) << c.x << " " << c.decimals;
    }
}

TEST(ByteStrings, HugeDoubleKeepsItsLeadingDigits)
{
    PStr d;
    Concat_(d, 1e300);
    EXPECT_EQ(d.bytes[0], 255);
    EXPECT_EQ(text(d).substr(0, 16), "1000000000000000");
    EXPECT_EQ(text(d).find_first_not_of("0123456789"), std::string::npos);
}

TEST(ByteStrings, ConcatCharStopsAt255)
{
    PStr d("ab");
    Concat_Char(d, 'c');
    EXPECT_EQ(text(d), "abc");
    PStr full(k255);
    Concat_Char(full, 'x');
    EXPECT_EQ(text(full), k255);
    EXPECT_TRUE(full.guardIntact());
}

TEST(ByteStrings, InsertCharacter)
{
    const std::string k253 = pattern(253);
    const std::string k254 = pattern(254);
    const std::string p255 = pattern(255);
    const struct {
        std::string s;
        SInt32 position;
        std::string expected;
    } cases[] = {
        {"abc", 2, "aXbc"},
        {"abc", 0, "Xabc"},
        {"abc", -7, "Xabc"},
        {"abc", 10, "abcX"},
        {"abc", 4, "abcX"},
        {"", 1, "X"},
        {k253, 300, k253 + "X"},
        {k254, 1, "X" + k254.substr(0, 253)},
        {k254, 300, k254.substr(0, 253) + "X"},
        {p255, 10, p255.substr(0, 9) + "X" + p255.substr(9, 244)},
        {p255, 255, p255.substr(0, 253) + "X"},
    };
    for (const auto& c : cases) {
        PStr d(c.s);
        EXPECT_EQ(Insert_Character_in_Str_at(d, c.position, 'X'), 0);
        EXPECT_EQ(text(d), c.expected) << c.s.size() << " at " << c.position;
        EXPECT_TRUE(d.guardIntact());
    }
}

TEST(ByteStrings, NumbersToText)
{
    const struct {
        SInt32 n;
        std::string expected;
    } cases[] = {
        {-42, "-42"}, {0, "0"}, {7, "7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) {
        PStr d("previous");
        NumToString_(c.n, d);
        EXPECT_EQ(text(d), c.expected);
    }
}

TEST(ByteStrings, TextToNumbers)
{
    const struct {
        std::string s;
        SInt32 expected;
    } cases[] = {
        {"  12ab", 12},
        {"abc", 0},
        {"-7", -7},
        {"+15", 15},
        {"", 0},
        {"\t\n 5", 5},
        {"- 5", 0},
        {"+-5", 0},
        {"4294967297", 1},                  // low 32 bits
        {"99999999999999999999999", -1},    // saturates at the largest 64-bit value
        {"-99999999999999999999999", 0},    // saturates at the smallest 64-bit value
        {"-9223372036854775808", 0},
        {"12\xA5", 12},                     // a Mac Roman character ends the digits
    };
    for (const auto& c : cases) {
        PStr s(c.s);
        SInt32 out = 1234;
        StringToNum_(s, &out);
        EXPECT_EQ(out, c.expected) << c.s;
    }
}

TEST(ByteStrings, TextThatIsNotValidInTheEncodingLeavesTheNumber)
{
    LanguageScope japanese(kLanguageJapanese);
    PStr s("12\x81");
    SInt32 out = 1234;
    StringToNum_(s, &out);
    EXPECT_EQ(out, 1234);
}

TEST(ByteStrings, FourCharacterCode)
{
    PStr d;
    ENDIAN__Convert_long_to_4_chars(static_cast<SInt32>(0x4D6F6F56), d);
    EXPECT_EQ(text(d), "MooV");
}

TEST(ByteStrings, EqualString)
{
    const struct {
        std::string a, b;
        Boolean caseSensitive;
        Boolean expected;
    } cases[] = {
        {"Abc", "abc", 1, 0},
        {"Abc", "abc", 0, 1},
        {"abc", "abc", 1, 1},
        {"abc", "abcd", 0, 0},
        {"", "", 1, 1},
        {"caf\x8E", "CAF\x83", 0, 1},   // e acute and E acute in Mac Roman
        {"caf\x8E", "CAF\x83", 1, 0},
        {"caf\x8E", "caf\x8E", 1, 1},
        {"caf\x8E", "CAFE", 0, 0},
    };
    for (const auto& c : cases) {
        PStr a(c.a);
        PStr b(c.b);
        EXPECT_EQ(EqualString_(a, b, c.caseSensitive), c.expected) << c.a << " / " << c.b;
    }
    PStr upper("Abc");
    PStr lower("abc");
    EXPECT_EQ(EqualString_(upper, lower), 0);
}

TEST(ByteStrings, EqualCString)
{
    const char* same = "same";
    EXPECT_EQ(EqualString_cString(nullptr, "a"), 0);
    EXPECT_EQ(EqualString_cString("a", nullptr), 0);
    EXPECT_EQ(EqualString_cString(same, same), 1);
    EXPECT_EQ(EqualString_cString("ab", "ab"), 1);
    EXPECT_EQ(EqualString_cString("ab", "abc"), 0);
    EXPECT_EQ(EqualString_cString("ab", "AB"), 0);
}

TEST(ByteStrings, PrefixIgnoresCaseAndMarks)
{
    const struct {
        std::string s, prefix;
        Boolean expected;
    } cases[] = {
        {"Hello", "", 1},
        {"He", "Hello", 0},
        {"Hello world", "hello", 1},
        {"Hello", "Help", 0},
        {"\x83t\x8E 2022", "ete", 1},   // E acute, t, e acute
        {"Ete", "\x8Et\x8E", 1},
        {"\xAD 1", "=", 0},            // not-equal is no marked equals sign
    };
    for (const auto& c : cases) {
        PStr s(c.s);
        PStr prefix(c.prefix);
        EXPECT_EQ(STRING__Does_pStr_begin_with(s, prefix), c.expected) << c.s << " / " << c.prefix;
    }
}

TEST(ByteStrings, Suffix)
{
    const struct {
        std::string s, suffix;
        SInt32 ignoreCase;
        Boolean expected;
    } cases[] = {
        {"movie.MOV", ".mov", 1, 1},
        {"movie.MOV", ".mov", 0, 0},
        {"movie.mov", ".mov", 0, 1},
        {"movie.mov", "", 1, 0},
        {"mov", "movie.mov", 1, 0},
        {"caf\x8E", "E", 1, 1},
        {"caf\x8E", "e", 0, 0},
    };
    for (const auto& c : cases) {
        PStr s(c.s);
        PStr suffix(c.suffix);
        EXPECT_EQ(Equal_End_String(s, suffix, c.ignoreCase), c.expected) << c.s << " / " << c.suffix;
    }
}

TEST(ByteStrings, CharacterSearches)
{
    PStr hello("hello");
    PStr empty;
    PStr vowels("aeiou");
    PStr digits("0123456789");
    PStr xyz("xyz");

    EXPECT_EQ(pStr__Does_pStr_contain(hello, vowels), 1);
    EXPECT_EQ(pStr__Does_pStr_contain(hello, xyz), 0);
    EXPECT_EQ(pStr__Does_pStr_contain(empty, vowels), 0);
    EXPECT_EQ(pStr__Does_pStr_contain(hello, empty), 0);

    EXPECT_EQ(Find_character_in_pStr('l', hello), 1);
    EXPECT_EQ(Find_character_in_pStr('z', hello), 0);
    EXPECT_EQ(Is_Char_in_pStr('l', hello), 3);
    EXPECT_EQ(Is_Char_in_pStr('z', hello), 0);

    EXPECT_EQ(Find_position_of_Char_starting_at(hello, 4, 'l'), 4);
    EXPECT_EQ(Find_position_of_Char_starting_at(hello, 5, 'l'), 0);
    EXPECT_EQ(Find_position_of_Char_starting_at(hello, 0, 'h'), 1);
    EXPECT_EQ(Find_position_of_Char_starting_at(hello, -3, 'h'), 1);
    EXPECT_EQ(Find_position_of_Char_starting_at(hello, 9, 'o'), 0);

    EXPECT_EQ(Number_of_this_Char_in_String('l', hello), 2);
    EXPECT_EQ(Number_of_this_Char_in_String('l', empty), 0);

    PStr dashes("---");
    EXPECT_EQ(All_Characters_Are(dashes, '-'), 1);
    EXPECT_EQ(All_Characters_Are(hello, 'h'), 0);
    EXPECT_EQ(All_Characters_Are(empty, '-'), 0);

    PStr number("12.5");
    EXPECT_EQ(Does_String_contain_any_other_chars_other_than(number, digits), 1);
    EXPECT_EQ(Does_String_contain_any_other_chars_other_than(xyz, xyz), 0);
    EXPECT_EQ(Does_String_contain_any_other_chars_other_than(empty, digits), 0);
    EXPECT_EQ(Does_String_contain_any_other_chars_other_than(xyz, empty), 1);
}

TEST(ByteStrings, DigitTests)
{
    for (int c = 0; c < 256; ++c) {
        const bool digit = c >= '0' && c <= '9';
        EXPECT_EQ(Is_Char_0_to_9(c), digit ? 1 : 0) << c;
        EXPECT_EQ(Is_Char_a_Number(c), digit || c == '.' ? 1 : 0) << c;
    }
    PStr s("a7");
    EXPECT_EQ(Get_Number_Value_of_character_in_string(s, 2), 7);
    EXPECT_EQ(Get_Number_Value_of_character_in_string(s, 3), 0);
    EXPECT_EQ(Get_Number_Value_of_character_in_string(s, 0), 0);
    EXPECT_EQ(Get_Number_Value_of_character_in_string(s, -1), 0);
}

TEST(ByteStrings, FindStringInString)
{
    const struct {
        std::string needle, haystack;
        SInt32 ignoreCase;
        SInt32 expected;
    } cases[] = {
        {"lo", "Hello", 0, 4},
        {"LO", "Hello", 0, 0},
        {"LO", "Hello", 1, 4},
        {"", "Hello", 0, 0},
        {"Hello!", "Hello", 1, 0},
        {"xyz", "Hello", 1, 0},
        {"H", "Hello", 0, 1},
        {"\x8E", "caf\x83", 1, 4},   // e acute matches E acute
        {"e", "caf\x83", 1, 0},      // marks are kept
    };
    for (const auto& c : cases) {
        PStr needle(c.needle);
        PStr haystack(c.haystack);
        EXPECT_EQ(Find_pStr_in_pStr(needle, haystack, c.ignoreCase), c.expected) << c.needle << " in " << c.haystack;
    }
}

TEST(ByteStrings, FindStringInStringOnPlatformStrings)
{
    const struct {
        std::string needle, haystack;
        SInt32 ignoreCase;
        SInt32 expected;
    } cases[] = {
        {"lo", "Hello", 0, 4}, {"LO", "Hello", 0, 0}, {"LO", "Hello", 1, 4},
        {"xyz", "Hello", 1, 0}, {"", "Hello", 0, 0}, {"lo", "", 0, 0},
    };
    for (const auto& c : cases) {
        PStr needle(c.needle);
        PStr haystack(c.haystack);
        EXPECT_EQ(Find_pStr_in_pStr_v2(needle, haystack, c.ignoreCase), c.expected) << c.needle << " in " << c.haystack;
    }
}

TEST(ByteStrings, FindCStringInCString)
{
    EXPECT_EQ(Find_cStr_in_cStr("Hello", "lo", 0), 3);
    EXPECT_EQ(Find_cStr_in_cStr("Hello", "LO", 0), -1);
    EXPECT_EQ(Find_cStr_in_cStr("Hello", "LO", 1), 3);
    EXPECT_EQ(Find_cStr_in_cStr("Hello", "xyz", 1), -1);
    EXPECT_EQ(Find_cStr_in_cStr("Hello", "", 0), 0);
    EXPECT_EQ(Find_cStr_in_cStr("", "lo", 0), 0);
}

}  // namespace
