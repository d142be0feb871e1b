// Styled text measured wrapped at a width and drawn centred, and pages fitted to their content.
#include "core/services.h"
#include "core/print_settings.h"
#include "core/text/text_layout.h"

#include "platform/appkit/text/font.h"
#include "platform/appkit/image.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testsupport::cfText;

namespace {

constexpr CGFloat kUnlimited = std::numeric_limits<CGFloat>::max();

TEST(TextLayout, BoundsFitTheTextAndWrapAtTheWidth)
{
    const auto line = cfText("Corner kick");
    const CGRect one = kq_boundsWithMaxWidth(line.get(), nullptr, kUnlimited);
    EXPECT_EQ(one.origin.x, 0);
    EXPECT_EQ(one.origin.y, 0);
    EXPECT_GT(one.size.width, 20);
    EXPECT_EQ(one.size.width, std::ceil(one.size.width)) << "whole points";
    EXPECT_EQ(kq_boundsWithMaxWidth(line.get(), nullptr, 500).size.width, one.size.width)
        << "a line narrower than the width keeps its own width";
    const CGRect wrapped = kq_boundsWithMaxWidth(line.get(), nullptr, one.size.width * 0.7);
    EXPECT_LT(wrapped.size.width, one.size.width);
    EXPECT_GT(wrapped.size.height, one.size.height * 1.5) << "two lines";
    const CGSize used = text_size_with_max_width(line.get(), nullptr, one.size.width * 0.7);
    EXPECT_EQ(used.width, wrapped.size.width);
    EXPECT_EQ(used.height, wrapped.size.height);

    EXPECT_TRUE(CGRectEqualToRect(kq_boundsWithMaxWidth(cfText("").get(), nullptr, 100), CGRectZero));
    EXPECT_TRUE(CGRectEqualToRect(kq_boundsWithMaxWidth(nullptr, nullptr, 100), CGRectZero));
    const CGSize none = text_size_with_max_width(nullptr, nullptr, 100);
    EXPECT_EQ(none.width, 0);
}

// The text's ink lies centred across the rectangle, from its top down, in the current context.
TEST(TextLayout, DrawingCentresEachLineInTheRectangle)
{
    const auto line = cfText("Goal");
    const CGRect bounds = kq_boundsWithMaxWidth(line.get(), nullptr, kUnlimited);
    constexpr int kWidth = 200;
    constexpr int kHeight = 60;
    CGContextRef bitmap = CGBitmapContextCreate(kWidth, kHeight);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
    kq_drawInBounds(line.get(), nullptr, CGRectMake(0, 0, kWidth, kHeight));
    kq_drawInBounds(cfText("").get(), nullptr, CGRectMake(0, 0, kWidth, kHeight));
    NSGraphicsContext::restoreGraphicsState();
    const auto image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
    CGContextRelease(bitmap);
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image.get()));
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (CFDataGetBytePtr(pixels.get())[(y * kWidth + x) * 4 + 3] > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the text was drawn";
    EXPECT_NEAR((left + right) / 2.0, kWidth / 2.0, 3) << "centred across";
    EXPECT_LE(bottom, bounds.size.height + 1) << "from the top down";
    EXPECT_LE(right - left, bounds.size.width);
}

TEST(PrintSettings, ContentIsScaledToFillThePageAndCentred)
{
    PMPrintSession session = nullptr;
    ASSERT_EQ(PMCreateSession(&session), kPMNoError);
    PMRect paper, page;
    ASSERT_EQ(PMGetAdjustedPaperRect(session, &paper), kPMNoError);
    ASSERT_EQ(PMGetAdjustedPageRect(session, &page), kPMNoError);
    const double width = page.right - page.left;
    const double height = page.bottom - page.top;
    const struct {
        CGSize content;
        double scale;
    } cases[] = {
        {CGSizeMake(2 * width, height), 0.5},
        {CGSizeMake(width / 4, height / 8), 4},
        {CGSizeMake(width, height), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        double scale = 0;
        const CGRect fitted = kq_maximallyFitContentOfSize(session, c.content, &scale);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        EXPECT_NEAR(fitted.size.width, c.content.width * c.scale, 1e-9);
        EXPECT_NEAR(fitted.origin.x + fitted.size.width / 2, page.left - paper.left + width / 2, 1e-9);
        EXPECT_NEAR(fitted.origin.y + fitted.size.height / 2, paper.bottom - page.bottom + height / 2, 1e-9);
    }
    EXPECT_TRUE(CGRectEqualToRect(kq_maximallyFitContentOfSize(session, CGSizeMake(0, 10)), CGRectZero));

    static PMPrintSession given = nullptr;
    const auto registered = coreServices().Get_PageFormat_for_Printing;
    coreServices().Get_PageFormat_for_Printing = [](PMPrintSession s) -> SInt32 { given = s; return 0; };
    kq_setGlobalPrintPreferences(session);
    coreServices().Get_PageFormat_for_Printing = registered;
    EXPECT_EQ(given, session) << "the stored page setup is asked for";
    std::ignore = PMRelease(session);
}

}  // namespace
