#include "core/text/text_handles.h"

#include "tests/core/pstring_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using test_pstring::PStr;

// A handle holding the bytes of text, disposed of with the object.
class TextHandle {
public:
    explicit TextHandle(std::string_view bytes = {}) : h_(NewHandle(static_cast<Size>(bytes.size())))
    {
        std::memcpy(*h_, bytes.data(), bytes.size());
    }
    ~TextHandle() { DisposeHandle(h_); }
    TextHandle(const TextHandle&) = delete;
    TextHandle& operator=(const TextHandle&) = delete;

    operator Handle() const { return h_; }
    std::string bytes() const { return {*h_, static_cast<std::size_t>(GetHandleSize(h_))}; }

private:
    Handle h_;
};

using namespace std::string_literals;

TEST(TextHandles, CopyByteStringIntoHandle)
{
    struct Case {
        void (*copy)(Handle, ConstStr255Param);
        std::string expected;
    };
    const Case cases[] = {
        {Copy_pStr_to_Hand_Cstr_xRL, "abc"},
        {Copy_pStr_to_Hand_Cstr_xRL_terminate_0, "abc\0"s},
        {[](Handle h, ConstStr255Param s) { Copy_pStr_to_HandleStr__LR(s, h); }, "abc\0"s},
        {[](Handle h, ConstStr255Param s) { Copy_pStr_to_HandleStr_no_zero_termination(s, h); }, "abc"},
    };
    for (const Case& c : cases) {
        TextHandle h("much longer old text");
        c.copy(h, PStr("abc"));
        EXPECT_EQ(h.bytes(), c.expected);
        c.copy(nullptr, PStr("abc"));   // logged, nothing else
    }
}

TEST(TextHandles, AppendsTextAndNumbers)
{
    TextHandle h("x=");
    Concat_pStr_To_Hnd_Str(h, PStr("ab"));
    Concat_To_Hnd_Str(h, -42L);
    Concat_To_Hnd_Str(h, 2.5, 2);
    EXPECT_EQ(h.bytes(), "x=ab-422.50");
}

TEST(TextHandles, CopyHandleIntoByteString)
{
    struct Case {
        std::string bytes;
        std::string lr;
        SInt32 lrResult;
        std::string direct;
    };
    const Case cases[] = {
        {"abc\0"s, "abc", 3, "bc"},
        {"\3abc"s, "\3abc"s, 4, "abc"},
        {std::string(300, 'x'), std::string(255, 'x'), 255, std::string(254, 'x')},
        {"", "", -1, ""},
    };
    for (const Case& c : cases) {
        TextHandle h(c.bytes);
        PStr out("old");
        EXPECT_EQ(Copy_Hand_Cstr_to_pStr__LR(h, out), c.lrResult);
        EXPECT_EQ(test_pstring::text(out), c.lr);
        Copy_Hand_Cstr_to_pStr_Direct(h, out);
        EXPECT_EQ(test_pstring::text(out), c.direct);
        EXPECT_TRUE(out.guardIntact());
    }
}

TEST(TextHandles, CopiesAndJoinsHandles)
{
    TextHandle destination("old text");
    TextHandle source("abc");
    Copy_C_Handle_Strings_xRL(destination, source);
    EXPECT_EQ(destination.bytes(), "abc");
    Copy_C_Handle_Strings_xRL(destination, nullptr);
    EXPECT_EQ(destination.bytes(), "abc");

    Concat_C_Handle_Strings(destination, source);
    EXPECT_EQ(destination.bytes(), "abcabc");
    Concat_C_Handle_Strings(destination, destination);
    EXPECT_EQ(destination.bytes(), "abcabcabcabc");
    Concat_C_Handle_Strings(destination, nullptr);
    EXPECT_EQ(destination.bytes(), "abcabcabcabc");
}

TEST(TextHandles, InsertsHandleAtOffset)
{
    struct Case {
        long offset;
        SInt32 result;
        std::string expected;
    };
    const Case cases[] = {
        {0, 0, "XYabc"},
        {2, 0, "abXYc"},
        {3, 0, "abcXY"},
        {-1, -1, "abc"},   // an offset out of range leaves the text as it was
        {4, -1, "abc"},
    };
    for (const Case& c : cases) {
        TextHandle h("abc");
        TextHandle source("XY");
        EXPECT_EQ(Insert_HandleStr_in_HandleStr_at(h, c.offset, source), c.result) << c.offset;
        EXPECT_EQ(h.bytes(), c.expected) << c.offset;
    }
    TextHandle h("abc");
    EXPECT_EQ(Insert_HandleStr_in_HandleStr_at(h, 1, h), 0);
    EXPECT_EQ(h.bytes(), "aabcbc");
    EXPECT_EQ(Insert_HandleStr_in_HandleStr_at(nullptr, 0, h), -1);
}

TEST(TextHandles, InsertsAndDeletesCharacters)
{
    struct Case {
        const char* name;
        SInt32 (*edit)(Handle);
        std::string expected;
    };
    const Case cases[] = {
        {"insert before start", [](Handle h) { return Insert_Character_in_HandleStr_at(h, -5, 'X'); }, "Xabcdef"},
        {"insert beyond end", [](Handle h) { return Insert_Character_in_HandleStr_at(h, 100, 'X'); }, "abcdefX"},
        {"insert inside", [](Handle h) { return Insert_Character_in_HandleStr_at(h, 2, 'X'); }, "abXcdef"},
        {"delete beyond end", [](Handle h) { return Delete_Character_in_HandleStr_at(h, 99); }, "abcde"},
        {"delete negative", [](Handle h) { return Delete_Character_in_HandleStr_at(h, -1); }, "abcdef"},
        {"delete first", [](Handle h) { return Delete_Character_in_HandleStr_at(h, 0); }, "bcdef"},
        {"delete range reversed", [](Handle h) { return Delete_Characters_in_HandleStr(h, 4, 1); }, "aef"},
        {"delete range", [](Handle h) { return Delete_Characters_in_HandleStr(h, 1, 4); }, "aef"},
        {"delete range past end", [](Handle h) { return Delete_Characters_in_HandleStr(h, 2, 7); }, "a"},
        {"delete range far past end", [](Handle h) { return Delete_Characters_in_HandleStr(h, 4, 20); }, ""},
        {"delete range from negative", [](Handle h) { return Delete_Characters_in_HandleStr(h, -3, 2); }, "cdef"},
    };
    for (const Case& c : cases) {
        TextHandle h("abcdef");
        EXPECT_EQ(c.edit(h), 0) << c.name;
        EXPECT_EQ(h.bytes(), c.expected) << c.name;
        EXPECT_EQ(c.edit(nullptr), -1) << c.name;
    }
}

TEST(TextHandles, ReplacesStripsAndSwapsBytes)
{
    TextHandle h("a-b-c-");
    EXPECT_EQ(Strip_Chars_from_C_Handle_String(h, '-'), 0);
    EXPECT_EQ(h.bytes(), "abc");
    Replace_All_Characters_with_in_Handle(h, 'b', 'B');
    EXPECT_EQ(h.bytes(), "aBc");

    TextHandle utf16("\0A\0B\0"s);
    EXPECT_EQ(CFSwap_all_chars_in_Handle_LITTLE_ENDIAN(utf16), 0);
    EXPECT_EQ(utf16.bytes(), "A\0B\0\0"s);
}

}  // namespace
