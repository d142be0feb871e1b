// Layers that keep their drawn content: drawn once and stamped until marked, resized or rendered
// into a context of another orientation, with the pixels of a layer that draws every time.
#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/views/layer.h"
#include "platform/cf/cf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fills the lower-left quarter of the layer's bounds in red, counting its draws.
struct Quarter : CALayerDelegate {
    int draws = 0;
    void drawLayer_inContext(CALayer* layer, CGContextRef context) override
    {
        ++draws;
        const CGRect b = layer->bounds();
        CGContextSetRGBFillColor(context, 1, 0, 0, 1);
        CGContextFillRect(context, CGRectMake(b.origin.x, b.origin.y, b.size.width / 2, b.size.height / 2));
    }
};

// The red channel of four probes (one per quarter of a 40 × 40 bitmap, rows from the top) after
// rendering the layer into it, flipped or not.
std::vector<int> rendered(CALayer* layer, bool flipped)
{
    CGContextRef bitmap = CGBitmapContextCreate(40, 40);
    if (flipped) {
        CGContextTranslateCTM(bitmap, 0, 40);
        CGContextScaleCTM(bitmap, 1, -1);
    }
    layer->renderInContext(bitmap);
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    CFDataRef bytes = platform::newPremultipliedRGBAOfImage(image);
    std::vector<int> reds;
    for (const auto [x, y] : {std::pair{10, 10}, {30, 10}, {10, 30}, {30, 30}})
        reds.push_back(CFDataGetBytePtr(bytes)[(y * 40 + x) * 4]);
    CFRelease(bytes);
    CGImageRelease(image);
    return reds;
}

TEST(LayerContent, KeptContentShowsAsDrawnContentAndIsDrawnAgainOnlyWhenAsked)
{
    NSAutoreleasePool pool;
    Quarter drawsEachTime, keeps;
    const auto plain = CFRef<CALayer*>::adopt(CALayer::layer());
    const auto cached = CFRef<CALayer*>::adopt(CALayer::layer());
    for (const auto& [layer, delegate] : {std::pair{plain.get(), &drawsEachTime}, {cached.get(), &keeps}}) {
        layer->setBounds(CGRectMake(5, 5, 40, 40));
        layer->setDelegate(delegate);
    }
    cached->setCachesContent(true);

    for (const bool flipped : {false, true}) {
        const std::vector<int> expected = rendered(plain.get(), flipped);
        EXPECT_EQ(rendered(cached.get(), flipped), expected) << flipped;
        EXPECT_EQ(rendered(cached.get(), flipped), expected) << flipped;
    }
    EXPECT_EQ(rendered(plain.get(), true), (std::vector<int>{255, 0, 0, 0})) << "flipped: the quarter at the top";
    EXPECT_EQ(keeps.draws, 2) << "once per orientation";

    const struct {
        const char* change;
        void (*apply)(CALayer*);
        int draws;
    } cases[] = {
        {"nothing", [](CALayer*) {}, 0},
        {"marked", [](CALayer* l) { l->setNeedsDisplay(); }, 1},
        {"moved", [](CALayer* l) { l->setPosition(CGPointMake(3, 3)); }, 0},
        {"resized", [](CALayer* l) { l->setBounds(CGRectMake(5, 5, 30, 30)); }, 1},
        {"no longer kept", [](CALayer* l) { l->setCachesContent(false); }, 1},
    };
    for (const auto& c : cases) {
        const int before = keeps.draws;
        c.apply(cached.get());
        rendered(cached.get(), true);
        EXPECT_EQ(keeps.draws - before, c.draws) << c.change;
        cached->setCachesContent(true);
        rendered(cached.get(), true);
    }
    for (CALayer* layer : {plain.get(), cached.get()})
        layer->setDelegate(nullptr);
}

// The shadow falls beside the content by its offset, as dark as its colour and opacity make it, and
// not at all without a colour or at opacity 0.
TEST(LayerShadow, FallsByItsOffsetWithItsOpacity)
{
    NSAutoreleasePool pool;
    // The lower-left quarter filled as a path: paths, strokes and images cast shadows.
    struct PathQuarter : CALayerDelegate {
        void drawLayer_inContext(CALayer* layer, CGContextRef context) override
        {
            const CGRect b = layer->bounds();
            CGContextSetRGBFillColor(context, 1, 0, 0, 1);
            CGContextAddRect(context, CGRectMake(b.origin.x, b.origin.y, b.size.width / 2, b.size.height / 2));
            CGContextFillPath(context);
        }
    } quarter;
    const auto black = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(0, 0, 0, 1));
    const struct {
        CGColorRef colour;
        float opacity;
        int alphaBeside;   // just right of the red quarter, within the offset
    } cases[] = {{nullptr, 1, 0}, {black.get(), 0, 0}, {black.get(), 1, 255}, {black.get(), 0.5f, 128}};
    for (const auto& c : cases) {
        const auto layer = CFRef<CALayer*>::adopt(CALayer::layer());
        layer->setBounds(CGRectMake(0, 0, 40, 40));
        layer->setDelegate(&quarter);
        layer->setShadowColor(c.colour);
        layer->setShadowOpacity(c.opacity);
        layer->setShadowOffset(CGSizeMake(6, 0));
        layer->setShadowRadius(0);
        CGContextRef bitmap = CGBitmapContextCreate(40, 40);
        layer->renderInContext(bitmap);
        CGImageRef image = CGBitmapContextCreateImage(bitmap);
        CGContextRelease(bitmap);
        CFDataRef bytes = platform::newPremultipliedRGBAOfImage(image);
        const UInt8* pixels = CFDataGetBytePtr(bytes);
        EXPECT_EQ(pixels[(30 * 40 + 10) * 4], 255) << "the content itself";
        EXPECT_NEAR(pixels[(30 * 40 + 23) * 4 + 3], c.alphaBeside, 2) << c.opacity << (c.colour ? "" : " no colour");
        EXPECT_EQ(pixels[(30 * 40 + 33) * 4 + 3], 0) << "beyond the offset";
        CFRelease(bytes);
        CGImageRelease(image);
        layer->setDelegate(nullptr);
    }
}

}  // namespace
