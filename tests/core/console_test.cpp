#include "core/console.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(Console, MuteIdiomRestoresFlag)
{
    for (SInt32 saved_value : {0, 1, 5}) {
        g_Show_disabled = saved_value;
        SInt32 saved = g_Show_disabled;
        g_Show_disabled = 1;
        Show(PSTR("quiet"), 1);
        Show(3.5, 0);
        g_Show_disabled = saved;
        EXPECT_EQ(g_Show_disabled, saved_value);
    }
    g_Show_disabled = 0;
}

TEST(Console, ColourCallsStoreTheColour)
{
    Show_YELLOW();
    EXPECT_EQ(g_Show_red_Color, 10);
    EXPECT_EQ(g_Show_green_Color, 10);
    EXPECT_EQ(g_Show_blue_Color, 0);
    Show_Col(1, 0.5, 0);
    EXPECT_EQ(g_Show_red_Color, 1);
    EXPECT_EQ(g_Show_green_Color, 0.5);
    EXPECT_EQ(g_Show_blue_Color, 0);
}

TEST(Console, ArrayContentsNeedArrayAndMainThread)
{
    CFRef<CFMutableArrayRef> strings =
        CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    EXPECT_EQ(Show_Mutable_Array_Ref_contents(strings), 0);
    EXPECT_EQ(Show_Mutable_Array_Ref_contents(nullptr), -1);

    SInt32 off_main = 0;
    std::thread worker([&] { off_main = Show_Mutable_Array_Ref_contents(strings); });
    worker.join();
    EXPECT_EQ(off_main, -1);
}

TEST(Console, MessagesWriteTheirBytesToStandardOutput)
{
    const struct {
        std::string text;   // a byte string's characters
        std::string written;
    } byteStrings[] = {{"\r", "\r"}, {"x", ""}, {"", "\r"}, {"ab", "ab\r"}};
    for (const auto& c : byteStrings) {
        Str255 text{static_cast<unsigned char>(c.text.size())};
        c.text.copy(reinterpret_cast<char*>(text + 1), c.text.size());
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(Console_MESSAGE(text), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.written) << c.text;
    }

    const std::string long_text(300, 'q');
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(long_text));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Console_MESSAGE(text.get(), 1), 0);
    EXPECT_EQ(Console_MESSAGE(CFSTR("plain"), 0), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(255, 'q') + "\rplain");
    EXPECT_EQ(Console_MESSAGE(nullptr, 1), -1);
}

}  // namespace
