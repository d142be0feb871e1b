#include "ui/controls/background_view.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Frame {
    CGFloat x, y, w, h;
};

Frame frameOf(const NSView_XB& view)
{
    const NSRect f = view.frame();
    return {f.origin.x, f.origin.y, f.size.width, f.size.height};
}

bool operator==(const Frame& a, const Frame& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

TEST(BackgroundView, AFrameBelowTheMinimumIsCountedAndGivenBackBeforeTheViewGrows)
{
    struct Step {
        NSRect asked;
        Frame kept;
        CGFloat squished;
    };
    const struct {
        const char* what;
        UInt32 mask;
        std::vector<Step> steps;
    } cases[] = {
        {"shrunk by 150, then grown by 30", 0,
         {{NSMakeRect(0, 0, 150, 50), {0, 0, 200, 50}, 50}, {NSMakeRect(0, 0, 230, 50), {0, 0, 200, 50}, 20}}},
        {"shrunk by 150, then grown by 150", 0,
         {{NSMakeRect(0, 0, 150, 50), {0, 0, 200, 50}, 50}, {NSMakeRect(0, 0, 350, 50), {0, 0, 300, 50}, 0}}},
        {"the right edge pinned", kNSView_XB_PinRightEdge,
         {{NSMakeRect(100, 0, 150, 50), {50, 0, 200, 50}, 50}, {NSMakeRect(50, 0, 350, 50), {100, 0, 300, 50}, 0}}},
    };
    for (const auto& c : cases) {
        NSView_XB view(NSMakeRect(0, 0, 300, 50));
        view.setP_minAutoresizeSize(NSMakeSize(200, 10));
        view.setP_autoresizePinningMask(c.mask);
        for (const Step& step : c.steps) {
            view.setFrame(step.asked);
            EXPECT_TRUE(frameOf(view) == step.kept) << c.what << ": " << frameOf(view).x << " " << frameOf(view).w;
            EXPECT_EQ(view.squishedInSize().width, step.squished) << c.what;
        }
    }
}

TEST(BackgroundView, TheTopEdgeStaysWhenPinnedAndAManualFrameForgetsTheSqueeze)
{
    NSView_XB view(NSMakeRect(0, 100, 50, 300));
    view.setP_minAutoresizeSize(NSMakeSize(0, 200));
    view.setP_autoresizePinningMask(kNSView_XB_PinTopEdge);
    view.setFrame(NSMakeRect(0, 250, 50, 150));   // its top at 400
    EXPECT_TRUE(frameOf(view) == (Frame{0, 200, 50, 200}));
    view.f_setFrameManually(NSMakeRect(0, 0, 50, 260));
    EXPECT_TRUE(frameOf(view) == (Frame{0, 0, 50, 260}));
    EXPECT_EQ(view.squishedInSize().height, 0);
    view.f_setFrameManually(NSMakeRect(0, 0, 50, 100));
    EXPECT_TRUE(frameOf(view) == (Frame{0, -100, 50, 200})) << "still kept at the minimum";
}

TEST(BackgroundView, OpacityFollowsTheAlphaOfWhatIsDrawn)
{
    NSView_XB view(NSMakeRect(0, 0, 10, 10));
    EXPECT_FALSE(view.isOpaque()) << "the clear colour";
    view.setP_solidColour(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    EXPECT_TRUE(view.isOpaque());
    view.setP_solidColour(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 0.5));
    EXPECT_FALSE(view.isOpaque());
    view.setP_useGradient(true);
    EXPECT_FALSE(view.isOpaque()) << "no gradient";
    const auto opaque = CFRef<NSGradient*>::adopt(new NSGradient(NSColor::blackColor(), NSColor::whiteColor()));
    view.setP_gradient(opaque.get());
    EXPECT_TRUE(view.isOpaque());
    const auto seeThrough = CFRef<NSGradient*>::adopt(
        new NSGradient(NSColor::blackColor(), NSColor::colorWithDeviceWhite_alpha(1, 0.2)));
    view.setP_gradient(seeThrough.get());
    EXPECT_FALSE(view.isOpaque());
}

TEST(BackgroundView, TheColourTurnsGreyWhileTheWindowIsNotKey)
{
    NSWindow* window = new NSWindow(100, 100);
    NSWindow* other = new NSWindow(50, 50);
    auto* view = new NSView_XB(NSMakeRect(0, 0, 100, 100));
    view->setP_solidColour(NSColor::colorWithDeviceRed_green_blue_alpha(0.9, 0.3, 0.3, 1));
    NSWindow_setContentView(window, view);
    view->release();
    // Red, green and blue (0 to 255) of the middle of the view, drawn now.
    const auto drawn = [&] {
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithWindow(window));
        view->drawRect(view->bounds());
        NSGraphicsContext::restoreGraphicsState();
        SetPortWindowPort(window->windowRef_());
        RGBColor colour{};
        GetCPixel(50, 50, &colour);
        SetPort(nullptr);
        return std::vector<int>{colour.red >> 8, colour.green >> 8, colour.blue >> 8};
    };
    window->makeKeyAndOrderFront();
    EXPECT_EQ(drawn(), (std::vector<int>{230, 77, 77}));
    other->makeKeyAndOrderFront();
    EXPECT_EQ(drawn(), (std::vector<int>{128, 128, 128})) << "the mean of the components";
    window->makeKeyAndOrderFront();
    EXPECT_EQ(drawn(), (std::vector<int>{230, 77, 77}));
    other->close();
    window->close();
}
