#include "core/text/words_lines.h"

#include "tests/core/pstring_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

// A string array of the texts (null for a null text), released with the object.
class StringArray {
public:
    explicit StringArray(const std::vector<const char*>& texts = {})
        : array_(CFArrayCreateMutable(kCFAllocatorDefault, 0, nullptr))
    {
        for (const char* text : texts)
            CFArrayAppendValue(array_, text ? CFStringCreateWithUTF8(text) : nullptr);
    }
    ~StringArray() { CFRelease_Array_and_contents(array_); }
    StringArray(const StringArray&) = delete;
    StringArray& operator=(const StringArray&) = delete;

    CFMutableArrayRef& ref() { return array_; }
    operator CFMutableArrayRef() const { return array_; }

private:
    CFMutableArrayRef array_;
};

Strings textsOf(CFArrayRef array)
{
    Strings texts;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        texts.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
    return texts;
}

CFRef<CFStringRef> string(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

TEST(WordsLines, BreaksTextIntoLines)
{
    struct Case {
        const char* text;
        const char* separators;   // null: no set
        Strings lines;
        Strings columns;   // with the placeholder "-"
    };
    const Case cases[] = {
        {"a,b,,c", ",", {"a", "b", "c"}, {"a", "b", "-", "c"}},
        {"a;b,c", ",;", {"a", "b", "c"}, {"a", "b", "c"}},
        {",a,", ",", {"a"}, {"-", "a"}},
        {"a,,", ",", {"a"}, {"a", "-"}},
        {"", ",", {}, {}},
        {"a,b", nullptr, {"a,b"}, {"a,b"}},
    };
    for (const Case& c : cases) {
        CFRef<CFStringRef> separators = c.separators ? string(c.separators) : CFRef<CFStringRef>();
        StringArray lines;
        CFString__Break_CFString_into_an_Array_of_lines(string(c.text), lines.ref(), separators);
        EXPECT_EQ(textsOf(lines), c.lines) << c.text;
        StringArray columns;
        CFString__Break_CFString_into_an_Array_of_lines_1402(string(c.text), columns.ref(), separators, string("-"));
        EXPECT_EQ(textsOf(columns), c.columns) << c.text;
    }
    CFMutableArrayRef created = nullptr;
    CFString__Break_CFString_into_an_Array_of_lines(string("a b"), created, string(" "));
    EXPECT_EQ(textsOf(created), (Strings{"a", "b"}));
    CFRelease_Array_and_contents(created);
}

TEST(WordsLines, BreaksTextAfterEverySeparatorWord)
{
    struct Case {
        const char* text;
        const char* word;
        Strings parts;
    };
    const Case cases[] = {
        {"one, two, three", ", ", {"one, ", "two, "}},
        {"one, two, three, ", ", ", {"one, ", "two, ", "three, "}},
        {"one two", ", ", {}},
        {"one, two", "", {}},
    };
    for (const Case& c : cases) {
        StringArray parts;
        CFString__Break_CFString_into_an_Array_of_lines_with_WORD(string(c.text), parts.ref(), string(c.word));
        EXPECT_EQ(textsOf(parts), c.parts) << c.text;
    }
}

TEST(WordsLines, ScansWords)
{
    CFRef<CFStringRef> text = string("  alpha beta");
    CFRef<CFStringRef> space = string(" ");
    CFIndex position = 0;
    UniChar separator = 'x';
    struct Step {
        const char* word;   // null: no word
        UniChar separator;
        CFIndex position;
    };
    const Step steps[] = {{"alpha", ' ', 7}, {"beta", 0, 12}, {nullptr, 0, 12}};
    for (const Step& step : steps) {
        auto word = CFRef<CFStringRef>::adopt(CFString__Get_Next_Word(position, text, space, separator));
        EXPECT_EQ(word ? CFStringToUTF8(word) : "(null)", step.word ? step.word : "(null)");
        EXPECT_EQ(separator, step.separator);
        EXPECT_EQ(position, step.position);
    }

    const std::vector<std::pair<SInt32, const char*>> nth = {{1, "alpha"}, {2, "beta"}, {3, nullptr}, {0, nullptr}};
    for (const auto& [n, expected] : nth) {
        auto word = CFRef<CFStringRef>::adopt(CFString__Get_Nth_Word(n, text, space, separator));
        EXPECT_EQ(word ? CFStringToUTF8(word) : "(null)", expected ? expected : "(null)") << n;
    }
}

TEST(WordsLines, CharacterZeroNeverSeparates)
{
    const UniChar setCharacters[] = {0, ' '};
    auto separators = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(kCFAllocatorDefault, setCharacters, 2));
    CFIndex position = 0;
    UniChar separator = 0;
    auto word = CFRef<CFStringRef>::adopt(CFString__Get_Next_Word(position, string("a\0b c"s), separators, separator));
    EXPECT_EQ(CFStringToUTF8(word), "a\0b"s);
    EXPECT_EQ(separator, ' ');
}

TEST(WordsLines, RearrangesArrays)
{
    struct Case {
        const char* name;
        std::vector<const char*> items;
        void (*operation)(CFMutableArrayRef);
        Strings expected;
    };
    const Case cases[] = {
        {"duplicates", {"b", "a", "b", "c", "a"}, [](CFMutableArrayRef a) { CFArray__Remove_duplicate_Items(a); },
         {"b", "a", "c"}},
        {"by length", {"bb", "a", "ccc"}, [](CFMutableArrayRef a) { CFArray__Sort_Items_by_Length(a); },
         {"ccc", "bb", "a"}},
        {"by length, equals swapped out of order", {"x", "y", "zz"},
         [](CFMutableArrayRef a) { CFArray__Sort_Items_by_Length(a); }, {"zz", "y", "x"}},
        {"reversed", {"a", "b", "c"}, [](CFMutableArrayRef a) { CFArray__Reverse_Order(a); }, {"c", "b", "a"}},
        {"alphabetically", {"b", "C", "a"},
         [](CFMutableArrayRef a) { CFArray__Sort_Items_Alphabetically(a, kCFCompareCaseInsensitive); },
         {"a", "b", "C"}},
        {"trimmed", {" a ", "\tb\n", "c"},
         [](CFMutableArrayRef a) { CFString__TrimWhiteSpace_for_all_items_in_Array(a); }, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        StringArray array(c.items);
        c.operation(array);
        EXPECT_EQ(textsOf(array), c.expected) << c.name;
    }
    EXPECT_EQ(CFString__TrimWhiteSpace_for_all_items_in_Array(nullptr), -1);
}

TEST(WordsLines, FindsSmallestItem)
{
    StringArray array({"b", "a", "c", "a"});
    struct Case {
        CFIndex from, to, result;
    };
    const Case cases[] = {{0, 3, 1}, {2, 3, 3}, {2, 2, 2}, {-1, 2, -1}, {0, 4, -2}, {3, 1, 3}};
    for (const Case& c : cases) {
        CFIndex index = 99;
        EXPECT_EQ(CFString__Array_Sort_Alphabetically_Get_Smallest_Value(array, c.from, c.to, index, 0), c.result);
        EXPECT_EQ(index, c.result);
    }
    CFIndex index = 99;
    EXPECT_EQ(CFString__Array_Sort_Alphabetically_Get_Smallest_Value(nullptr, 0, 0, index, 0), -1);
}

TEST(WordsLines, CopiesAndReleasesArrays)
{
    StringArray array({"a", nullptr, "b"});
    CFMutableArrayRef copy = CFArray__Create_Copy_cfStrs(array);
    EXPECT_EQ(textsOf(copy), (Strings{"a", "b"}));

    auto item = static_cast<CFStringRef>(CFArrayGetValueAtIndex(copy, 0));
    CFRetain(item);
    CFIndex held = CFGetRetainCount(item);
    CFRelease_Array_and_contents(copy);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(CFGetRetainCount(item), held - 1);
    CFRelease(item);

    EXPECT_EQ(CFArray__Create_Copy_cfStrs(nullptr), nullptr);
    EXPECT_EQ(CFRelease_Array_and_contents(copy), 0);   // null: nothing
}

// Carriage-return word lists.
class WordList {
public:
    explicit WordList(std::string_view bytes) : h_(NewHandle(static_cast<Size>(bytes.size())))
    {
        std::memcpy(*h_, bytes.data(), bytes.size());
    }
    ~WordList() { DisposeHandle(h_); }
    WordList(const WordList&) = delete;
    WordList& operator=(const WordList&) = delete;
    operator Handle() const { return h_; }

private:
    Handle h_;
};

TEST(WordsLines, CountsCarriageReturnWords)
{
    const std::pair<const char*, SInt32> cases[] = {{"a\rb", 2}, {"a\rb\r", 2}, {"\r\r", 2}, {"a", 1}, {"", 0}};
    for (const auto& [bytes, count] : cases)
        EXPECT_EQ(Get_The_Total_Number_CR_separated_words_in_cStr_Handle(WordList(bytes)), count) << bytes;
    EXPECT_EQ(Get_The_Total_Number_CR_separated_words_in_cStr_Handle(nullptr), 0);
}

TEST(WordsLines, FindsWordInCarriageReturnList)
{
    const std::string longRun(300, 'x');
    struct Case {
        std::string list;
        std::string word;
        SInt32 found;
    };
    const Case cases[] = {
        {"alpha\r\rbeta", "beta", 1},
        {"alpha\r\rbeta", "alpha", 1},
        {"alpha\r\rbeta", "Beta", 0},
        {"alpha\r\rbeta", "alp", 0},
        {"alpha\r\rbeta", "", 0},
        {longRun, std::string(255, 'x'), 1},
        {longRun, std::string(45, 'x'), 1},
        {std::string(1000001, 'x') + "\rbeta", "beta", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Is_pStr_in_cStr_Handle_separated_by_CRs(test_pstring::PStr(c.word), WordList(c.list)), c.found)
            << c.word;
    EXPECT_EQ(Is_pStr_in_cStr_Handle_separated_by_CRs(test_pstring::PStr("a"), nullptr), 0);
}

TEST(WordsLines, GetsNthCarriageReturnWord)
{
    WordList list("a\r\rbc");
    struct Case {
        SInt32 n;
        std::string word;
        long start, end;
    };
    const Case cases[] = {{1, "a", 0, 1}, {2, "", 2, 2}, {3, "bc", 3, 4}, {4, "", -1, -1}, {0, "", -1, -1}};
    for (const Case& c : cases) {
        test_pstring::PStr out("old");
        long start = 99, end = 99;
        EXPECT_EQ(Get_Nth_WORD_as_pStr_in_CR_separated_words_in_cStr_Handle(c.n, list, out, start, end), 0);
        EXPECT_EQ(test_pstring::text(out), c.word) << c.n;
        EXPECT_EQ(start, c.start) << c.n;
        EXPECT_EQ(end, c.end) << c.n;
    }
    test_pstring::PStr out;
    long start = 0, end = 0;
    Get_Nth_WORD_as_pStr_in_CR_separated_words_in_cStr_Handle(1, WordList(std::string(300, 'x')), out, start, end);
    EXPECT_EQ(out.bytes[0], 255);
    EXPECT_EQ(end, 299);
    EXPECT_TRUE(out.guardIntact());
}

}  // namespace
