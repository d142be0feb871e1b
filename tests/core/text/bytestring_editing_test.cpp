#include "core/text/bytestring_editing.h"

#include "tests/core/pstring_helpers.h"
#include "ui/translation.h"

#include <gtest/gtest.h>

#include <string>

using test_pstring::PStr;
using test_pstring::text;

namespace {

TEST(ByteStringEditing, ReplaceFirstOccurrence)
{
    const std::string word = "0123456789";
    const std::string before(120, 'a');
    const std::string after(120, 'b');
    const std::string replacement(30, 'r');
    const struct {
        std::string find, replacement, target;
        SInt32 ignoreCase;
        SInt32 position;
        std::string expected;
    } cases[] = {
        {"cat", "dog", "concatenate", 0, 4, "condogenate"},
        {"CAT", "dog", "concatenate", 0, 0, "concatenate"},
        {"CAT", "dog", "concatenate", 1, 4, "condogenate"},
        {"a", "b", "aaa", 0, 1, "baa"},
        {"end", "", "the end", 0, 5, "the "},
        {"", "x", "text", 0, 0, "text"},
        {"x", "y", "", 0, 0, ""},
        {"xyz", "y", "text", 0, 0, "text"},
        {word, replacement, before + word + after, 0, 121, (before + replacement + after).substr(0, 255)},
    };
    for (const auto& c : cases) {
        PStr find(c.find);
        PStr replacementText(c.replacement);
        PStr target(c.target);
        EXPECT_EQ(Replace_pStr_in_pStr(find, replacementText, target, c.ignoreCase), c.position) << c.target;
        EXPECT_EQ(text(target), c.expected);
        EXPECT_TRUE(target.guardIntact());
    }
}

TEST(ByteStringEditing, ReplaceAndRemoveCharacters)
{
    PStr s("a-b-c");
    Replace_All_Characters_with_in_pString(s, '-', '+');
    EXPECT_EQ(text(s), "a+b+c");

    for (auto remove : {Strip_Char_from_pStr, Remove_Char_from_pStr, pStr__Strip_Char}) {
        PStr t("-a--b-");
        remove(t, '-');
        EXPECT_EQ(text(t), "ab");
        PStr only("---");
        remove(only, '-');
        EXPECT_EQ(text(only), "");
    }
}

TEST(ByteStringEditing, TrimEndsAndStarts)
{
    const struct {
        std::string s, fromEnd, fromStart;
    } cases[] = {
        {"--ab--", "--ab", "ab--"},
        {"----", "", ""},
        {"ab", "ab", "ab"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        PStr a(c.s), b(c.s), d(c.s), e(c.s), f(c.s);
        EXPECT_EQ(Remove_Trailing_Chars(a, '-'), static_cast<StringPtr>(a));
        EXPECT_EQ(Trim_Char_from_end_of_pStr(b, '-'), 0);
        EXPECT_EQ(Strip_Trailing_Char('-', d), 0);
        EXPECT_EQ(Trim_Char_from_start_of_pStr(e, '-'), 0);
        EXPECT_EQ(Strip_Leading_Char('-', f), 0);
        EXPECT_EQ(text(a), c.fromEnd);
        EXPECT_EQ(text(b), c.fromEnd);
        EXPECT_EQ(text(d), c.fromEnd);
        EXPECT_EQ(text(e), c.fromStart);
        EXPECT_EQ(text(f), c.fromStart);
    }
}

TEST(ByteStringEditing, StripLastCharactersOfASet)
{
    const struct {
        std::string s, set, expected;
    } cases[] = {
        {"12.0.", ".0", "12"}, {"100", "0", "1"}, {"12.0.", "", "12.0."}, {"", ".", ""}, {"000", "0", ""},
    };
    for (const auto& c : cases) {
        PStr s(c.s);
        PStr set(c.set);
        Strip_Last_Character_if_any_of(s, set);
        EXPECT_EQ(text(s), c.expected);
    }
}

TEST(ByteStringEditing, StripBracketedParts)
{
    const struct {
        std::string s, expected;
    } cases[] = {
        {"Team (A) [x] B", "Team   B"},
        {"a (b (c) d) e", "a  d e"},
        {"keep {drop", "keep "},
        {"a]b", "ab"},
        {"(x]y", "y"},
    };
    for (const auto& c : cases) {
        PStr s(c.s);
        EXPECT_EQ(Strip_chars_inside_square_brackets(s), 0);
        EXPECT_EQ(text(s), c.expected);
    }
}

TEST(ByteStringEditing, DesensitisedKey)
{
    PStr s("a b-C \x8E");
    SInt32 removed = -1;
    Strip_Desensitise_pString(s, &removed);
    EXPECT_EQ(text(s), "AB-C");
    EXPECT_EQ(removed, 3);

    PStr kept("!`{~z\x7F\t");
    Strip_Desensitise_pString(kept, &removed);
    EXPECT_EQ(text(kept), "!`{~Z");
    EXPECT_EQ(removed, 2);
}

TEST(ByteStringEditing, ReverseAndSwap)
{
    for (auto reverse : {PString_Reverse, Reverse_Character_order}) {
        PStr s("abc");
        reverse(s);
        EXPECT_EQ(text(s), "cba");
    }

    const struct {
        SInt32 p, q, result;
        std::string expected;
    } cases[] = {
        {1, 3, 0, "cba"}, {2, 2, 0, "abc"}, {0, 1, -1, "abc"}, {1, 4, -1, "abc"}, {-1, 2, -1, "abc"},
    };
    for (const auto& c : cases) {
        PStr s("abc");
        EXPECT_EQ(Switch_char_Positions(s, c.p, c.q), c.result);
        EXPECT_EQ(text(s), c.expected);
    }
}

TEST(ByteStringEditing, Substring)
{
    const struct {
        SInt32 from, to;
        std::string expected;
    } cases[] = {
        {2, 4, "ell"}, {5, 5, "o"}, {1, 5, "Hello"}, {4, 2, "unchanged"}, {0, 2, "unchanged"}, {2, 6, "unchanged"},
    };
    for (const auto& c : cases) {
        PStr s("Hello");
        PStr out("unchanged");
        Get_Subtring(s, c.from, c.to, out);
        EXPECT_EQ(text(out), c.expected) << c.from << ".." << c.to;
    }
}

TEST(ByteStringEditing, ZeroPaddedNumbers)
{
    const struct {
        SInt32 n, width;
        std::string expected;
    } cases[] = {
        {7, 3, "007"}, {1234, 2, "1234"}, {-5, 4, "00-5"}, {0, 0, "0"}, {42, -3, "42"},
        {1, 1000, std::string(254, '0') + "1"},
    };
    for (const auto& c : cases) {
        PStr out("previous");
        EXPECT_EQ(NumToString_with_leading_0s(out, c.n, c.width), 0);
        EXPECT_EQ(text(out), c.expected);
        EXPECT_TRUE(out.guardIntact());
    }

    const struct {
        std::string s;
        SInt32 n;
        std::string expected;
    } padding[] = {
        {"IMG000", 12, "IMG012"}, {"00", 12345, "12345"}, {"", 0, "0"}, {"ab", -1, "-1"},
    };
    for (const auto& c : padding) {
        PStr s(c.s);
        Copy_Number_Into_Padding(s, c.n);
        EXPECT_EQ(text(s), c.expected);
    }
}

TEST(ByteStringEditing, NextWord)
{
    const struct {
        std::string s;
        SInt32 position;
        std::string word, separators;
    } cases[] = {
        {"  one two", 1, "one", " "},
        {"  one two", 7, "two", ""},
        {"  one two", 0, "one", " "},
        {"a\tb\nc d", 1, "a\tb\nc", " "},
        {"x\r\v y", 1, "x", "\r\v "},
        {"   ", 1, "", ""},
        {"abc", 9, "", ""},
    };
    for (const auto& c : cases) {
        PStr s(c.s);
        PStr word("old");
        PStr separators("old");
        EXPECT_EQ(Get_Next_Word(s, c.position, word, separators), 0);
        EXPECT_EQ(text(word), c.word) << c.s << " at " << c.position;
        EXPECT_EQ(text(separators), c.separators) << c.s << " at " << c.position;
    }
}

TEST(ByteStringEditing, Ordinals)
{
    const struct {
        SInt32 n;
        std::string expected;
    } cases[] = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},     {4, "4th"},     {11, "11th"},   {12, "12th"}, {13, "13th"},
        {21, "21st"}, {22, "22nd"}, {111, "111th"}, {112, "112th"}, {101, "101st"}, {0, "0th"},   {-3, "-3rd"},
    };
    for (const auto& c : cases) {
        PStr out;
        Get_Ordinal_Str(c.n, out);
        EXPECT_EQ(text(out), c.expected);
    }
}

TEST(ByteStringEditing, MonthNamesAndDates)
{
    ASSERT_EQ(gLANGUAGE, kLanguageEnglish);
    const struct {
        SInt32 month;
        std::string name, shortName;
    } cases[] = {
        {1, "January", "Jan"}, {5, "May", "May"}, {12, "December", "Dec"},
        {0, "Undefined month...", " "}, {13, "Undefined month...", " "},
    };
    for (const auto& c : cases) {
        PStr name;
        PStr shortName;
        Get_Month_pString(c.month, name);
        Get_Short_Month_pString(c.month, shortName);
        EXPECT_EQ(text(name), c.name);
        EXPECT_EQ(text(shortName), c.shortName);
    }

    PStr date;
    Get_Date_format_as_string(20, 2, 2022, date);
    EXPECT_EQ(text(date), "February, 20, 2022");
}

}  // namespace
