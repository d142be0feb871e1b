#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/gradient.h"
#include "drawing/sketchwork/image.h"
#include "drawing/sketchwork/quartz_utilities.h"
#include "drawing/sketchwork/shadow.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <QImage>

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

namespace {

// A 100 × 100 image, red in its top left quarter and blue elsewhere.
CFRef<ZBImage*> quarteredImage()
{
    CGContextRef context = CGBitmapContextCreate(100, 100);
    CGContextSetRGBFillColor(context, 0, 0, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 100, 100));
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 50, 50, 50));
    CFRef<CGImageRef> picture = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(picture.get()));
}

QImage pixelsOf(const ZBImage* image)
{
    CFRef<CFDataRef> png = CFRef<CFDataRef>::adopt(image->imageData());
    return QImage::fromData(CFDataGetBytePtr(png), static_cast<int>(CFDataGetLength(png))).convertToFormat(QImage::Format_ARGB32);
}

TEST(Image, ScalesToFitWithAnEvenOffsetAndCropsToItsBounds)
{
    CFRef<ZBImage*> image = quarteredImage();
    CFRef<ZBImage*> wide = CFRef<ZBImage*>::adopt(image->scaleToSize(CGSizeMake(200, 100)));
    ASSERT_TRUE(wide);
    const QImage widePixels = pixelsOf(wide.get());
    EXPECT_EQ(widePixels.size(), QSize(200, 100));
    EXPECT_EQ(qAlpha(widePixels.pixel(45, 10)), 0);
    EXPECT_EQ(widePixels.pixel(55, 10), qRgb(255, 0, 0));
    EXPECT_EQ(widePixels.pixel(145, 90), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(widePixels.pixel(155, 10)), 0);

    const QImage smallPixels = pixelsOf(CFRef<ZBImage*>::adopt(image->scaleToSize(CGSizeMake(100, 50))).get());
    EXPECT_EQ(qAlpha(smallPixels.pixel(25, 10)), 0);   // the picture starts at ZBEvenRoundedNumber(25) = 26
    EXPECT_EQ(smallPixels.pixel(27, 10), qRgb(255, 0, 0));

    CFRef<ZBImage*> corner = CFRef<ZBImage*>::adopt(image->cropWithRect(CGRectMake(40, 40, 50, 50)));
    const QImage cornerPixels = pixelsOf(corner.get());
    EXPECT_EQ(cornerPixels.size(), QSize(50, 50));
    EXPECT_EQ(cornerPixels.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(cornerPixels.pixel(15, 15), qRgb(0, 0, 255));
    EXPECT_EQ(CFRef<ZBImage*>::adopt(image->cropWithRect(CGRectMake(90, 90, 50, 50)))->size(), CGSizeMake(10, 10));
    EXPECT_EQ(CFRef<ZBImage*>::adopt(image->cropWithRect(CGRectMake(100, 0, 5, 5)))->size(), CGSizeMake(100, 100));
    EXPECT_EQ(image->cropWithRect(CGRectMake(10, 10, 0, 5)), nullptr);
    CFRef<ZBImage*> none = CFRef<ZBImage*>::adopt(new ZBImage());
    EXPECT_EQ(none->scaleToSize(CGSizeMake(10, 10)), nullptr);
    EXPECT_EQ(image->scaleToSize(CGSizeMake(1e9, 10)), nullptr);
}

TEST(Image, ReadsThePixelAtAPointFromTheTopLeft)
{
    CFRef<ZBImage*> image = quarteredImage();
    struct Case {
        CGPoint point;
        RGBAComponents expected;
    } cases[] = {{{10.9, 10.9}, {1, 0, 0, 1}}, {{10, 90}, {0, 0, 1, 1}}, {{99, 0}, {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        CFRef<ZBColor*> colour = CFRef<ZBColor*>::adopt(image->colorAtPoint(c.point));
        ASSERT_TRUE(colour) << c.point.x << "," << c.point.y;
        RGBAComponents read{};
        colour->getRed_green_blue_alpha(&read.red, &read.green, &read.blue, &read.alpha);
        EXPECT_EQ(read.red, c.expected.red) << c.point.x << "," << c.point.y;
        EXPECT_EQ(read.blue, c.expected.blue) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(image->colorAtPoint({100, 0}), nullptr);
    EXPECT_EQ(image->colorAtPoint({0, -1}), nullptr);

    CGContextRef context = CGBitmapContextCreate(1, 1);
    CGContextSetRGBFillColor(context, 1, 0, 0, 0.5);
    CGContextFillRect(context, CGRectMake(0, 0, 1, 1));
    CFRef<CGImageRef> picture = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    CFRef<ZBImage*> halfRed = CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(picture.get()));
    CFRef<ZBColor*> colour = CFRef<ZBColor*>::adopt(halfRed->colorAtPoint({0, 0}));
    double red = 0;
    double alpha = 0;
    colour->getRed_green_blue_alpha(&red, nullptr, nullptr, &alpha);
    EXPECT_NEAR(red, 1, 0.01);
    EXPECT_NEAR(alpha, 0.5, 0.01);
}

}  // namespace
