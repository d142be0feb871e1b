// The fading highlight: a borderless, non-opaque window over the rectangle, holding the image and
// the yellow text over its black shadow, which fades out and goes by itself.
#include "diagnostics/developer/highlight_window.h"

#include "platform/appkit/color.h"
#include "platform/appkit/views/view.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The live windows that were not live before.
std::vector<NSWindow*> newWindows(const std::vector<NSWindow*>& before)
{
    std::vector<NSWindow*> added;
    for (NSWindow* window : NSWindow::windows())
        if (std::find(before.begin(), before.end(), window) == before.end())
            added.push_back(window);
    return added;
}

void showHighlight(double seconds, double alpha, CFStringRef image)
{
    yellow_Highlight::
        create_Yellow_Highlight_At_Location_in_front_of_Window_Ref_using_image_displaying_text_display_for_seconds_with_initial_alpha_level(
            NSMakeRect(100, 200, 300, 60), nullptr, image, CFSTR("Look here"), seconds, alpha);
}

}  // namespace

TEST(FadingHighlight, ShowsTheTextOverItsShadowAndFadesAway)
{
    const std::vector<NSWindow*> before = NSWindow::windows();
    showHighlight(0.2, 0.5, CFSTR("no such image"));
    const std::vector<NSWindow*> shown = newWindows(before);
    ASSERT_EQ(shown.size(), 1u);
    NSWindow* window = shown.front();
    EXPECT_EQ(window->styleMask(), NSWindowStyleMaskBorderless);
    EXPECT_FALSE(window->isOpaque());
    EXPECT_TRUE(window->isVisible());
    EXPECT_DOUBLE_EQ(window->alphaValue(), 0.5);

    const std::vector<NSView*>& views = NSWindow_contentView(window)->subviews();
    ASSERT_EQ(views.size(), 3u);
    const auto* image = dynamic_cast<NSImageView*>(views[0]);
    const auto* shadow = dynamic_cast<NSTextField*>(views[1]);
    const auto* front = dynamic_cast<NSTextField*>(views[2]);
    ASSERT_TRUE(image && shadow && front);
    EXPECT_EQ(image->image(), nullptr) << "a missing image shows only the texts";
    EXPECT_EQ(CFStringToUTF8(front->stringValue()), "Look here");
    EXPECT_EQ(shadow->frame().origin.x - front->frame().origin.x, 2);
    EXPECT_EQ(shadow->frame().origin.y - front->frame().origin.y, 2);
    EXPECT_EQ(shadow->textColor()->redComponent() + shadow->textColor()->greenComponent(), 0);
    EXPECT_EQ(front->textColor()->redComponent() + front->textColor()->greenComponent(), 2);
    EXPECT_EQ(front->textColor()->blueComponent(), 0);
    EXPECT_EQ(front->alignment(), NSTextAlignmentCenter);

    // 0.5 at 0.05 / 0.2 per step: gone after the second step.
    EXPECT_TRUE(testsupport::runUntil([&] { return newWindows(before).empty(); }, 10.0 * testsupport::kSlowdown));
}

TEST(FadingHighlight, AnInvisibleHighlightGoesAtTheFirstStep)
{
    const std::vector<NSWindow*> before = NSWindow::windows();
    showHighlight(5.0, 0.0, CFSTR("no such image"));
    ASSERT_EQ(newWindows(before).size(), 1u);
    EXPECT_TRUE(testsupport::runUntil([&] { return newWindows(before).empty(); }, 10.0 * testsupport::kSlowdown));
}
