// Text forms of four-character codes and rectangles.
#include "movie/quicktime_movie_helper.h"

#include "platform/cf/base.h"

#include <gtest/gtest.h>

namespace {

std::string utf8(CFStringRef text)
{
    return CFStringToUTF8(text);
}

TEST(QuickTimeMovieHelper, FourCharCodesReadLowestByteFirstUpToAZero)
{
    NSAutoreleasePool pool;
    EXPECT_EQ(utf8(QuickTimeMovieHelper_Cocoa::stringFromFourCharCode(0x65646976)), "vide");
    EXPECT_EQ(utf8(QuickTimeMovieHelper_Cocoa::stringFromFourCharCode(0x00626100)), "");
    EXPECT_EQ(utf8(QuickTimeMovieHelper_Cocoa::stringFromFourCharCode(0x00006261)), "ab");
}

TEST(QuickTimeMovieHelper, RectanglesRoundTripThroughText)
{
    NSAutoreleasePool pool;
    const Rect rect{10, 20, 110, 220};
    CFStringRef text = NSString_QuickTimeMovieHelper::stringWithRect(rect);
    EXPECT_EQ(utf8(text), "10::20::110::220");
    const Rect back = NSString_QuickTimeMovieHelper::rectValue(text);
    EXPECT_EQ(back.top, 10);
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.bottom, 110);
    EXPECT_EQ(back.right, 220);
    EXPECT_EQ(utf8(NSString_QuickTimeMovieHelper::stringWithRect(Rect{-5, 0, 32767, -32768})), "-5::0::32767::-32768");
}

TEST(QuickTimeMovieHelper, TextsWithoutFourPartsGiveTheEmptyRectangle)
{
    for (const char* text : {"10::20::110", "1::2::3::4::5", "", "10,20,110,220"}) {
        CFStringRef string = CFStringCreateWithUTF8(text);
        const Rect rect = NSString_QuickTimeMovieHelper::rectValue(string);
        CFRelease(string);
        EXPECT_TRUE(rect.top == 0 && rect.left == 0 && rect.bottom == 0 && rect.right == 0) << text;
    }
    const Rect wide = NSString_QuickTimeMovieHelper::rectValue(CFSTR("65537::-1::2::3"));
    EXPECT_EQ(wide.top, 1);
    EXPECT_EQ(wide.left, -1);
    EXPECT_EQ(NSString_QuickTimeMovieHelper::rectValue(nullptr).bottom, 0);
}

}  // namespace
