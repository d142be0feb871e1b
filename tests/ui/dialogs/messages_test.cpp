// Messages and alerts: kinds and answers, button titles, inserts, and the message forms.
#include "core/text/bytestrings.h"
#include "core/flags.h"
#include "support/environment.h"
#include "tests/ui/translation_support.h"
#include "ui/dialogs/messages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using translation_test::string;
using translation_test::utf8;

CFRef<CFMutableStringRef> mutableText(const std::string& text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, string(text)));
}

CFMutableStringRef unicodeValue(const char* text)
{
    return CFStringCreateMutableCopy(nullptr, 0, string(text));
}

std::string bytes(ConstStr255Param text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

class MessagesTest : public testing::Test {
protected:
    void TearDown() override
    {
        for (CFMutableStringRef* slot : {&g_Msg_REPLACE_1_cfMut, &g_Msg_REPLACE_2_cfMut, &g_Msg_REPLACE_3_cfMut,
                                         &g_Msg_REPLACE_4_cfMut, &g_Msg_REPLACE_5_cfMut}) {
            if (*slot)
                CFRelease(*slot);
            *slot = nullptr;
        }
        Clear_Message_Insert_Strings();
    }

    const platform::Alert& lastShown() const { return prompts.shown().back().alert; }

    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
};

TEST_F(MessagesTest, KindsGiveTheirButtonsAndAnswerTheirNumbers)
{
    struct Case {
        SInt32 kind;
        int chosen;
        SInt32 answer;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {0, 0, 1, {"OK"}},
        {kMsgKindYesNo, 0, 1, {"Yes", "No"}},
        {kMsgKindYesNo, 1, 2, {"Yes", "No"}},
        {kMsgKindYesNoCancel, 1, 2, {"Yes", "No", "Cancel"}},
        {kMsgKindYesNoCancel, 2, 3, {"Yes", "No", "Cancel"}},
        {kMsgKindYesNoCancel, 7, -1, {"Yes", "No", "Cancel"}},
    };
    for (const Case& c : cases) {
        prompts.queueAnswer(c.chosen);
        EXPECT_EQ(Msg_cf(c.kind, CFSTR("Go on?")), c.answer) << c.kind << " " << c.chosen;
        EXPECT_EQ(lastShown().buttons, c.buttons);
    }
}

TEST_F(MessagesTest, CallersTitlesServeOneMessage)
{
    Copy_(g_2nd_Msg_button_str, PSTR("Discard"));
    prompts.queueAnswer(0);
    Msg_cf(kMsgKindYesNoCancel, CFSTR("Save?"));
    EXPECT_EQ(lastShown().buttons, (std::vector<std::string>{"Yes", "Discard", "Cancel"}));

    Copy_(g_2nd_Msg_button_str, PSTR("Unused"));
    prompts.queueAnswer(0);
    Msg_cf(CFSTR("Done."));
    EXPECT_EQ(g_2nd_Msg_button_str[0], 0);
    prompts.queueAnswer(0);
    Msg_cf(kMsgKindYesNo, CFSTR("Again?"));
    EXPECT_EQ(lastShown().buttons, (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(MessagesTest, MissingTextsShowNothingAndConsumeNothing)
{
    Copy_(g_Msg_REPLACE_1, PSTR("kept"));
    EXPECT_EQ(Msg_cf(static_cast<CFStringRef>(nullptr)), -1);
    EXPECT_EQ(Msg_cf(kMsgKindYesNo, static_cast<CFMutableStringRef>(nullptr)), -1);
    EXPECT_EQ(Msg_cf(CFSTR("")), -1);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(bytes(g_Msg_REPLACE_1), "kept");

    prompts.queueAnswer(0);
    EXPECT_EQ(Msg_cf(mutableText("")), 1);   // an empty mutable text shows an empty alert
    EXPECT_EQ(lastShown().messageText, "");
}

TEST_F(MessagesTest, InsertsReplaceTheirMarks)
{
    struct Case {
        const char* name;
        std::function<void()> store;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"twice", [] { Copy_(g_Msg_REPLACE_2, PSTR("Ball")); }, "**2** and **2**", "Ball and Ball"},
        {"no value stays", [] {}, "**3**!", "**3**!"},
        {"unicode wins", [] { Copy_(g_Msg_REPLACE_1, PSTR("bytes")); g_Msg_REPLACE_1_cfMut = unicodeValue("Ünicode"); },
         "**1**", "Ünicode"},
        {"later marks in values", [] { Copy_(g_Msg_REPLACE_1, PSTR("a **2**")); Copy_(g_Msg_REPLACE_2, PSTR("b")); },
         "**1**", "a b"},
        {"full width", [] { Copy_(g_Msg_REPLACE_5, PSTR("five")); }, "\uFF0A\uFF0A\uFF15\uFF0A\uFF0A", "five"},
    };
    for (const Case& c : cases) {
        c.store();
        prompts.queueAnswer(0);
        Msg_cf(string(c.text).get());
        EXPECT_EQ(lastShown().messageText, c.shown) << c.name;
        EXPECT_EQ(g_Msg_REPLACE_1[0] + g_Msg_REPLACE_2[0] + g_Msg_REPLACE_5[0], 0) << c.name;
        EXPECT_EQ(g_Msg_REPLACE_1_cfMut, nullptr) << c.name;
    }
}

TEST_F(MessagesTest, MutableTextsAreEditedInPlace)
{
    const auto text = mutableText("Row **1**");
    Copy_(g_Msg_REPLACE_1, PSTR("7"));
    prompts.queueAnswer(0);
    Msg_cf(text.get());
    EXPECT_EQ(utf8(text), "Row 7");
}

TEST_F(MessagesTest, ByteStringInsertsRemoveMarksWithoutValue)
{
    Copy_(g_Msg_REPLACE_1, PSTR("**1**x"));
    Str255 text;
    Copy_(text, PSTR("[**1**] [**3**]"));
    EXPECT_EQ(Replace_Message_Inserts(text), 0);
    EXPECT_EQ(bytes(text), "[**1**x] []");
    EXPECT_EQ(bytes(g_Msg_REPLACE_1), "**1**x");   // nothing is cleared
}

TEST_F(MessagesTest, MessageFormsAndTheSaveQuestion)
{
    prompts.queueAnswer(0);
    MSG_trans(PSTR("Rows deleted."), 42);
    EXPECT_EQ(lastShown().messageText, "Rows deleted. [42 ]");

    g_Done_so_QUIT = 1;
    prompts.queueAnswer(2);
    EXPECT_EQ(Do_Save_Changes_yes_no_cancel_Dialog(CFSTR("Match.tl")), 3);
    EXPECT_EQ(lastShown().messageText, "Do you wish to save changes to 'Match.tl'?");
    EXPECT_EQ(g_Done_so_QUIT, 0);

    g_Done_so_QUIT = 1;
    prompts.queueAnswer(1);
    EXPECT_EQ(Do_Save_Changes_yes_no_cancel_Dialog(PSTR("Final.tl")), 2);
    EXPECT_EQ(lastShown().messageText, "Do you wish to save changes to 'Final.tl'?");
    EXPECT_EQ(g_Done_so_QUIT, 1);
    g_Done_so_QUIT = 0;
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

}  // namespace
