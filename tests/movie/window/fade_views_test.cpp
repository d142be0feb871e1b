// Sliding panels: where they lie in their superview, how they slide in and out, and how they keep
// still while another fading panel of their window has the mouse.
#include "movie/window/fade_views.h"

#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

class SlidesUpViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = new NSWindow(NSMakeRect(100, 100, 640, 360), NSWindowStyleMaskTitled);   // released when closed
        const CFRef<NSView*> content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 640, 360)));
        NSWindow_setContentView(window_, content.get());
        panel_ = CFRef<KQSlidesUpView*>::adopt(new KQSlidesUpView(NSMakeRect(30, 200, 100, 40)));
        other_ = CFRef<KQFadeView*>::adopt(new KQFadeView(NSMakeRect(10, 300, 100, 40)));
        content->addSubview(panel_.get());
        content->addSubview(other_.get());
        window_->orderFront();
    }
    void TearDown() override { window_->close(); }

    NSWindow* window_ = nullptr;
    CFRef<KQSlidesUpView*> panel_;
    CFRef<KQFadeView*> other_;
};

TEST_F(SlidesUpViewTest, ItLiesAlongTheBottomAndSlidesOutOfSightBelowIt)
{
    EXPECT_TRUE(NSEqualRects(panel_->frame(), NSMakeRect(0, 0, 640, 40)));
    panel_->fadeOut();
    ASSERT_TRUE(testsupport::runUntil([&] { return panel_->frame().origin.y == -40; }, 20));
    EXPECT_EQ(panel_->frame().size.width, 640);
    panel_->fadeIn();
    ASSERT_TRUE(testsupport::runUntil([&] { return panel_->frame().origin.y == 0; }, 20));
}

// While the other panel has the mouse the sliding panel neither hides nor reacts to the mouse;
// when the mouse leaves the other panel it starts fading again.
TEST_F(SlidesUpViewTest, ItKeepsStillWhileAnotherPanelOfTheWindowHasTheMouse)
{
    panel_->startFade();
    ASSERT_TRUE(panel_->hasFadeTimer());
    other_->mouseEntered(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return !panel_->hasFadeTimer(); }, 10));
    EXPECT_FALSE(panel_->isMouseSensitive());
    other_->mouseExited(nullptr);
    EXPECT_TRUE(testsupport::runUntil([&] { return panel_->hasFadeTimer(); }, 10));

    // A panel of another window changes nothing.
    panel_->removeFadeTimer();
    const CFRef<KQFadeView*> elsewhere = CFRef<KQFadeView*>::adopt(new KQFadeView(NSMakeRect(0, 0, 10, 10)));
    elsewhere->mouseExited(nullptr);
    testsupport::runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(panel_->hasFadeTimer());
}

TEST_F(SlidesUpViewTest, AFadeViewHidesAfterTheDelayUnlessTheMouseComesBack)
{
    other_->startFade();
    other_->mouseEntered(nullptr);
    EXPECT_FALSE(other_->hasFadeTimer());
    EXPECT_FALSE(other_->isHidden());
    other_->mouseExited(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return other_->isHidden(); }, 20));
}

}  // namespace
