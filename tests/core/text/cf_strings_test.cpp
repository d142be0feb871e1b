#include "core/text/cf_strings.h"
#include "core/text/bytestring_editing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>

namespace {

using Mutable = CFRef<CFMutableStringRef>;
using Text = CFRef<CFStringRef>;

Text text(const char* utf8) { return Text::adopt(CFStringCreateWithUTF8(utf8)); }

Mutable mutableText(const char* utf8)
{
    Text source = text(utf8);
    return Mutable::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, source));
}

std::string utf8(CFStringRef string) { return CFStringToUTF8(string); }

TEST(CFStrings, BeginsWithComparesTheShorterLength)
{
    struct Case {
        const char* string;
        const char* prefix;
        SInt32 expected;
    };
    const Case cases[] = {
        {"ab", "abc", 1}, {"abc", "ab", 1}, {"abc", "abd", 0}, {"abc", "", 1}, {"", "abc", 1}, {"abc", "b", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFString__Begins_with(text(c.string), text(c.prefix)), c.expected) << c.string << " " << c.prefix;
        EXPECT_EQ(CFString__Does_String_begin_with(text(c.string), text(c.prefix)), c.expected);
    }
    EXPECT_EQ(CFString__Begins_with(nullptr, text("a")), 0);
    EXPECT_EQ(CFString__Begins_with(text("a"), nullptr), 0);
}

TEST(CFStrings, SearchesAndComparesWithOptions)
{
    EXPECT_EQ(CFString__Find(text("Hello"), text("ELL"), kCFCompareCaseInsensitive), 1);
    EXPECT_EQ(CFString__Find(text("Hello"), text("ELL"), 0), 0);
    EXPECT_EQ(CFString__Find(nullptr, text("a"), 0), 0);
    EXPECT_EQ(CFString__Equal(text("abc"), text("ABC"), kCFCompareCaseInsensitive), 1);
    EXPECT_EQ(CFString__Equal(text("abc"), text("ABC"), 0), 0);
    EXPECT_EQ(CFString__Equal(nullptr, nullptr, 0), 0);
    EXPECT_EQ(CFString__Is_CFString_in_CFString(text("ELL"), text("Hello"), 0), 1);
    EXPECT_EQ(CFString__Is_CFString_in_CFString(text("ELL"), text("Hello"), 1), 0);
    EXPECT_EQ(ROZevaza_rintains(text("Hello"), text("ell")), 1);
    EXPECT_EQ(ROZevaza_rintains(text("Hello"), text("ELL")), 0);
    EXPECT_EQ(ROZevaza_rintains(nullptr, text("ell")), 0);
}

TEST(CFStrings, FindsCharacters)
{
    EXPECT_EQ(CFString__Is_Char_in_CFString(u'e', text("hello")), u'e');
    EXPECT_EQ(CFString__Is_Char_in_CFString(u'z', text("hello")), 0);
    EXPECT_EQ(CFString__Is_Char_in_CFString(text("hello"), text("xol")), u'l');   // string order, not set order
    EXPECT_EQ(CFString__Is_Char_in_CFString(text("hello"), text("xyz")), 0);

    struct OnlyCase {
        const char* string;
        const char* set;
        SInt32 expected;
    };
    for (const OnlyCase& c : {OnlyCase{"123", "0123456789", 1}, OnlyCase{"12a", "0123456789", 0},
                              OnlyCase{"", "0123456789", 0}, OnlyCase{"1", "", 0}})
        EXPECT_EQ(CFString__Does_string_only_contain(text(c.string), text(c.set)), c.expected) << c.string;

    EXPECT_EQ(CFString__Count_Chars_of_this_Type(text("a.b.c"), u'.'), 2);
    EXPECT_EQ(All_Characters_Are(text("aaa"), u'a'), 1);
    EXPECT_EQ(All_Characters_Are(text("aab"), u'a'), 0);
    EXPECT_EQ(All_Characters_Are(text(""), u'a'), 0);
    EXPECT_EQ(CFString__Get_last_position_of_Char_in_CFString(u'.', text("a.b.c")), 3);
    EXPECT_EQ(CFString__Get_last_position_of_Char_in_CFString(u'.', text("")), -1);
    EXPECT_EQ(NSString__find_last_position_of_character(text("abc"), u'.'), -1);

    UniChar last = u'x';
    EXPECT_EQ(CFString__Get_last_Char_in_CFString(text("abc"), last), 0);
    EXPECT_EQ(last, u'c');
    EXPECT_EQ(CFString__Get_last_Char_in_CFString(text(""), last), -1);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(NSString__is_first_char(text("abc"), u'a'), 1);
    EXPECT_EQ(NSString__is_last_char(text("abc"), u'c'), 1);
    EXPECT_EQ(NSString__is_last_char(text(""), u'\0'), 0);
}

TEST(CFStrings, CountsRunsAtTheEnds)
{
    struct Case {
        const char* string;
        CFIndex atStart;
        CFIndex atEnd;
    };
    const Case cases[] = {{"00123", 2, 0}, {"000", 0, 0}, {"1200", 0, 2}, {"", 0, 0}, {"0", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(NSString__count_characters_at_start(text(c.string), u'0'), c.atStart) << c.string;
        EXPECT_EQ(NSString__count_characters_at_end(text(c.string), u'0'), c.atEnd) << c.string;
    }
}

TEST(CFStrings, FindsNextAndPreviousMembersOfASet)
{
    Text s = text("a,b;c");
    Text set = text(",;");
    struct Case {
        CFIndex from;
        CFIndex next;
        CFIndex previous;
    };
    const Case cases[] = {{0, 1, -1}, {1, 1, 1}, {2, 3, 1}, {4, -1, 3}, {5, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(NSString__Get_Position_of_NEXT_Character(s, c.from, set), c.next) << c.from;
        EXPECT_EQ(NSString__Get_Position_of_PREVIOUS_Character(s, c.from, set), c.previous) << c.from;
    }
    EXPECT_EQ(NSString__Get_Position_of_NEXT_Character(nullptr, 0, set), -1);
}

TEST(CFStrings, EditsMutableStrings)
{
    struct Case {
        const char* name;
        const char* input;
        std::function<long(CFMutableStringRef)> edit;
        const char* expected;
        long result;
    };
    const UniChar nul = 0;
    const Case cases[] = {
        {"delete first", "abc", CFString__Delete_First_Char, "bc", 0},
        {"delete first of empty", "", CFString__Delete_First_Char, "", -1},
        {"delete last", "abc", CFString__Delete_last_char, "ab", 0},
        {"delete inside", "abc", [](auto s) { CFString__Delete_Character_at_position(s, 1); return 0; }, "ac", 0},
        {"delete at length", "abc", [](auto s) { CFString__Delete_Character_at_position(s, 3); return 0; }, "abc", 0},
        {"delete negative", "abc", [](auto s) { CFString__Delete_Character_at_position(s, -1); return 0; }, "abc", 0},
        {"delete every", "a-b-c", [](auto s) { CFString__Delete_Character(s, u'-'); return 0; }, "abc", 0},
        {"strip", "a-b-c", [](auto s) { Strip_Char_from_cfStr(s, u'-'); return 0; }, "abc", 0},
        {"from start", " \t x y", [](auto s) { CFString__Delete_Characters_from_Start(s, CFSTR(" \t")); return 0; },
         "x y", 0},
        {"replace", "a.b.c", [](auto s) { return CFString__Replace_Character(s, u'.', u'/'); }, "a/b/c", 2},
        {"swap", "a-b", [](auto s) { return CFString__Swap_Chars(s, u'-', u'+'); }, "a+b", 0},
        {"swap to 0 deletes", "a-b-c", [](auto s) { return CFString__Swap_Chars(s, u'-', 0); }, "abc", 0},
        {"swap empty", "", [](auto s) { return CFString__Swap_Chars(s, u'-', u'+'); }, "", -2},
        {"all except", "a1b2", [](auto s) { return CFString__Replace_all_characters_with_char_except_for(s, u'x', CFSTR("12")); },
         "x1x2", 0},
        {"all except none", "a1", [](auto s) { return CFString__Replace_all_characters_with_char_except_for(s, u'x', CFSTR("")); },
         "xx", 0},
        {"limit", "abcdef", [](auto s) { return CFString__Limit_cfMut_Length(s, 3); }, "abc", 0},
        {"limit negative", "abcdef", [](auto s) { return CFString__Limit_cfMut_Length(s, -1); }, "abcdef", 0},
        {"limit with suffix", "abcdefghijklmnopqrst",
         [](auto s) { return CFString__Limit_cfMut_Length(s, 10, CFSTR("...")); }, "abcdefghij...", 0},
        {"limit at length", "abcdefghij", [](auto s) { return CFString__Limit_cfMut_Length(s, 10, CFSTR("...")); },
         "abcdefghij", 0},
        {"clear", "abc", CFString__Clear_Contents, "", 0},
        {"find and replace", "a cat, a Cat",
         [](auto s) { return CFString__Find_and_Replace(s, CFSTR("cat"), CFSTR("dog"), 0); }, "a dog, a Cat", 1},
        {"find and replace ignoring case", "a cat, a Cat",
         [](auto s) { return CFString__Find_and_Replace(s, CFSTR("cat"), CFSTR("dog"), kCFCompareCaseInsensitive); },
         "a dog, a dog", 2},
        {"find and replace null", "a cat",
         [](auto s) { return CFString__Find_and_Replace(s, CFSTR("cat"), nullptr, 0); }, "a cat", 0},
        {"Cocoa find and replace", "Cat catalog CAT",
         [](auto s) { return NSString__Find_and_Replace(s, CFSTR("cat"), CFSTR("dog")); }, "dog dogalog dog", 0},
        {"Cocoa insert at length", "abc", [](auto s) { NSString__Insert_char(s, u'x', 3); return 0; }, "abc", 0},
        {"Cocoa insert", "abc", [](auto s) { NSString__Insert_char(s, u'x', 2); return 0; }, "abxc", 0},
        {"Cocoa append", "ab", [](auto s) { NSString__Append_Char(s, u'c'); return 0; }, "abc", 0},
        {"Cocoa delete from end", "axbxx", [](auto s) { NSString__delete_Char_from_end(s, u'x'); return 0; }, "axb", 0},
        {"Cocoa delete", "axbxx", [](auto s) { NSString__delete_Char(s, u'x'); return 0; }, "ab", 0},
        {"Cocoa swap clamped", "abc", [](auto s) { NSString__Swap_Chars(s, 0, 99); return 0; }, "cba", 0},
        {"Cocoa swap negative", "abc", [](auto s) { NSString__Swap_Chars(s, -5, 1); return 0; }, "bac", 0},
    };
    for (const Case& c : cases) {
        Mutable s = mutableText(c.input);
        EXPECT_EQ(c.edit(s), c.result) << c.name;
        EXPECT_EQ(utf8(s), c.expected) << c.name;
    }

    // A character 0 at the start is never deleted, even when the set holds it.
    Mutable zeroFirst = Mutable::adopt(CFStringCreateMutable(kCFAllocatorDefault, 0));
    CFStringAppendCharacters(zeroFirst, &nul, 1);
    CFStringAppend(zeroFirst, CFSTR("a"));
    Text zeroSet = Text::adopt(CFStringCreateWithCharacters(kCFAllocatorDefault, &nul, 1));
    CFString__Delete_Characters_from_Start(zeroFirst, zeroSet);
    EXPECT_EQ(CFStringGetLength(zeroFirst), 2);

    EXPECT_EQ(CFString__Delete_First_Char(nullptr), -1);
    EXPECT_EQ(CFString__Swap_Chars(nullptr, u'a', u'b'), -1);
    EXPECT_EQ(CFString__Clear_Contents(nullptr), -1);
    EXPECT_EQ(NSString__Find_and_Replace(nullptr, CFSTR("a"), CFSTR("b")), -1);
}

TEST(CFStrings, RemovesABracketedNumberAtTheEnd)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"Match [12]", "Match "}, {"Game [2]", "Game "}, {"[1]", ""},           {"Match [x2]", "Match [x2]"},
        {"Match []", "Match []"}, {"Match (2)", "Match (2)"}, {"2]", "2]"}, {"a [1] b", "a [1] b"},
    };
    for (const Case& c : cases) {
        Mutable s = mutableText(c.input);
        EXPECT_EQ(CFString__Removed_Bracketed_version_number_from_end_of_string__707(s), 0);
        EXPECT_EQ(utf8(s), c.expected) << c.input;
    }
    EXPECT_EQ(CFString__Removed_Bracketed_version_number_from_end_of_string__707(nullptr), -1);
}

TEST(CFStrings, ReplacesInAnImmutableStringAndReleasesTheOld)
{
    CFStringRef s = CFStringCreateWithUTF8("one two one");
    CFStringRef old = s;
    CFRetain(old);
    EXPECT_EQ(CFString__Find_and_Replace_in_non_mutable_string(s, CFSTR("one"), CFSTR("1"), 0), 2);
    EXPECT_EQ(utf8(s), "1 two 1");
    EXPECT_NE(s, old);
    EXPECT_EQ(CFGetRetainCount(old), 1);   // the function gave its reference back
    CFRelease(old);

    CFStringRef kept = s;
    EXPECT_EQ(CFString__Find_and_Replace_in_non_mutable_string(s, nullptr, CFSTR("x"), 0), 0);
    EXPECT_EQ(s, kept);
    CFRelease(s);
}

TEST(CFStrings, MakesSubstringsAndCopies)
{
    struct Case {
        const char* input;
        CFIndex first;
        CFIndex last;
        const char* expected;   // null: no string
    };
    const Case cases[] = {
        {"Hello", 1, 99, "ello"}, {"Hello", 3, 1, nullptr}, {"Hello", 0, 0, "H"},
        {"Hello", -1, 2, nullptr}, {"", 0, 0, nullptr},     {"Hello", 7, 9, nullptr},
    };
    for (const Case& c : cases) {
        Mutable sub = Mutable::adopt(CFString__Create_with_SubString(text(c.input), c.first, c.last));
        if (c.expected)
            EXPECT_EQ(utf8(sub), c.expected) << c.first << ".." << c.last;
        else
            EXPECT_EQ(sub.get(), nullptr) << c.first << ".." << c.last;
    }

    NSAutoreleasePool pool;
    NSMutableString* empty = NSString__Create_Mutable_Copy(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CFStringGetLength(empty), 0);
    Text source = text("abc");
    NSMutableString* copy = NSString__Create_Mutable_Copy(source);
    NSString__Append_Char(copy, u'd');
    EXPECT_EQ(utf8(copy), "abcd");
    EXPECT_EQ(utf8(source), "abc");
}

TEST(CFStrings, UniqueIdsAreDistinctAndWellFormed)
{
    NSAutoreleasePool pool;
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string id = utf8(i % 2 ? Unique_ID_ns() : unique_ID());
        ASSERT_EQ(id.size(), 36u);
        for (std::size_t k = 0; k < id.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(id[k], '-') << id;
            else
                EXPECT_TRUE(std::isdigit(id[k]) || (id[k] >= 'A' && id[k] <= 'F')) << id;
        }
        EXPECT_TRUE(seen.insert(id).second);
    }
}

TEST(CFStrings, RunsCommandsWithoutAShell)
{
    struct Case {
        const char* command;
        const char* output;   // "" also for a refused command
    };
    const Case cases[] = {
        {"echo hi", "hi\n"},
        {"printf '%s|' 'a b' \"c d\" e\\ f '' ", "a b|c d|e f||"},
        {"echo 'a;b' \"x|y\"", "a;b x|y\n"},
        {"echo \"\\$HOME\"", "$HOME\n"},
        {"echo hi; echo there", ""},
        {"echo $(id)", ""},
        {"echo \"$HOME\"", ""},
        {"echo hi > out", ""},
        {"echo 'open", ""},
        {"quillmatch-no-such-program", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        Mutable output = Mutable::adopt(UNIX__get_CFString(text(c.command)));
        ASSERT_NE(output.get(), nullptr) << c.command;
        EXPECT_EQ(utf8(output), c.output) << c.command;
    }

    // The command ends at its first character beyond U+00FF; Latin-1 letters arrive as UTF-8.
    Mutable cut = Mutable::adopt(UNIX__get_CFString(text("echo h\xC3\xA9\xC4\x80 there")));
    EXPECT_EQ(utf8(cut), "h\xC3\xA9\n");

    EXPECT_EQ(UNIX__send_command_to_system(nullptr), -1);
    EXPECT_EQ(UNIX__send_command_to_system(text("")), -1);
    EXPECT_EQ(UNIX__send_command_to_system(text("true")), 0);
    EXPECT_EQ(UNIX__send_command_to_system(text("echo a | cat")), -1);
}

}  // namespace

TEST(SmallUtilities, FirstNonDigitPositionAndCharacterReplacement)
{
    const std::pair<const char*, CFIndex> cases[] = {{"123ab", 3}, {"abc", 0}, {"2024", 0}, {"", 0}, {"12 3", 2}};
    for (const auto& [text, position] : cases) {
        const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
        EXPECT_EQ(NSString__get_pos_of_first_non_numerical_character(string.get()), position) << text;
    }
    EXPECT_EQ(NSString__get_pos_of_first_non_numerical_character(nullptr), 0);
    Str255 s = {5, 'a', '/', 'b', '/', 'c'};
    EXPECT_EQ(Replace_char_in_pStr(s, '/', '-'), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 1), s[0]), "a-b-c");
}
