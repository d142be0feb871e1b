#include "drawing/sketchwork/quartz_utilities.h"
#include "drawing/sketchwork/visual/visual_ruler.h"
#include "platform/appkit/services/undo_manager.h"
#include "tests/drawing/sketchwork/fixed_scale.h"
#include "tests/drawing/sketchwork/pixels.h"

#include <gtest/gtest.h>

namespace visualrulertest {

using sketchworktest::FixedScale;

CFStringRef textOf(const ZBVisualRuler& visual) { return visual.textLayer()->string(); }

// A red ruler of stroke width 2 along the points, calibrated to "10 m", with a blue text.
struct PlacedRuler {
    CFRef<ZBRuler*> ruler;
    FixedScale delegate;
    CFRef<ZBVisualRuler*> visual;

    PlacedRuler(CGPoint origin, CGPoint destination, double scale)
        : ruler(CFRef<ZBRuler*>::adopt(ZBRuler::rulerWithOriginPoint_destinationPoint_ratio(origin, destination, 1))),
          delegate(scale)
    {
        ruler->setStrokeWidth(2);
        ruler->setStrokeColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 1)).get());
        ruler->setTextColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 0, 1, 1)).get());
        ruler->setUserText(CFSTR("10 m"));
        visual = CFRef<ZBVisualRuler*>::adopt(new ZBVisualRuler(ruler.get()));
        visual->setDelegate(&delegate);
        visual->update();
    }
};

QImage pixelsOf(CGImageRef made)
{
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(made);
    return sketchworktest::pixelsOfImage(image.get());
}

QRgb pixelAt(const QImage& image, CGPoint point)
{
    return image.pixel(static_cast<int>(point.x), image.height() - 1 - static_cast<int>(point.y));
}

// The layer's whole tree with room above and below for the text beside the line.
constexpr CGFloat kRoom = 60;

QImage treePixels(CALayer* layer)
{
    const CGSize size = layer->bounds().size;
    return pixelsOf(ZBQuartzUtilities::newCGImageWithSize({size.width, size.height + 2 * kRoom}, [layer](CGContextRef context) {
        CGContextTranslateCTM(context, 0, kRoom);
        layer->renderInContext(context);
    }));
}

QRgb treePixelAt(const QImage& image, CGPoint point) { return pixelAt(image, {point.x, point.y + kRoom}); }

int bluePixelsIn(const QImage& image, CGRect rect)
{
    int count = 0;
    for (int x = static_cast<int>(rect.origin.x); x < rect.origin.x + rect.size.width; ++x)
        for (int y = static_cast<int>(rect.origin.y); y < rect.origin.y + rect.size.height; ++y)
            if (const QRgb p = treePixelAt(image, {double(x), double(y)}); qAlpha(p) > 0 && qBlue(p) > qRed(p) + 64)
                ++count;
    return count;
}

TEST(VisualRuler, DrawsTicksAcrossTheLineAndItsTextBesideIt)
{
    PlacedRuler placed({20, 40}, {120, 40}, 2);   // ticks 5, 4 and 3 widths long, 2 points thick
    ZBVisualRuler& visual = *placed.visual;
    EXPECT_EQ(visual.effectiveRectVerticalMargin(), 11);
    const CGPoint p0 = visual.visualPointFromAbsolutePoint({20, 40});
    const CGPoint p1 = visual.visualPointFromAbsolutePoint({120, 40});
    const CGPoint m{(p0.x + p1.x) / 2, p0.y};
    const CGPoint q{(p0.x + m.x) / 2, p0.y};

    const QImage image = treePixels(visual.layer());
    ASSERT_FALSE(image.isNull());
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(treePixelAt(image, {p0.x - 0.5, p0.y + 7}), red) << "origin tick";
    EXPECT_EQ(treePixelAt(image, {p1.x - 0.5, p1.y - 7}), red) << "destination tick";
    EXPECT_EQ(treePixelAt(image, {m.x - 0.5, m.y + 6}), red) << "middle tick";
    EXPECT_EQ(treePixelAt(image, {q.x - 0.5, q.y + 4}), red) << "quarter tick";
    EXPECT_EQ(qAlpha(treePixelAt(image, {q.x - 0.5, q.y + 7})), 0) << "the quarter tick is shorter";
    EXPECT_EQ(qAlpha(treePixelAt(image, {q.x + 10, q.y + 4})), 0) << "no tick between";
    EXPECT_GT(qGreen(treePixelAt(image, {m.x - 0.5, m.y + 1})), 64) << "the inner mark in the inverse colour";

    // The text's centre lies one text height off the line, in the middle; it is not in the
    // visual's own image.
    const CGSize text = visual.textLayer()->preferredFrameSize();
    ASSERT_GT(text.height, 0);
    const CGSize bounds = visual.layer()->bounds().size;
    EXPECT_EQ(visual.textLayer()->layer()->position(), CGPointMake(std::round(bounds.width / 2), std::round(text.height + bounds.height / 2)));
    const CGRect textFrame = visual.textLayer()->layer()->frame();
    EXPECT_GT(bluePixelsIn(image, textFrame), 10);
    EXPECT_EQ(bluePixelsIn(treePixels(visual.layer()), textFrame), bluePixelsIn(image, textFrame));
    const QImage own = pixelsOf(ZBVisualFramedObject::newCGImageWithVisualFramedObject(&visual));
    int ownBlue = 0;
    for (int x = 0; x < own.width(); ++x)
        for (int y = 0; y < own.height(); ++y)
            ownBlue += qBlue(own.pixel(x, y)) > qRed(own.pixel(x, y)) + 64 && qAlpha(own.pixel(x, y)) > 0;
    EXPECT_EQ(ownBlue, 0) << "the text is not part of the visual's own image";
    ASSERT_NE(visual.layersOutOfTheObjectTree(), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndex(visual.layersOutOfTheObjectTree(), 0), visual.textLayer()->layer());
}

TEST(VisualRuler, TextFollowsAKnobDragThatUndoesInOneStep)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    PlacedRuler placed({0, 0}, {200, 0}, 1);
    placed.ruler->setUndoManager(undo.get());
    placed.visual->setSelected(true);
    EXPECT_TRUE(CFEqual(textOf(*placed.visual), CFSTR("10 m")));
    const CGPoint before = placed.visual->textLayer()->layer()->position();

    const auto event = [&](const std::function<void()>& step) {
        undo->beginUndoGrouping();
        step();
        undo->endUndoGrouping();
    };
    event([&] { placed.visual->startMovingAtPoint({200, 0}); });
    event([&] { placed.visual->movingAtPoint({150, 0}); });
    EXPECT_TRUE(CFEqual(textOf(*placed.visual), CFSTR("7.50 m")));
    event([&] { placed.visual->endUserMovingAtPoint({100, 0}); });
    EXPECT_TRUE(CFEqual(placed.ruler->text(), CFSTR("5.00 m")));
    EXPECT_TRUE(CFEqual(textOf(*placed.visual), CFSTR("5.00 m")));
    EXPECT_LT(placed.visual->textLayer()->layer()->position().x, before.x) << "the text stays in the middle";

    undo->undo();
    EXPECT_EQ(placed.ruler->destinationPoint(), CGPointMake(200, 0));
    EXPECT_TRUE(CFEqual(placed.ruler->text(), CFSTR("10 m")));
    EXPECT_TRUE(CFEqual(textOf(*placed.visual), CFSTR("10 m")));
    EXPECT_FALSE(undo->canUndo());
}

TEST(VisualRuler, EditedTextRecalibratesOnlyWithAPositiveLength)
{
    PlacedRuler placed({0, 0}, {200, 0}, 1);
    ZBVisualRuler& visual = *placed.visual;
    visual.startEditing();
    EXPECT_TRUE(visual.textLayer()->layer()->isHidden());
    for (CFStringRef refused : {CFSTR("0"), CFSTR("-3 m"), CFSTR("m"), CFSTR("")}) {
        visual.setUserText(refused);
        EXPECT_TRUE(CFEqual(placed.ruler->text(), CFSTR("10 m")));
    }
    visual.setUserText(CFSTR("40 yd"));
    visual.endEditing();
    EXPECT_FALSE(visual.textLayer()->layer()->isHidden());
    EXPECT_TRUE(CFEqual(textOf(visual), CFSTR("40 yd")));
    EXPECT_DOUBLE_EQ(placed.ruler->length(), 40);

    visual.setGenericFont(NSFont::fontWithName_size(CFSTR("DejaVu Sans"), 20));
    EXPECT_EQ(placed.ruler->textFontSize(), 20);
    EXPECT_EQ(visual.textLayer()->fontSize(), 20);
    EXPECT_EQ(visual.genericFont()->pointSize(), 20);
}

TEST(VisualRuler, AClickOnTheTextSelectsTheRulerFarFromTheLine)
{
    PlacedRuler placed({100, 0}, {100, 200}, 1);   // upright: the text stands beside the line
    ZBVisualRuler& visual = *placed.visual;
    const CGRect text = visual.textPrefferedRect();
    const CGPoint position = visual.layer()->position();
    const CGPoint onText{position.x + text.origin.x + text.size.width / 2, position.y + text.origin.y + text.size.height / 2};
    ASSERT_GT(std::abs(onText.x - 100), 5);
    EXPECT_TRUE(visual.isPointHitObject(onText));
    EXPECT_FALSE(visual.isPointHitObject({onText.x - text.size.width, onText.y}));
    EXPECT_TRUE(visual.isPointHitObject({101, 30}));
}

}  // namespace visualrulertest
