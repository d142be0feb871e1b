// The time box of the movie ribbon: colours and values by offset, the box's size and drawing.
#include "core/host_windows.h"
#include "movie/layer/time_box.h"

#include <gtest/gtest.h>

namespace {

using TimeBox = HostWindows;

TEST_F(TimeBox, OffsetDecidesColourAndValue)
{
    struct Case {
        double seconds, offset;
        double shown;
        RGBColor colour;
    };
    const Case cases[] = {
        {12.5, 0, 12.5, {0, 0, 0}},
        {3.0, 0, 3.0, {0, 0, 0}},
        {12.5, -20, 7.5, {50000, 1000, 10000}},
        {12.5, -10, 2.5, {1000, 21000, 45000}},
    };
    for (const Case& c : cases) {
        double value = c.seconds;
        const RGBColor colour = KQGetTextColorIfTimeHasBeenOffsetByClickingInIt(value, c.offset);
        EXPECT_DOUBLE_EQ(value, c.shown) << c.seconds << " " << c.offset;
        EXPECT_EQ(colour.red, c.colour.red);
        EXPECT_EQ(colour.green, c.colour.green);
        EXPECT_EQ(colour.blue, c.colour.blue);
    }
}

TEST_F(TimeBox, FontOptions)
{
    const SInt32 sizes[][2] = {{1, 12}, {2, 9}, {3, 12}, {4, 10}, {0, 12}, {7, 12}};
    for (const auto& size : sizes)
        EXPECT_EQ(KQGetFrontSizeGiveFontOption(size[0]), size[1]);
}

TEST_F(TimeBox, DrawsAGreyBoxAtThePoint)
{
    NSWindow* window = cocoaWindow(NSMakeRect(100, 100, 300, 100));
    window->orderFront();
    whiten(window->windowRef_());
    Rect box{};
    Draw_Time(window, {3, 6}, 12.5, box, 0, 3, 0);
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.left, 6);
    EXPECT_GT(box.right, box.left + 40);
    EXPECT_GT(box.bottom, box.top + 10);
    const RGBColor inside = pixel(window->windowRef_(), static_cast<SInt16>(box.left + 2), static_cast<SInt16>(box.top + 3));
    EXPECT_NEAR(inside.red, 55000, 600);
    const RGBColor outside = pixel(window->windowRef_(), static_cast<SInt16>(box.right + 5), static_cast<SInt16>(box.top + 3));
    EXPECT_EQ(outside.red, 0xFFFF);
}

TEST_F(TimeBox, HiddenWindowDrawsNothing)
{
    NSWindow* window = cocoaWindow(NSMakeRect(100, 100, 300, 100));
    Rect box{1, 2, 3, 4};
    Draw_Time(window, {3, 6}, 12.5, box, 0, 3, 0);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 4);
}

}  // namespace
