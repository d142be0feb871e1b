#include "drawing/sketchwork/cursor_controller.h"
#include "drawing/sketchwork/visual/visual_shaped_object.h"
#include "platform/appkit/services/undo_manager.h"
#include "tests/drawing/sketchwork/visual_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using sketchworktest::FixedScaleDelegate;

struct PlacedShape {
    CFRef<ZBShapedObject*> object;
    FixedScaleDelegate delegate;
    CFRef<ZBVisualShapedObject*> visual;

    PlacedShape(CGRect frame, SInt32 shape, double scale) : object(CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(frame))), delegate(scale)
    {
        object->setShape(shape);
        object->setStrokeHidden(true);
        object->fill()->setFillColor(red().get());
        visual = CFRef<ZBVisualShapedObject*>::adopt(new ZBVisualShapedObject(object.get()));
        visual->setDelegate(&delegate);
        visual->update();
    }

    static CFRef<ZBColor*> red() { return CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 1)); }

    QImage render() const { return sketchworktest::pixelsOfVisual(visual.get()); }
};

// A picture of the size: red in its left half and top left quarter, blue elsewhere; the left half
// of the top row transparent when asked.
CFRef<ZBImage*> newPicture(std::size_t width, std::size_t height, bool quartered)
{
    CGContextRef context = CGBitmapContextCreate(width, height);
    const CGFloat w = static_cast<CGFloat>(width);
    const CGFloat h = static_cast<CGFloat>(height);
    CGContextSetRGBFillColor(context, 0, 0, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, w, h));
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, quartered ? CGRectMake(0, h / 2, w / 2, h / 2) : CGRectMake(0, 0, w / 2, h));
    CFRef<CGImageRef> picture = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(picture.get()));
}

void useImageFill(ZBShapedObject* object, ZBImage* image, SInt32 imageFillType)
{
    object->fill()->setFillImage(image);
    object->fill()->setImageFillType(imageFillType);
    object->fill()->setFillType(ZBFillTypeImage);
}

constexpr QRgb kNone = 0;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

bool near(QRgb seen, QRgb expected)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 40; };
    return close(qAlpha(seen), qAlpha(expected)) && (qAlpha(expected) == 0 || (close(qRed(seen), qRed(expected)) &&
                                                                               close(qGreen(seen), qGreen(expected)) &&
                                                                               close(qBlue(seen), qBlue(expected))));
}

TEST(VisualShapedObject, DrawsEachShapeAndFillAtTheScale)
{
    struct Probe {
        int x, y;   // layer pixels, y down
        QRgb expected;
    };
    // Frames of 40 × 30 at (10, 10); without stroke the margins are 11.
    const struct Case {
        const char* name;
        SInt32 shape;
        double scale;
        std::function<void(ZBShapedObject*)> setUp;
        std::vector<Probe> probes;
    } cases[] = {
        {"rectangle", ZBShapeRectangle, 1, nullptr, {{12, 12, kRed}, {50, 40, kRed}, {9, 20, kNone}, {52, 20, kNone}}},
        {"ellipse at scale 2", ZBShapeEllipse, 2, nullptr, {{13, 13, kNone}, {51, 41, kRed}, {89, 40, kRed}, {92, 40, kNone}}},
        {"rounded rectangle", ZBShapeRoundedRectangle, 2, [](ZBShapedObject* o) { o->setCornerRadius(10); },
         {{12, 12, kNone}, {31, 12, kRed}, {12, 31, kRed}}},
        {"horizontal gradient", ZBShapeRectangle, 1,
         [](ZBShapedObject* o) {
             o->fill()->setFillGradientEndColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 0, 1, 1)).get());
             o->fill()->setFillGradientAngle(ZBGradientAngleHorizontal);
             o->fill()->setFillType(ZBFillTypeGradient);
         },
         {{12, 25, kRed}, {49, 25, kBlue}, {9, 25, kNone}}},
        {"gradient at 45 degrees draws nothing", ZBShapeRectangle, 1,
         [](ZBShapedObject* o) {
             o->fill()->setFillGradientAngle(45);
             o->fill()->setFillType(ZBFillTypeGradient);
         },
         {{30, 25, kNone}}},
        {"stretched image, upright", ZBShapeRectangle, 2,
         [](ZBShapedObject* o) { useImageFill(o, newPicture(100, 100, true).get(), ZBImageFillTypeStretch); },
         {{15, 15, kRed}, {85, 15, kBlue}, {15, 65, kBlue}, {85, 65, kBlue}}},
        {"tiled image", ZBShapeRectangle, 1,
         [](ZBShapedObject* o) { useImageFill(o, newPicture(10, 10, false).get(), ZBImageFillTypeTile); },
         {{12, 15, kRed}, {18, 15, kBlue}, {32, 35, kRed}, {48, 35, kBlue}}},
        {"picture shape, stretched and upright", ZBShapeOfImage, 1,
         [](ZBShapedObject* o) { useImageFill(o, newPicture(100, 100, true).get(), ZBImageFillTypeStretch); },
         {{15, 15, kRed}, {45, 15, kBlue}, {15, 35, kBlue}}},
        {"stroke 4 at scale 2 over the fill", ZBShapeRectangle, 2,
         [](ZBShapedObject* o) {
             o->setStrokeHidden(false);
             o->stroke()->setStrokeWidth(4);
             o->stroke()->setStrokeColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 1, 0, 1)).get());
         },
         // Margins of 13: the stroke, 8 wide, straddles the edge at 13.
         {{10, 40, kGreen}, {15, 40, kGreen}, {19, 40, kRed}, {8, 40, kNone}}},
    };
    for (const Case& c : cases) {
        PlacedShape placed(CGRectMake(10, 10, 40, 30), c.shape, c.scale);
        if (c.setUp)
            c.setUp(placed.object.get());
        placed.visual->update();
        placed.visual->fillDidChange();
        const QImage pixels = placed.render();
        for (const Probe& probe : c.probes)
            EXPECT_TRUE(near(pixels.pixel(probe.x, probe.y), probe.expected))
                << c.name << " at " << probe.x << "," << probe.y << ": " << std::hex << pixels.pixel(probe.x, probe.y);
    }
}

TEST(VisualShapedObject, GlowsBlueWhenSelectedAndRedWhenHighlighted)
{
    // The glow is the shadow of the selection outline: it spreads beyond the shape into the margin.
    const struct {
        SInt32 shape;
        bool selected, highlighted;
        QRgb glow;
    } cases[] = {{ZBShapeRectangle, false, false, kNone},
                 {ZBShapeRectangle, true, false, kBlue},
                 {ZBShapeRectangle, false, true, kRed},
                 {ZBShapeRectangle, true, true, kRed},
                 {ZBShapeOfImage, false, false, kNone},
                 {ZBShapeOfImage, true, false, kBlue}};
    for (const auto& c : cases) {
        PlacedShape placed(CGRectMake(10, 10, 40, 30), c.shape, 1);
        if (c.shape == ZBShapeOfImage)
            useImageFill(placed.object.get(), newPicture(100, 100, true).get(), ZBImageFillTypeStretch);
        placed.visual->setSelected(c.selected);
        placed.visual->setHighlighted(c.highlighted);
        const QRgb beside = placed.render().pixel(11 - 4, 26);
        EXPECT_EQ(qAlpha(beside) > 0, c.glow != kNone) << c.shape << c.selected << c.highlighted;
        if (c.glow != kNone)
            EXPECT_EQ(qRed(beside) > qBlue(beside), c.glow == kRed) << std::hex << beside;
    }
}

TEST(VisualShapedObject, ScalesImagesToFitAndFillCentredAcrossTheOtherAxis)
{
    // A 100 × 50 image in a 200 × 200 object: fit draws it 200 × 100 centred vertically, fill 400 ×
    // 200 centred horizontally, so the object shows the image's middle half.
    for (SInt32 type : {ZBImageFillTypeScaleToFit, ZBImageFillTypeScaleToFill}) {
        PlacedShape placed(CGRectMake(0, 0, 200, 200), ZBShapeRectangle, 1);
        useImageFill(placed.object.get(), newPicture(100, 50, false).get(), type);
        const QImage pixels = placed.render();
        const bool fit = type == ZBImageFillTypeScaleToFit;
        EXPECT_TRUE(near(pixels.pixel(11 + 50, 11 + 25), fit ? kNone : kRed)) << type;
        EXPECT_TRUE(near(pixels.pixel(11 + 5, 11 + 100), kRed)) << type;
        EXPECT_TRUE(near(pixels.pixel(11 + 195, 11 + 100), kBlue)) << type;
        EXPECT_TRUE(near(pixels.pixel(11 + 150, 11 + 175), fit ? kNone : kBlue)) << type;
    }
    // A tiny tile covers the whole object however many copies that takes.
    PlacedShape tiled(CGRectMake(0, 0, 200, 200), ZBShapeRectangle, 2);
    useImageFill(tiled.object.get(), newPicture(2, 2, true).get(), ZBImageFillTypeTile);
    EXPECT_TRUE(near(tiled.render().pixel(11 + 399, 11 + 399), kBlue));
}

TEST(VisualShapedObject, OutlinesFollowStrokeScaleAndSize)
{
    const struct {
        SInt32 shape;
        CGSize size;
        double strokeWidth;
        bool hidden;
        double scale;
        CGRect outline;
        CGRect glowOutline;
    } cases[] = {
        // Odd widths put the stroke on pixel boundaries; a stroke of 2 glows 2 inside the edge.
        {ZBShapeRectangle, {40, 30}, 3, false, 1, CGRectMake(13.5, 13.5, 39, 29), CGRectMake(14.5, 14.5, 37, 27)},
        {ZBShapeRectangle, {40, 30}, 2, false, 1, CGRectMake(12, 12, 40, 30), CGRectMake(14, 14, 36, 26)},
        {ZBShapeEllipse, {40, 30}, 3, true, 1, CGRectMake(13, 13, 40, 30), CGRectMake(16, 16, 34, 24)},
        // Too narrow for the inset on one axis; a wide stroke's glow lies outside the edge.
        {ZBShapeRectangle, {3, 30}, 2, false, 1, CGRectMake(12, 12, 3, 30), CGRectMake(12, 14, 3, 26)},
        {ZBShapeRectangle, {40, 30}, 10, false, 2, CGRectMake(16, 16, 80, 60), CGRectMake(14, 14, 84, 64)},
    };
    for (const auto& c : cases) {
        PlacedShape placed(CGRectMake(0, 0, c.size.width, c.size.height), c.shape, c.scale);
        placed.object->stroke()->setStrokeWidth(c.strokeWidth);
        placed.object->setStrokeHidden(c.hidden);
        placed.visual->update();
        EXPECT_EQ(placed.visual->shapePath()->boundsCG(), c.outline) << c.strokeWidth;
        EXPECT_EQ(placed.visual->selectionHighlightPath()->boundsCG(), c.glowOutline) << c.strokeWidth;
    }

    // Less than one unit wide: a rectangle whatever the shape (no curves).
    PlacedShape thin(CGRectMake(0, 0, 0.4, 40), ZBShapeEllipse, 1);
    for (const CGPathElement& element : thin.visual->shapePath()->CGPath())
        EXPECT_NE(element.type, kCGPathElementAddCurveToPoint);
    // A radius of 4 at scale 2 is outlined with radius 8: 2 units in from the corner is outside.
    PlacedShape rounded(CGRectMake(0, 0, 40, 30), ZBShapeRoundedRectangle, 2);
    EXPECT_FALSE(rounded.visual->shapePath()->containsCGPoint(CGPointMake(11 + 2, 11 + 2)));
    EXPECT_TRUE(rounded.visual->shapePath()->containsCGPoint(CGPointMake(11 + 3, 11 + 3)));
}

TEST(VisualShapedObject, HitsInsideTheOutlineAndOnOpaquePicturePixels)
{
    const struct {
        SInt32 shape;
        CGRect frame;
        double scale;
        CGPoint point;
        bool hit;
    } cases[] = {
        {ZBShapeRoundedRectangle, CGRectMake(100, 50, 40, 40), 1, {100.5, 50.5}, false},   // cut-off corner
        {ZBShapeRoundedRectangle, CGRectMake(100, 50, 40, 40), 1, {104, 51}, true},
        {ZBShapeRoundedRectangle, CGRectMake(100, 50, 40, 40), 1, {120, 70}, true},
        {ZBShapeRoundedRectangle, CGRectMake(100, 50, 40, 40), 1, {99, 70}, false},
        {ZBShapeEllipse, CGRectMake(100, 50, 40, 20), 1, {102, 52}, false},
        {ZBShapeEllipse, CGRectMake(100, 50, 40, 20), 1, {120, 60}, true},
        {ZBShapeEllipse, CGRectMake(100, 50, 40, 20), 2, {240, 120}, true},
        {ZBShapeEllipse, CGRectMake(100, 50, 40, 20), 2, {203, 103}, false},
        // The picture's left half is transparent.
        {ZBShapeOfImage, CGRectMake(10, 10, 20, 10), 1, {15, 15}, false},
        {ZBShapeOfImage, CGRectMake(10, 10, 20, 10), 1, {25, 15}, true},
        {ZBShapeOfImage, CGRectMake(10, 10, 20, 10), 2, {50, 30}, true},
        {ZBShapeOfImage, CGRectMake(10, 10, 20, 10), 2, {25, 15}, false},
    };
    CGContextRef context = CGBitmapContextCreate(2, 1);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(1, 0, 1, 1));
    CFRef<CGImageRef> halfClear = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    CFRef<ZBImage*> picture = CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(halfClear.get()));
    for (const auto& c : cases) {
        PlacedShape placed(c.frame, c.shape, c.scale);
        if (c.shape == ZBShapeOfImage)
            useImageFill(placed.object.get(), picture.get(), ZBImageFillTypeStretch);
        EXPECT_EQ(placed.visual->selectableObjectAtPoint(c.point) != nullptr, c.hit)
            << c.shape << " at " << c.point.x << "," << c.point.y << " scale " << c.scale;
    }
    PlacedShape hidden(CGRectMake(100, 50, 40, 40), ZBShapeRectangle, 1);
    hidden.visual->setVisible(false);
    EXPECT_EQ(hidden.visual->selectableObjectAtPoint(CGPointMake(120, 70)), nullptr);
}

TEST(VisualShapedObject, CornerRadiusKnobDragsLiveAndUndoesInOneStep)
{
    PlacedShape ellipse(CGRectMake(100, 50, 40, 40), ZBShapeEllipse, 1);
    EXPECT_EQ(ellipse.visual->rectForKnobType(ZBKnobShapeCornerRadius), CGRectZero);

    PlacedShape placed(CGRectMake(100, 50, 40, 40), ZBShapeRoundedRectangle, 1);
    EXPECT_EQ(placed.visual->knobs().front()->type(), ZBKnobShapeCornerRadius);
    EXPECT_EQ(placed.visual->rectForKnobType(ZBKnobShapeCornerRadius), CGRectMake(100, 46, 8, 8));
    placed.visual->setSelected(true);
    EXPECT_EQ(placed.visual->cursorForPoint(CGPointMake(104, 50)), ZBCursorController::sharedController()->horizontalResizeCursor());

    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    placed.object->setUndoManager(undo.get());
    // Each mouse event in a group of its own, as the event loop groups them.
    const auto inEvent = [&](const std::function<void()>& event) {
        undo->beginUndoGrouping();
        event();
        undo->endUndoGrouping();
    };
    inEvent([&] { EXPECT_TRUE(placed.visual->startTrackingAtPoint(CGPointMake(104, 50))); });
    inEvent([&] { placed.visual->continueTrackingAtPoint(CGPointMake(114, 50)); });
    EXPECT_EQ(placed.object->cornerRadius(), 14);
    inEvent([&] { placed.visual->continueTrackingAtPoint(CGPointMake(134, 50)); });
    inEvent([&] { placed.visual->endTrackingAtPoint(CGPointMake(134, 50)); });
    EXPECT_EQ(placed.object->cornerRadius(), 20);
    EXPECT_EQ(placed.object->frame(), CGRectMake(100, 50, 40, 40));

    undo->undo();
    EXPECT_EQ(placed.object->cornerRadius(), 4);
    EXPECT_FALSE(undo->canUndo());
}

}  // namespace
