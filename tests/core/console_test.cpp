#include "core/console.h"

#include <gtest/gtest.h>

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

}  // namespace
