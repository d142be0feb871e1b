// Bitmap contexts: blend modes, alpha, gradients and line ends on their pixels, and attributed
// text measured and wrapped to a width.
#include "platform/appkit/color.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/cf.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <vector>

namespace {

struct Rgba {
    int r, g, b, a;
};

// Draws into a 20 × 20 bitmap and answers the pixel at (x, y), rows from the top.
Rgba drawnPixel(const std::function<void(CGContextRef)>& draw, int x, int y)
{
    CGContextRef bitmap = CGBitmapContextCreate(20, 20);
    draw(bitmap);
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    CFDataRef bytes = platform::newPremultipliedRGBAOfImage(image);
    const UInt8* p = CFDataGetBytePtr(bytes) + (y * 20 + x) * 4;
    const Rgba pixel{p[0], p[1], p[2], p[3]};
    CFRelease(bytes);
    CGImageRelease(image);
    return pixel;
}

void fill(CGContextRef context, CGFloat r, CGFloat g, CGFloat b, CGFloat a, CGRect rect)
{
    CGContextSetRGBFillColor(context, r, g, b, a);
    CGContextFillRect(context, rect);
}

// A red line 6 wide from (5, 10) to (15, 10) with the ends given.
void strokeLine(CGContextRef context, CGLineCap cap)
{
    CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
    CGContextSetLineWidth(context, 6);
    CGContextSetLineCap(context, cap);
    CGContextMoveToPoint(context, 5, 10);
    CGContextAddLineToPoint(context, 15, 10);
    CGContextStrokePath(context);
}

TEST(BitmapContext, Compositing)
{
    struct Case {
        const char* name;
        std::function<void(CGContextRef)> draw;
        int x, y;
        Rgba expected;
    };
    const CGRect lower = CGRectMake(0, 0, 20, 10);   // y up: the bottom half
    const CGRect all = CGRectMake(0, 0, 20, 20);
    const std::vector<Case> cases = {
        {"origin at the bottom left", [&](CGContextRef c) { fill(c, 1, 0, 0, 1, lower); }, 5, 15, {255, 0, 0, 255}},
        {"nothing drawn above", [&](CGContextRef c) { fill(c, 1, 0, 0, 1, lower); }, 5, 5, {0, 0, 0, 0}},
        {"source atop paints only on paint",
         [&](CGContextRef c) {
             fill(c, 1, 0, 0, 1, lower);
             CGContextSetBlendMode(c, kCGBlendModeSourceAtop);
             fill(c, 0, 0, 1, 1, all);
         },
         5, 5, {0, 0, 0, 0}},
        {"source atop over paint",
         [&](CGContextRef c) {
             fill(c, 1, 0, 0, 1, lower);
             CGContextSetBlendMode(c, kCGBlendModeSourceAtop);
             fill(c, 0, 0, 1, 1, all);
         },
         5, 15, {0, 0, 255, 255}},
        {"copy replaces with transparency",
         [&](CGContextRef c) {
             fill(c, 1, 0, 0, 1, all);
             CGContextSetBlendMode(c, kCGBlendModeCopy);
             fill(c, 0, 0, 0, 0, lower);
         },
         5, 15, {0, 0, 0, 0}},
        {"alpha halves what is drawn",
         [&](CGContextRef c) {
             CGContextSetAlpha(c, 0.5);
             fill(c, 0, 1, 0, 1, all);
         },
         5, 5, {0, 128, 0, 128}},
        {"a saved state brings the blend mode back",
         [&](CGContextRef c) {
             fill(c, 1, 0, 0, 1, lower);
             CGContextSaveGState(c);
             CGContextSetBlendMode(c, kCGBlendModeSourceAtop);
             CGContextRestoreGState(c);
             fill(c, 0, 0, 1, 1, all);
         },
         5, 5, {0, 0, 255, 255}},
        {"a radial gradient: white at the centre, the pixel's middle 0.7 out of 10 on the way to black",
         [&](CGContextRef c) {
             const CGFloat colours[] = {1, 1, 1, 1, 0, 0, 0, 1};
             CGGradientRef gradient = CGGradientCreateWithColorComponents(colours, nullptr, 2);
             CGContextDrawRadialGradient(c, gradient, CGPointMake(10, 10), 0, CGPointMake(10, 10), 10, 0);
             CGGradientRelease(gradient);
         },
         10, 10, {237, 237, 237, 255}},
        {"a radial gradient: nothing beyond its end unless asked",
         [&](CGContextRef c) {
             const CGFloat colours[] = {1, 1, 1, 1, 0, 0, 0, 1};
             CGGradientRef gradient = CGGradientCreateWithColorComponents(colours, nullptr, 2);
             CGContextDrawRadialGradient(c, gradient, CGPointMake(10, 10), 0, CGPointMake(10, 10), 5, 0);
             CGGradientRelease(gradient);
         },
         0, 0, {0, 0, 0, 0}},
        {"a butt end stops where the line does", [&](CGContextRef c) { strokeLine(c, kCGLineCapButt); }, 16, 9, {0, 0, 0, 0}},
        {"a round end reaches half the width beyond it", [&](CGContextRef c) { strokeLine(c, kCGLineCapRound); }, 16, 9,
         {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rgba p = drawnPixel(c.draw, c.x, c.y);
        EXPECT_NEAR(p.r, c.expected.r, 2);
        EXPECT_NEAR(p.g, c.expected.g, 2);
        EXPECT_NEAR(p.b, c.expected.b, 2);
        EXPECT_NEAR(p.a, c.expected.a, 2);
    }
}

TEST(BitmapContext, OnlyBitmapContextsGiveImages)
{
    EXPECT_EQ(CGBitmapContextCreate(0, 10), nullptr);
    EXPECT_EQ(CGBitmapContextCreateImage(nullptr), nullptr);
}

TEST(AttributedText, MeasuredAndWrapped)
{
    const CFStringRef words = CFSTR("one two three four five six");
    const CFDictionaryRef none = nullptr;
    const CGSize oneLine = CGAttributedTextMeasure(words, none, 1e9);
    ASSERT_GT(oneLine.width, 0);
    const CGSize wrapped = CGAttributedTextMeasure(words, none, oneLine.width / 2);
    EXPECT_LE(wrapped.width, oneLine.width / 2);
    EXPECT_GT(wrapped.height, oneLine.height * 1.5);

    const void* keys[] = {NSFontAttributeName};
    const void* values[] = {NSFont::userFontOfSize(24)};
    const CFRef<CFDictionaryRef> large = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        kCFAllocatorDefault, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    EXPECT_GT(CGAttributedTextMeasure(words, large.get(), 1e9).width, oneLine.width * 1.5);
    EXPECT_EQ(CGAttributedTextMeasure(CFSTR(""), none, 1e9).width, 0);
    // Measured again after the others, each gives its first size.
    const CGSize again = CGAttributedTextMeasure(words, none, oneLine.width / 2);
    EXPECT_EQ(again.width, wrapped.width);
    EXPECT_EQ(again.height, wrapped.height);
    EXPECT_EQ(CGAttributedTextMeasure(words, none, 1e9).height, oneLine.height);
}

// A white shadow of blur 3 rings the glyphs: pixels beside a red glyph turn white; without a
// shadow they stay clear. The state's restore removes it.
TEST(BitmapContext, TextShadowRingsTheGlyphs)
{
    const auto whiteBeside = [](bool shadowed) {
        CGContextRef bitmap = CGBitmapContextCreate(40, 30);
        CGContextSaveGState(bitmap);
        if (shadowed) {
            const CFRef<CGColorRef> white = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(1, 1, 1, 1));
            CGContextSetShadowWithColor(bitmap, CGSizeMake(0, 0), 3, white.get());
        }
        CGContextSetRGBFillColor(bitmap, 1, 0, 0, 1);
        for (int pass = 0; pass < 10; ++pass)
            CGContextShowTextAtPoint(bitmap, CFSTR("I"), CGTextStyle{20}, CGPointMake(15, 8));
        CGContextRestoreGState(bitmap);
        CGContextShowTextAtPoint(bitmap, CFSTR("."), CGTextStyle{20}, CGPointMake(32, 8));   // no shadow now
        CGImageRef image = CGBitmapContextCreateImage(bitmap);
        CGContextRelease(bitmap);
        CFDataRef bytes = platform::newPremultipliedRGBAOfImage(image);
        int white = 0;
        for (CFIndex i = 0; i + 3 < CFDataGetLength(bytes); i += 4) {
            const UInt8* p = CFDataGetBytePtr(bytes) + i;
            white += p[0] > 200 && p[1] > 200 && p[2] > 200 && p[3] > 200;
        }
        CFRelease(bytes);
        CGImageRelease(image);
        return white;
    };
    EXPECT_GT(whiteBeside(true), 20);
    EXPECT_EQ(whiteBeside(false), 0);
}

// Path fills and strokes cast the shadow too: a sharp copy at the offset (user units, y up) without
// blur, a soft edge with it.
TEST(BitmapContext, PathFillsAndStrokesCastTheShadow)
{
    const CFRef<CGColorRef> blue = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(0, 0, 1, 1));
    const auto shadowed = [&](CGSize offset, CGFloat blur, bool stroked) {
        return [&, offset, blur, stroked](CGContextRef context) {
            CGContextSetShadowWithColor(context, offset, blur, blue.get());
            CGContextSetRGBFillColor(context, 1, 0, 0, 1);
            CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
            CGContextSetLineWidth(context, 2);
            CGContextBeginPath(context);
            if (stroked) {
                CGContextMoveToPoint(context, 4, 10);
                CGContextAddLineToPoint(context, 10, 10);
                CGContextStrokePath(context);
            } else {
                CGContextAddRect(context, CGRectMake(6, 6, 8, 8));
                CGContextFillPath(context);
            }
        };
    };
    // The square covers rows and columns 6 to 13; its shadow 3 right and 3 down.
    const Rgba below = drawnPixel(shadowed(CGSizeMake(3, -3), 0, false), 16, 16);
    EXPECT_EQ(below.b, 255);
    EXPECT_EQ(below.a, 255);
    EXPECT_EQ(drawnPixel(shadowed(CGSizeMake(3, -3), 0, false), 4, 4).a, 0);
    // The line covers rows 9 and 10; its shadow 5 down.
    EXPECT_EQ(drawnPixel(shadowed(CGSizeMake(0, -5), 0, true), 7, 15).b, 255);
    EXPECT_EQ(drawnPixel(shadowed(CGSizeMake(0, -5), 0, true), 7, 12).a, 0);
    // Blurred, the shadow fades out beyond the square's edge.
    const Rgba soft = drawnPixel(shadowed(CGSizeMake(0, 0), 4, false), 15, 10);
    EXPECT_GT(soft.a, 0);
    EXPECT_LT(soft.a, 255);
    EXPECT_EQ(drawnPixel(shadowed(CGSizeMake(0, 0), 4, false), 19, 10).a, 0);

    // An image casts the shadow of its opaque pixels: here its right half only.
    CGContextRef source = CGBitmapContextCreate(8, 8);
    fill(source, 1, 0, 0, 1, CGRectMake(4, 0, 4, 8));
    const CFRef<CGImageRef> halfRed = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(source));
    CGContextRelease(source);
    const auto imageShadowed = [&](CGContextRef context) {
        CGContextSetShadowWithColor(context, CGSizeMake(0, -8), 0, blue.get());
        CGContextDrawImage(context, CGRectMake(2, 10, 8, 8), halfRed.get());
    };
    EXPECT_EQ(drawnPixel(imageShadowed, 8, 14).b, 255);
    EXPECT_EQ(drawnPixel(imageShadowed, 3, 14).a, 0);
}

// Tiling fills the clip with copies placed from the rectangle on, in both directions.
TEST(BitmapContext, TiledImagesRepeatAcrossTheClip)
{
    CGContextRef source = CGBitmapContextCreate(4, 4);
    fill(source, 1, 0, 0, 1, CGRectMake(0, 0, 2, 4));
    const CFRef<CGImageRef> leftRed = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(source));
    CGContextRelease(source);
    const auto tiled = [&](CGContextRef context) {
        CGContextClipToRect(context, CGRectMake(0, 0, 10, 20));
        CGContextDrawTiledImage(context, CGRectMake(4, 4, 4, 4), leftRed.get());
    };
    const std::pair<int, int> red[] = {{0, 0}, {5, 18}, {9, 9}};
    for (auto [x, y] : red)
        EXPECT_EQ(drawnPixel(tiled, x, y).r, 255) << x << "," << y;
    const std::pair<int, int> clear[] = {{2, 0}, {7, 18}, {12, 9}};
    for (auto [x, y] : clear)
        EXPECT_EQ(drawnPixel(tiled, x, y).a, 0) << x << "," << y;
}

// The premultiplied RGBA bytes of the bitmap, which is released.
std::vector<UInt8> pixelsOf(CGContextRef bitmap)
{
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    CFDataRef bytes = platform::newPremultipliedRGBAOfImage(image);
    std::vector<UInt8> pixels(CFDataGetBytePtr(bytes), CFDataGetBytePtr(bytes) + CFDataGetLength(bytes));
    CFRelease(bytes);
    CGImageRelease(image);
    return pixels;
}

// Antialiased diagonal bands in an opaque colour, one fill, drawn from (x, y); they reach past the
// 24 × 15 rectangle there on both sides.
void drawBandsAt(CGContextRef context, CGFloat x, CGFloat y)
{
    CGContextSetRGBFillColor(context, 0.2, 0.7, 0.4, 1);
    CGContextBeginPath(context);
    for (CGFloat band = 0; band < 32; band += 8) {
        CGContextMoveToPoint(context, x + band + 7.3, y + 15);
        CGContextAddLineToPoint(context, x + band + 8.7, y + 15);
        CGContextAddLineToPoint(context, x + band - 6.3, y);
        CGContextAddLineToPoint(context, x + band - 7.7, y);
        CGContextClosePath(context);
    }
    CGContextFillPath(context);
}

// A 60 × 40 bitmap of opaque columns of varied colours, then the bands from (x, y) within the
// clip: drawn there directly, or stamped from a 24 × 15 layer that holds them drawn from its origin.
std::vector<UInt8> bandsImage(bool stamped, CGFloat x, CGFloat y, CGRect clip)
{
    CGContextRef bitmap = CGBitmapContextCreate(60, 40);
    for (int column = 0; column < 60; column += 5)
        fill(bitmap, column / 60.0, 0.5, 1 - column / 60.0, 1, CGRectMake(column, 0, 5, 40));
    CGContextClipToRect(bitmap, clip);
    if (stamped) {
        CGLayerRef layer = CGLayerCreateWithContext(bitmap, CGSizeMake(24, 15));
        drawBandsAt(CGLayerGetContext(layer), 0, 0);
        CGContextDrawLayerAtPoint(bitmap, CGPointMake(x, y), layer);
        CGLayerRelease(layer);
    } else {
        drawBandsAt(bitmap, x, y);
    }
    return pixelsOf(bitmap);
}

// Within the layer's rectangle, as the clip keeps the drawing there.
TEST(Layer, StampedOnWholePixelsItGivesThePixelsOfDrawingThere)
{
    struct Case {
        CGFloat x, y;
        CGRect clip;
    };
    for (const Case& c : {Case{10, 12, CGRectMake(10, 12, 24, 15)}, Case{31, 3, CGRectMake(31, 3, 23, 15)},
                          Case{-5, 30, CGRectMake(-5, 30, 24, 15)}, Case{10, 12, CGRectMake(14, 15, 9, 6)}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const std::vector<UInt8> direct = bandsImage(false, c.x, c.y, c.clip);
        EXPECT_EQ(bandsImage(true, c.x, c.y, c.clip), direct);
        EXPECT_NE(bandsImage(false, c.x + 1, c.y, c.clip), direct);   // the bands do show
    }
}

TEST(Layer, EmptyOrNullLayersDrawNothing)
{
    CGContextRef bitmap = CGBitmapContextCreate(10, 10);
    EXPECT_EQ(CGLayerCreateWithContext(bitmap, CGSizeMake(0, 5)), nullptr);
    EXPECT_EQ(CGLayerGetContext(nullptr), nullptr);
    EXPECT_EQ(CGLayerGetSize(nullptr).width, 0);
    CGContextDrawLayerAtPoint(bitmap, CGPointMake(1, 1), nullptr);
    CGLayerRelease(nullptr);
    CGContextRelease(bitmap);
}

// A 30 × 30 bitmap with a line stroked in red from a to b, through the middle point when asked.
std::vector<UInt8> strokedLine(CGPoint a, CGPoint b, CGFloat width, bool throughMiddle)
{
    CGContextRef bitmap = CGBitmapContextCreate(30, 30);
    fill(bitmap, 0.2, 0.4, 0.9, 1, CGRectMake(0, 0, 30, 30));
    CGContextClipToRect(bitmap, CGRectMake(3, 3, 24, 24));
    CGContextSetRGBStrokeColor(bitmap, 1, 0, 0, 1);
    CGContextSetLineWidth(bitmap, width);
    CGContextMoveToPoint(bitmap, a.x, a.y);
    if (throughMiddle)
        CGContextAddLineToPoint(bitmap, (a.x + b.x) / 2, (a.y + b.y) / 2);
    CGContextAddLineToPoint(bitmap, b.x, b.y);
    CGContextStrokePath(bitmap);
    return pixelsOf(bitmap);
}

// A level or upright line stroked alone gives the pixels of the same line stroked in two halves.
TEST(BitmapContext, LevelAndUprightLinesStrokeAsTheirHalvesDo)
{
    struct Case {
        CGPoint a, b;
        CGFloat width;
    };
    for (const Case& c : {Case{{2.5, 10.5}, {28.5, 10.5}, 1}, Case{{20.5, 1.5}, {20.5, 25.5}, 1}, Case{{5, 7}, {21, 7}, 1},
                          Case{{7.25, 4}, {7.25, 19.75}, 2.5}, Case{{25.5, 14.5}, {4.5, 14.5}, 0.5}}) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y);
        const std::vector<UInt8> halves = strokedLine(c.a, c.b, c.width, true);
        EXPECT_EQ(strokedLine(c.a, c.b, c.width, false), halves);
    }
}

TEST(BitmapContext, PathsTurnWithTheTransformationAndCastTheShadow)
{
    // A rectangle 8 × 2 turned a quarter anticlockwise about (10, 10): x 8 to 10, y 10 to 18.
    const auto turned = [](CGContextRef context) {
        CGContextTranslateCTM(context, 10, 10);
        CGContextRotateCTM(context, std::numbers::pi / 2);
        CGContextSetRGBFillColor(context, 1, 0, 0, 1);
        CGContextAddRect(context, CGRectMake(0, 0, 8, 2));
        CGContextFillPath(context);
    };
    EXPECT_EQ(drawnPixel(turned, 9, 19 - 14).r, 255);
    EXPECT_EQ(drawnPixel(turned, 14, 19 - 10).a, 0);

    // A square from 6 to 14 with a blue shadow of blur 3: it reaches 2 beyond the edge, not 5.
    const auto shadowed = [](CGColorRef shadow) {
        return [shadow](CGContextRef context) {
            CGContextSetShadowWithColor(context, CGSizeMake(0, 0), 3, shadow);
            CGContextSetRGBFillColor(context, 1, 0, 0, 1);
            CGContextAddRect(context, CGRectMake(6, 6, 8, 8));
            CGContextFillPath(context);
        };
    };
    CFRef<CGColorRef> blue = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(0, 0, 1, 1));
    const Rgba near = drawnPixel(shadowed(blue.get()), 4, 9);
    EXPECT_GT(near.b, 0);
    EXPECT_EQ(near.r, 0);
    EXPECT_EQ(drawnPixel(shadowed(blue.get()), 0, 9).a, 0);
    EXPECT_EQ(drawnPixel(shadowed(blue.get()), 10, 9).r, 255) << "the shape over its shadow";
    EXPECT_EQ(drawnPixel(shadowed(nullptr), 4, 9).a, 0);
}

}  // namespace
