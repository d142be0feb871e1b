#include "platform/appkit/graphics.h"
#include "support/environment.h"
#include "ui/windows/flash_window.h"

#include <gtest/gtest.h>

namespace {

// A new notice; released with the test.
struct FlashNotice {
    FlashNotice(CFStringRef above, NSImage* icon, CFStringRef below)
        : window(XBFlashWindow::initWithMessageAbove_icon_messageBelow_onScreen(above, icon, below, &screen))
    {
        window->setReleasedWhenClosed(false);
    }
    ~FlashNotice()
    {
        if (NSWindow::isLive(window))
            window->close();
        window->release();
    }
    XBFlashWindow* operator->() const { return window; }

    static constexpr NSRect screen{{0, 0}, {1000, 800}};
    XBFlashWindow* window;
};

TEST(FlashWindow, ItemsStackWithGapsOf20AndMarginsOf28)
{
    const CGTextMetrics above = CGTextMeasure(CFSTR("Good"), CGTextStyle{28});
    FlashNotice alone(CFSTR("Good"), nullptr, nullptr);
    EXPECT_EQ(alone->layout().content.width, above.width + 4 + 56);
    EXPECT_EQ(alone->layout().content.height, above.height + 4 + 56);

    NSImage* icon = NSImage::imageNamed(CFSTR("notification-flag"));
    ASSERT_NE(icon, nullptr);
    FlashNotice all(CFSTR("Good"), icon, CFSTR("Bad\nUgly"));
    const XBFlashWindow::Layout& layout = all->layout();
    EXPECT_EQ(layout.below.origin.y, 28);
    EXPECT_EQ(layout.icon.origin.y, layout.below.origin.y + layout.below.size.height + 20);
    EXPECT_EQ(layout.above.origin.y, layout.icon.origin.y + layout.icon.size.height + 20);
    EXPECT_EQ(layout.content.height, layout.above.origin.y + layout.above.size.height + 28);
    EXPECT_EQ(layout.icon.origin.x, (layout.content.width - 64) / 2);

    // Centred on its screen.
    const NSRect frame = all->frame();
    EXPECT_NEAR(frame.origin.x + frame.size.width / 2, 500, 1);
    EXPECT_NEAR(frame.origin.y + frame.size.height / 2, 400, 1);
}

TEST(FlashWindow, EveryFlashEndsOnceByANewFlashAStopOrAClose)
{
    FlashNotice notice(CFSTR("Good"), nullptr, nullptr);
    int firstEnded = 0;
    int secondEnded = 0;
    notice->stopFlash();   // idle: nothing
    notice->flash([&] { ++firstEnded; });
    EXPECT_TRUE(notice->isVisible());
    notice->flash([&] { ++secondEnded; });
    EXPECT_EQ(firstEnded, 1);
    EXPECT_EQ(secondEnded, 0);
    EXPECT_TRUE(notice->isFlashing());

    notice->close();
    EXPECT_EQ(secondEnded, 1);
    EXPECT_EQ(firstEnded, 1);
}

TEST(FlashWindow, AFlashFadesOutAfterTwoSecondsAndCanFlashAgain)
{
    FlashNotice notice(CFSTR("Good"), nullptr, nullptr);
    int ended = 0;
    notice->flash([&] { ++ended; });
    EXPECT_EQ(notice->alphaValue(), 1.0);
    ASSERT_TRUE(testsupport::runUntil([&] { return ended == 1; }, 5.0));
    EXPECT_FALSE(notice->isVisible());

    notice->flash([&] { ++ended; });
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->alphaValue(), 1.0);
    notice->stopFlash();
    EXPECT_EQ(ended, 2);
}

}  // namespace
