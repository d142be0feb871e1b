#include "core/text/string_conversions.h"

#include "tests/core/pstring_helpers.h"
#include "ui/translation.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testsupport::cfText;

using test_pstring::PStr;
using test_pstring::text;

namespace {

std::string utf8(CFStringRef s)
{
    return CFStringToUTF8(s);
}

std::u16string units(const HFSUniStr255& name)
{
    return {name.unicode, name.length};
}

// Every test starts under the English interface with no remembered encoding.
class StringConversions : public testing::Test {
protected:
    void SetUp() override { sg_ENCODER_last_suggessful_encoding = -1; }
    void TearDown() override
    {
        gLANGUAGE = kLanguageEnglish;
        sg_ENCODER_last_suggessful_encoding = -1;
    }
};

TEST_F(StringConversions, ByteStringsFollowTheInterfaceLanguage)
{
    PStr plusMinus("\xB1");   // Mac Roman plus-minus sign, Shift_JIS half-width katakana A
    CFStringRef out = nullptr;
    Copy_pStr_to_cfString(plusMinus, &out);
    EXPECT_EQ(utf8(out), "\u00B1");

    gLANGUAGE = kLanguageJapanese;
    Copy_pStr_to_cfString(plusMinus, &out);
    EXPECT_EQ(utf8(out), "\uFF71");

    Copy_pStr_to_cfString(plusMinus, &out, kCFStringEncodingMacRoman);
    EXPECT_EQ(utf8(out), "\u00B1");

    Copy_pStr_to_cfString(PSTR("\x82"), &out);   // a lone lead byte
    EXPECT_EQ(out, nullptr);
}

TEST_F(StringConversions, CopyReleasesThePreviousString)
{
    CFStringRef held = CFStringCreateWithUTF8("held");
    CFRetain(held);
    CFStringRef out = held;
    Copy_pStr_to_cfString(PSTR("new"), &out);
    EXPECT_EQ(CFGetRetainCount(held), 1);
    EXPECT_EQ(utf8(out), "new");
    CFRelease(held);

    CFMutableStringRef mutableOut = nullptr;
    Copy_pStr_to_cfMutableString(PSTR("ab"), &mutableOut);
    CFStringAppend(mutableOut, CFSTR("c"));
    EXPECT_EQ(utf8(mutableOut), "abc");
    Copy_pStr_to_cfMutableString(PSTR("x"), &mutableOut);
    EXPECT_EQ(utf8(mutableOut), "x");
    CFRelease(mutableOut);
    CFRelease(out);
}

TEST_F(StringConversions, AppendingByteStringsAndNumbers)
{
    NSAutoreleasePool pool;
    EXPECT_EQ(utf8(Copy_pStr_to_NSString(PSTR("Caf\x8E"))), "Caf\u00E9");

    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    EXPECT_EQ(CFString__Append_pStr(text, PSTR("a")), 0);
    Concat_(text.get(), PSTR("b"));
    Concat_(text.get(), -12L);
    EXPECT_EQ(utf8(text), "ab-12");
    EXPECT_EQ(CFString__Append_pStr(nullptr, PSTR("a")), -1);
    Concat_(static_cast<CFMutableStringRef>(nullptr), PSTR("a"));
}

TEST_F(StringConversions, CFStringsIntoByteStrings)
{
    const struct {
        std::string s;
        SInt32 result;
        std::string expected;
    } cases[] = {
        {"abc", 0, "abc"},
        {"", -1, ""},
        {"Caf\u00E9", 0, "Caf\x8E"},
        {std::string(255, 'a'), 0, std::string(255, 'a')},
        {std::string(256, 'a'), 0, ""},
        {std::string(300, 'a'), 0, ""},
        {"\U0001F600", 0, ""},   // no encoding holds it
    };
    for (const auto& c : cases) {
        PStr out("old");
        EXPECT_EQ(Copy_CFString_to_pStr_multiByte(cfText(c.s), out), c.result) << c.s;
        EXPECT_EQ(text(out), c.expected) << c.s;
        EXPECT_TRUE(out.guardIntact());
    }
    PStr out("old");
    EXPECT_EQ(Copy_CFString_to_pStr(nullptr, out), -1);
    EXPECT_EQ(text(out), "");
}

TEST_F(StringConversions, RescuingEncodingIsRemembered)
{
    PStr out;
    EXPECT_EQ(Copy_CFString_to_pStr(cfText("\u65E5\u672C"), out), 0);
    EXPECT_EQ(text(out), "\x93\xFA\x96\x7B");
    EXPECT_EQ(sg_ENCODER_last_suggessful_encoding, static_cast<SInt32>(kCFStringEncodingMacJapanese));

    // The remembered encoding is tried first, and forgotten when it fails.
    EXPECT_EQ(Copy_CFString_to_pStr(cfText("abc"), out), 0);
    EXPECT_EQ(sg_ENCODER_last_suggessful_encoding, static_cast<SInt32>(kCFStringEncodingMacJapanese));
    EXPECT_EQ(Copy_CFString_to_pStr(cfText("\u00E9"), out), 0);
    EXPECT_EQ(text(out), "\x8E");
    EXPECT_EQ(sg_ENCODER_last_suggessful_encoding, -1);
}

TEST_F(StringConversions, HFSUnicodeNames)
{
    HFSUniStr255 name{};
    EXPECT_EQ(Copy_CFString_to_HFSUniStr255(cfText(std::string(300, 'n')), name), 0);
    EXPECT_EQ(units(name), std::u16string(255, u'n'));
    EXPECT_EQ(Copy_CFString_to_HFSUniStr255(nullptr, name), -1);
    EXPECT_EQ(name.length, 0);

    Copy_CFString_to_HFSUniStr255(cfText(std::string(250, 'n')), name);
    EXPECT_EQ(Concat_CFString_to_HFSUni(name, cfText("0123456789")), 0);
    EXPECT_EQ(units(name), std::u16string(250, u'n') + u"01234");
    EXPECT_EQ(Concat_CFString_to_HFSUni(name, nullptr), -1);

    Copy_pStr_to_HFSUniStr255(name, PSTR("a\xE9"));
    EXPECT_EQ(units(name), u"a\u00E9");
    Concat_(name, PSTR("x"));
    EXPECT_EQ(units(name), u"a\u00E9");

    HFSUniStr255 copy{};
    EXPECT_EQ(Copy_HFSUniStr255_to_HFSUniStr255(name, copy), 0);
    EXPECT_EQ(units(copy), units(name));
}

TEST_F(StringConversions, HFSUnicodeNamesIntoStrings)
{
    HFSUniStr255 name{};
    Copy_CFString_to_HFSUniStr255(cfText("Caf\u00E9"), name);
    HFSUniStr255 empty{};

    CFStringRef out = nullptr;
    Copy_HFSUniStr255_to_CFtring(name, &out);
    EXPECT_EQ(utf8(out), "Caf\u00E9");
    CFStringRef first = out;
    Copy_HFSUniStr255_to_CFtring(name, &out);   // refuses to overwrite
    EXPECT_EQ(out, first);
    CFRelease(out);
    out = nullptr;
    Copy_HFSUniStr255_to_CFtring(empty, &out);
    EXPECT_EQ(out, nullptr);

    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    CFStringAppend(text, CFSTR(">"));
    Copy_HFSUniStr255_to_CFMutableString(text, name);
    EXPECT_EQ(utf8(text), ">Caf\u00E9");
    Copy_HFSUniStr255_to_CFMutableString(nullptr, name);

    PStr bytes("old");
    Copy_HFSUniStr255_to_pStr(bytes, empty);
    EXPECT_EQ(test_pstring::text(bytes), "old");
    Copy_HFSUniStr255_to_pStr(bytes, name);
    EXPECT_EQ(test_pstring::text(bytes), "Caf\x8E");
}

TEST_F(StringConversions, HandleBytesBecomeCharacters)
{
    EXPECT_EQ(Copy_Handle_to_CFStringRef(nullptr, nullptr), -1);

    const char bytes[] = {'A', '\x8E', '\0', 'B'};
    Handle handle = NewHandle(sizeof bytes);
    std::memcpy(*handle, bytes, sizeof bytes);
    CFMutableStringRef text = nullptr;
    EXPECT_EQ(Copy_Handle_to_CFStringRef(handle, &text), 0);
    EXPECT_EQ(Copy_Handle_to_CFStringRef(handle, &text), 0);
    EXPECT_EQ(text->characters(), std::u16string(u"A\u00E9\0BA\u00E9\0B", 8));
    CFRelease(text);
    DisposeHandle(handle);

    Handle everyByte = NewHandle(256);
    for (int i = 0; i < 256; ++i)
        (*everyByte)[i] = static_cast<char>(i);
    text = nullptr;
    EXPECT_EQ(Copy_Handle_to_CFStringRef(everyByte, &text), 0);
    EXPECT_EQ(CFStringGetLength(text), 256);
    CFRelease(text);
    DisposeHandle(everyByte);
}

TEST_F(StringConversions, LanguageTableNames)
{
    const struct {
        SInt32 language;
        std::string expected;
    } cases[] = {
        {kLanguageEnglish, "TRANS_MAIN_English"}, {kLanguageAustralian, "TRANS_MAIN_Aus_English"},
        {kLanguageFrench, "TRANS_MAIN_French"},   {kLanguageChineseSimplified, "TRANS_MAIN_Chinese_Sim"},
        {7, "TRANS_MAIN_UNNAMED"},
    };
    for (const auto& c : cases) {
        PStr out;
        EXPECT_EQ(TRANSLATE_v2__Get_File_Name_Extension_for_Language(c.language, PSTR("TRANS_MAIN"), out), 0);
        EXPECT_EQ(text(out), c.expected);
    }
}

TEST_F(StringConversions, KeyNames)
{
    NSAutoreleasePool pool;
    const struct {
        UInt16 code;
        Boolean shift, control, option, command;
        std::string expected;
    } cases[] = {
        {0, 1, 0, 0, 1, "shift & command & A"},
        {12, 0, 1, 1, 0, "control & option & Q"},
        {87, 0, 0, 0, 0, "5 (keypad)"},
        {53, 0, 0, 1, 0, "option & \u238B"},
        {76, 0, 0, 0, 0, "\x03"},
        {52, 0, 0, 0, 0, "enter (keypad)"},
        {71, 0, 0, 0, 0, "clear (keypad)"},
        {122, 0, 0, 0, 1, "command & F1"},
        {126, 0, 0, 0, 0, "\u2191"},
        {49, 0, 0, 0, 0, "space bar"},
        {57, 1, 0, 0, 0, "shift & "},   // caps lock gives no character
        {10, 0, 0, 0, 0, "\u00A7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(KEY__Get_international_Key_from_KEYCODE(c.code, c.shift, c.control, c.option, c.command)),
                  c.expected)
            << c.code;
}

}  // namespace
