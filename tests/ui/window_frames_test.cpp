#include "ui/window_frames.h"

#include "fake_windows.h"

#include <gtest/gtest.h>

namespace {

// A screen of 1000 by 800 whose visible area leaves 20 points at the top and 50 at the bottom.
const platform::ScreenFrames kScreen{NSMakeRect(0, 0, 1000, 800), NSMakeRect(0, 50, 1000, 730)};

TEST(ConstrainFrameRectToScreen, KeepsTheTopInsideAndTheRestOnlyWhenAsked)
{
    struct Case {
        NSRect frame;
        bool all;
        NSRect expected;
    };
    const Case cases[] = {
        {NSMakeRect(100, 100, 200, 200), false, NSMakeRect(100, 100, 200, 200)},   // inside
        {NSMakeRect(100, 700, 200, 200), false, NSMakeRect(100, 580, 200, 200)},   // top moved down
        {NSMakeRect(-50, 0, 200, 200), false, NSMakeRect(-50, 0, 200, 200)},       // bottom and side left alone
        {NSMakeRect(-50, 0, 200, 200), true, NSMakeRect(0, 50, 200, 200)},
        {NSMakeRect(950, 100, 200, 200), true, NSMakeRect(800, 100, 200, 200)},
        {NSMakeRect(0, 10, 200, 900), true, NSMakeRect(0, 50, 200, 730)},          // taller than the area
        {NSMakeRect(-10, 100, 1200, 100), true, NSMakeRect(-200, 100, 1200, 100)}, // wider: right edge inside
    };
    for (const Case& c : cases) {
        const NSRect result = ConstrainFrameRectToScreen_XB(c.frame, &kScreen, c.all);
        EXPECT_EQ(result, c.expected) << c.frame.origin.x << "," << c.frame.origin.y << " all " << c.all;
    }
}

}  // namespace

using CocoaWindowFrames = FakeWindows;

TEST_F(CocoaWindowFrames, AWindowShownWithItsTopAboveTheScreenComesDownAndOneInsideStays)
{
    struct Case {
        const char* what;
        NSRect frame;
        CGFloat top;
    };
    const Case cases[] = {
        {"top above the visible area", NSMakeRect(100, 800, 300, 200), 878},
        {"inside", NSMakeRect(100, 300, 300, 200), 500},
    };
    for (const Case& c : cases) {
        auto* window = new NSWindow_XB(NSMakeRect(0, 0, 300, 180), NSWindowStyleMaskTitled);
        window->setFrame_display(c.frame, false);
        window->makeKeyAndOrderFront();
        EXPECT_EQ(window->frame().origin.y + window->frame().size.height, c.top) << c.what;
        EXPECT_EQ(window->frame().origin.x, 100) << c.what;
        window->close();
    }
}

