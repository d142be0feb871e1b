#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/gradient.h"
#include "drawing/sketchwork/image.h"
#include "drawing/sketchwork/quartz_utilities.h"
#include "drawing/sketchwork/shadow.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CFRef<ZBColor*> adoptColor(ZBColor* color) { return CFRef<ZBColor*>::adopt(color); }

ZBColor* readColor(CFDataRef data)
{
    return static_cast<ZBColor*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBColorArchiveClass}, data, nullptr));
}

TEST(QuartzUtilities, RoundsToEvenNumbersAndWholePoints)
{
    const std::pair<double, double> cases[] = {{3, 4}, {5, 6}, {2.9, 2}, {0.9, 0}, {-1, -2}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(ZBEvenRoundedNumber(x), expected) << x;
    EXPECT_EQ(ZBEvenRoundedPoint(CGPointMake(1.5, 2.4)), CGPointMake(2, 2));
    EXPECT_EQ(CGColorGetBlackColor(), CGColorGetBlackColor());
    EXPECT_EQ(CGColorGetComponents(CGColorGetWhiteColor())[1], 1);
}

TEST(Color, OrdersByHueWithGreysLastAndIgnoresAlpha)
{
    CFRef<ZBColor*> red = adoptColor(ZBColor::redColor());
    CFRef<ZBColor*> white = adoptColor(ZBColor::whiteColor());
    CFRef<ZBColor*> halfRed = adoptColor(ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 0.5));
    EXPECT_EQ(red->colorValueWithColor(red.get()), 11);
    EXPECT_EQ(red->colorValueWithColor(white.get()), 1001);
    EXPECT_EQ(red->compareByComponents(white.get()), kCFCompareLessThan);
    EXPECT_EQ(white->compareByComponents(red.get()), kCFCompareGreaterThan);
    EXPECT_TRUE(red->isEqualToColor(halfRed.get()));
    EXPECT_FALSE(red->isEqualToColor(adoptColor(ZBColor::blueColor()).get()));
    EXPECT_EQ(ZBColor::compareComponent_withComponent(2, 1), kCFCompareLessThan);

    double r = -1, g = -1, b = -1, a = -1;
    adoptColor(ZBColor::blackColor())->getRed_green_blue_alpha(&r, &g, &b, &a);
    EXPECT_EQ((std::array{r, g, b, a}), (std::array{0.0, 0.0, 0.0, 1.0}));
    CFRef<ZBColor*> darker = adoptColor(white->simpleGradientEndColor());
    darker->getRed_green_blue_alpha(&r, nullptr, nullptr, &a);
    EXPECT_DOUBLE_EQ(r, 0.7);
    EXPECT_EQ(a, 1);
}

TEST(Color, ArchivesComponentsAsFloatsAndReadsHostileOnesAsZero)
{
    CFRef<ZBColor*> color = adoptColor(ZBColor::colorWithRed_green_blue_alpha(0.1, 0.2, 0.3, 0.4));
    CFRef<CFDataRef> data = sketchworktest::archive(color.get());
    ZBColor* read = readColor(data);
    ASSERT_TRUE(read);
    double r = 0;
    read->getRed_green_blue_alpha(&r, nullptr, nullptr, nullptr);
    EXPECT_EQ(r, 0.10000000149011612);
    EXPECT_TRUE(CFEqual(sketchworktest::archive(read), data));

    ZBColor* hostile = readColor(sketchworktest::handWritten(
        "ZBColor", {{ZBColorRedCodingKey, NAN}, {ZBColorGreenCodingKey, 1e39}, {ZBColorAlphaCodingKey, 0.5}}));
    ASSERT_TRUE(hostile);
    double g = -1, b = -1, a = -1;
    hostile->getRed_green_blue_alpha(&r, &g, &b, &a);
    EXPECT_EQ((std::array{r, g, b, a}), (std::array{0.0, 1.0, 0.0, 0.5}));
}

TEST(Gradient, KeepsItsTwoOptionsApart)
{
    CFRef<ZBGradient*> gradient = CFRef<ZBGradient*>::adopt(
        ZBGradient::gradientWithStartColor_endColor(adoptColor(ZBColor::redColor()).get(), adoptColor(ZBColor::blueColor()).get()));
    ASSERT_TRUE(gradient->cgGradientRef());
    gradient->setDrawsBeforeStartLocation(true);
    gradient->setDrawsAfterEndLocation(true);
    gradient->setDrawsAfterEndLocation(false);
    EXPECT_TRUE(gradient->drawsBeforeStartLocation());
    EXPECT_FALSE(gradient->drawsAfterEndLocation());

    CFRef<ZBShadow*> shadow = CFRef<ZBShadow*>::adopt(ZBShadow::shadow());
    EXPECT_EQ(shadow->shadowBlurRadius(), 5);
    EXPECT_DOUBLE_EQ(shadow->shadowColor()->alphaComponent(), 0.6);
}

}  // namespace

namespace {

ZBImage* readImage(CFDataRef data)
{
    return static_cast<ZBImage*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBImageArchiveClass}, data, nullptr));
}

TEST(Image, ArchivesItsPNGAndReadsWithoutDataAsNoImage)
{
    CGContextRef context = CGBitmapContextCreate(3, 2);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 1, 1));
    CFRef<CGImageRef> picture = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    CFRef<ZBImage*> image = CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(picture.get()));
    CFRef<CFDataRef> data = sketchworktest::archive(image.get());
    ZBImage* read = readImage(data);
    ASSERT_TRUE(read && read->imageObject());
    EXPECT_EQ(read->size(), CGSizeMake(3, 2));
    EXPECT_TRUE(CFEqual(sketchworktest::archive(read), data));

    ZBImage* empty = readImage(sketchworktest::handWritten("ZBImage", {}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->imageObject(), nullptr);
    EXPECT_EQ(empty->size(), CGSizeMake(0, 0));
    EXPECT_EQ(empty->imageData(), nullptr);
    ZBImage* notPNG = readImage(sketchworktest::handWritten("ZBImage", {{ZBImagePNGCodingKey, SInt64{7}}}));
    EXPECT_EQ(notPNG, nullptr);
}

}  // namespace
