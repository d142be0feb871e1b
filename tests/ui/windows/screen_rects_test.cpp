#include "ui/windows/screen_rects.h"

#include "platform/appkit/views/view.h"

#include "tests/ui/fake_windows.h"
#include "ui/windows/display_screens.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

bool operator==(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The fake main screen is 900 high.
class ScreenRects : public FakeWindows {};

TEST_F(ScreenRects, GlobalAndScreenRectanglesConvert)
{
    struct Case {
        const char* name;
        NSRect screen;
        Rect global;
    };
    const Case cases[] = {
        {"whole", NSMakeRect(100, 600, 300, 200), {100, 100, 300, 400}},
        {"bottom edge at y = 0", NSMakeRect(0, 0, 50, 40), {860, 0, 900, 50}},
        {"above the main screen", NSMakeRect(-20, 950, 10, 10), {-60, -20, -50, -10}},
    };
    for (const Case& c : cases) {
        Rect global{};
        EXPECT_EQ(q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(c.screen, global), 0);
        EXPECT_TRUE(global == c.global) << c.name;
        NSRect back{};
        EXPECT_EQ(q_NSWINDOW__Transform_Global_QD_Rect_to_NSRect(c.global, back), 0);
        EXPECT_EQ(back, c.screen) << c.name;
        NSRect viaScreen{};
        SCREEN__Transform_Global_QD_Rect_to_NSRect(c.global, viaScreen);
        EXPECT_EQ(viaScreen, c.screen) << c.name;
    }
}

TEST_F(ScreenRects, FractionalRectanglesAreTruncated)
{
    // bottom = 900 - 10.7 = 889.3 -> 889; top = 889 - 20.9 = 868.1 -> 868.
    Rect global{};
    q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(NSMakeRect(5.9, 10.7, 30.5, 20.9), global);
    EXPECT_TRUE(global == (Rect{868, 5, 889, 36}));
}

TEST_F(ScreenRects, TheSecondScreenInGlobalCoordinates)
{
    Rect global{1, 1, 1, 1};
    EXPECT_EQ(Get_Rect_Of_Non_Main_Screen(global), 0);
    EXPECT_TRUE(global == (Rect{0, 0, 0, 0})) << "one screen only";
    platform::FixedScreens two{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)},
                                {NSMakeRect(1440, 100, 1024, 768), NSMakeRect(1440, 100, 1024, 768)}}};
    platform::setScreenService(&two);
    Get_Rect_Of_Non_Main_Screen(global);
    EXPECT_TRUE(global == (Rect{32, 1440, 800, 2464}));
    platform::setScreenService(&screens_);
}

TEST_F(ScreenRects, WithoutScreensTheHeightIsZero)
{
    platform::FixedScreens none{{}};
    platform::setScreenService(&none);
    Rect global{};
    q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(NSMakeRect(0, -100, 10, 10), global);
    EXPECT_TRUE(global == (Rect{90, 0, 100, 10}));
    NSWindow* window = cocoa(0);
    const NSRect before = window->frame();
    EXPECT_EQ(NSWINDOW__Centre_on_main_Screen(window), 0);
    EXPECT_EQ(window->frame(), before);
    platform::setScreenService(&screens_);
}

TEST_F(ScreenRects, AWindowIsCentredOnTheMainScreenKeepingItsSize)
{
    // The frame (content 300 x 200 under a title bar) centred on the 1440 x 900 screen.
    NSWindow* window = cocoa(0);
    const NSSize size = window->frame().size;
    EXPECT_EQ(NSWINDOW__Centre_on_main_Screen(window), 0);
    EXPECT_EQ(window->frame(), NSMakeRect(720 - size.width / 2, 450 - size.height / 2, size.width, size.height));
    EXPECT_EQ(NSWINDOW__Centre_on_main_Screen(nullptr), 0);
}

TEST_F(ScreenRects, TheCentralPointBetweenTwoControls)
{
    NSView* first = new NSView(NSMakeRect(10, 10, 20, 11));    // centre (20, 15)
    NSView* second = new NSView(NSMakeRect(10, 40, 41, 20));   // centre (30, 50)
    const Point between = Get_Central_point_Between(first, second);
    EXPECT_EQ(between.h, 25);
    EXPECT_EQ(between.v, 32);
    const Point missing = Get_Central_point_Between(first, nullptr);
    EXPECT_EQ(missing.h, 0);
    EXPECT_EQ(missing.v, 0);
    first->release();
    second->release();
}

TEST(ScreenDepths, ThePixelDepthsOfAllScreensAddUp)
{
    platform::FixedScreens two{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878), 24},
                                {NSMakeRect(1440, 0, 800, 600), NSMakeRect(1440, 0, 800, 600), 32}}};
    platform::FixedScreens none{{}};
    platform::setScreenService(&two);
    EXPECT_EQ(Get_SUM_of_Pixel_Depth_for_multiple_screens(), 56);
    platform::setScreenService(&none);
    EXPECT_EQ(Get_SUM_of_Pixel_Depth_for_multiple_screens(), 0);
    platform::setScreenService(nullptr);
    EXPECT_GT(Get_SUM_of_Pixel_Depth_for_multiple_screens(), 0) << "the display server reports a depth";
}

// A window that would open over another stands beside it, top edges level, on the visible area.
TEST(OriginBesideRect, AWindowOverAnotherStandsBesideItWhereItFits)
{
    const NSRect visible = NSMakeRect(0, 0, 1440, 876);
    const NSRect movie = NSMakeRect(30, 440, 642, 418);
    struct Case {
        const char* name;
        NSRect frame;
        NSRect rect;
        std::optional<NSPoint> origin;
    };
    const Case cases[] = {
        {"over it: to its right", NSMakeRect(40, 500, 92, 330), movie, NSMakePoint(680, 528)},
        {"apart from it: stays", NSMakeRect(900, 100, 92, 330), movie, std::nullopt},
        {"no room on the right: to its left", NSMakeRect(1200, 500, 250, 100), NSMakeRect(900, 400, 480, 300),
         NSMakePoint(642, 600)},
        {"no room on either side: stays", NSMakeRect(100, 100, 250, 100), NSMakeRect(100, 0, 1300, 876), std::nullopt},
        {"a rectangle above the visible area: top kept inside", NSMakeRect(40, 700, 92, 330), NSMakeRect(30, 600, 642, 400),
         NSMakePoint(680, 546)},
        {"taller than the room below the top: bottom kept inside", NSMakeRect(40, 0, 92, 500), NSMakeRect(30, 0, 642, 300),
         NSMakePoint(680, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NSPoint> origin = KQOriginBesideRect(c.frame, c.rect, visible);
        ASSERT_EQ(origin.has_value(), c.origin.has_value());
        if (origin) {
            EXPECT_EQ(origin->x, c.origin->x);
            EXPECT_EQ(origin->y, c.origin->y);
        }
    }
}

}  // namespace
