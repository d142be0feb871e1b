#include "drawing/sketchwork/visual/visual_stroked_line.h"
#include "platform/appkit/services/undo_manager.h"
#include "tests/drawing/sketchwork/fixed_scale.h"
#include "tests/drawing/sketchwork/pixels.h"

#include <gtest/gtest.h>

namespace visualstrokedlinetest {

using sketchworktest::FixedScale;

CFRef<ZBStrokedLine*> newLine(CGPoint origin, CGPoint destination, CFStringRef destinationEnding, double width)
{
    CFRef<ZBStrokedLine*> line = CFRef<ZBStrokedLine*>::adopt(
        ZBStrokedLine::lineWithOriginPoint_destinationPoint_originLineEndingId_destinationLineEndingId(origin, destination,
                                                                                                     nullptr, destinationEnding));
    line->setStrokeWidth(width);
    line->setStrokeColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 1)).get());
    return line;
}

struct PlacedLine {
    CFRef<ZBStrokedLine*> line;
    FixedScale delegate;
    CFRef<ZBVisualStrokedLine*> visual;

    PlacedLine(CFRef<ZBStrokedLine*> made, double scale)
        : line(std::move(made)), delegate(scale), visual(CFRef<ZBVisualStrokedLine*>::adopt(new ZBVisualStrokedLine(line.get())))
    {
        visual->setDelegate(&delegate);
        visual->update();
    }

    QImage pixels() const
    {
        CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBVisualFramedObject::newCGImageWithVisualFramedObject(visual.get()));
        return sketchworktest::pixelsOfImage(image.get());
    }
};

// The pixel under a point of the layer (y up in the layer, row 0 at the top of the image).
QRgb pixelAt(const QImage& image, CGPoint point)
{
    return image.pixel(static_cast<int>(point.x), image.height() - 1 - static_cast<int>(point.y));
}

TEST(VisualStrokedLine, DrawsTheStrokeAndAnArrowAtTheScaleWithTheSelectionShadow)
{
    for (double scale : {1.0, 2.0}) {
        PlacedLine placed(newLine({10, 20}, {110, 20}, CFSTR("Filled Arrow"), 4), scale);
        const double k = 4 * scale;   // one stroke width in the layer
        const CGPoint p0 = placed.visual->visualPointFromAbsolutePoint({10, 20});
        const CGPoint p1 = placed.visual->visualPointFromAbsolutePoint({110, 20});
        EXPECT_EQ(p1.x - p0.x, 100 * scale);
        const QImage image = placed.pixels();
        ASSERT_FALSE(image.isNull());
        const QRgb red = qRgb(255, 0, 0);
        EXPECT_EQ(pixelAt(image, {(p0.x + p1.x) / 2, p0.y}), red) << scale;
        EXPECT_EQ(pixelAt(image, {p1.x + 0.5 * k, p1.y}), red) << "arrow tip beyond the end, scale " << scale;
        EXPECT_EQ(pixelAt(image, {p1.x - 3 * k, p1.y + 1.25 * k}), red) << "arrow wing, scale " << scale;
        EXPECT_EQ(pixelAt(image, {p1.x - 3 * k, p1.y - 1.25 * k}), red) << "arrow wing, scale " << scale;
        const CGPoint besideStroke{p0.x + 3 * k, p0.y + k / 2 + 3};
        EXPECT_EQ(qAlpha(pixelAt(image, {p0.x + 3 * k, p1.y + 1.25 * k})), 0) << "no ending at the origin";
        EXPECT_EQ(qAlpha(pixelAt(image, besideStroke)), 0);

        placed.visual->setSelected(true);
        const QRgb glow = pixelAt(placed.pixels(), besideStroke);
        EXPECT_GT(qAlpha(glow), 0) << scale;
        EXPECT_GT(qBlue(glow), qRed(glow)) << "the blue selection shadow, scale " << scale;
    }
}

TEST(VisualStrokedLine, MarginsMakeRoomForTheEndings)
{
    const struct {
        CFStringRef destinationEnding;
        double width;
        double scale;
        CGFloat margin;
    } cases[] = {
        {nullptr, 1, 1, 11},                  // max(width + scale, 11)
        {nullptr, 20, 1, 21},
        {CFSTR("Simple Arrow"), 1, 1, 18},    // 9 × (width + scale)
        {CFSTR("Simple Arrow"), 1, 2, 27},
        {CFSTR("Club"), 2, 2, 20},
    };
    for (const auto& c : cases) {
        PlacedLine placed(newLine({0, 0}, {50, 30}, c.destinationEnding, c.width), c.scale);
        EXPECT_EQ(placed.visual->effectiveRectHorizontalMargin(), c.margin) << c.width << " " << c.scale;
        EXPECT_EQ(placed.visual->effectiveRectVerticalMargin(), c.margin);
    }
    PlacedLine placed(newLine({0, 0}, {50, 30}, nullptr, 1), 1);
    placed.line->setUserDestinationLineEndingId(CFSTR("Simple Arrow"));
    EXPECT_EQ(placed.visual->layer()->bounds().size, CGSizeMake(50 + 36, 30 + 36)) << "a new ending widens the layer at once";
}

TEST(VisualStrokedLine, HitTestsPointsAlongTheStrokeAndRubberBandsAcrossIt)
{
    PlacedLine level(newLine({0, 50}, {200, 50}, nullptr, 4), 1);   // tolerance 2 + 4 / 2 = 4
    const struct {
        CGPoint point;
        bool hit;
    } points[] = {{{100, 53}, true}, {{100, 47}, true}, {{100, 54}, false}, {{100, 46}, false},
                  {{203, 50}, false}, {{201, 50}, true}, {{-3, 50}, false}};
    for (const auto& p : points)
        EXPECT_EQ(level.visual->isPointHitObject(p.point), p.hit) << p.point.x << "," << p.point.y;
    EXPECT_EQ(level.visual->cursorForPoint({100, 53}), NSCursor::crosshairCursor());
    EXPECT_EQ(level.visual->cursorForPoint({100, 60}), nullptr);

    PlacedLine doubled(newLine({0, 50}, {200, 50}, nullptr, 4), 2);   // tolerance 4 + 2 = 6 about y 100
    EXPECT_TRUE(doubled.visual->isPointHitObject({200, 105}));
    EXPECT_FALSE(doubled.visual->isPointHitObject({200, 106}));

    PlacedLine slanted(newLine({0, 0}, {100, 100}, nullptr, 1), 1);
    const struct {
        CGRect rect;
        bool hit;
    } rects[] = {
        {CGRectMake(40, 45, 20, 10), true},    // crossed without an end inside
        {CGRectMake(90, 90, 20, 20), true},    // holds the destination
        {CGRectMake(60, 0, 10, 10), false},    // all corners on one side
        {CGRectMake(150, 140, 20, 20), false}, // beyond the end on the line's extension
    };
    for (const auto& r : rects)
        EXPECT_EQ(slanted.visual->isRectIntersectsObject(r.rect), r.hit) << r.rect.origin.x << "," << r.rect.origin.y;
    EXPECT_TRUE(ZBVisualStrokedLine::isRectIntersectsLine_linePoint1_linePoint2(CGRectMake(0, 0, 10, 10), {5, -5}, {5, 20}));
}

TEST(VisualStrokedLine, EndKnobDragsMoveOnePointAndUndoInOneStep)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    PlacedLine placed(newLine({10, 10}, {50, 10}, nullptr, 1), 2);
    placed.line->setUndoManager(undo.get());
    placed.visual->setSelected(true);
    EXPECT_EQ(placed.visual->rectForKnobType(ZBKnobLineHead), CGRectMake(16, 16, 8, 8));
    EXPECT_EQ(placed.visual->rectForKnobType(ZBKnobLineTail), CGRectMake(96, 16, 8, 8));

    // Each event of the drag in an undo group of its own, as the event loop groups them.
    const auto event = [&](const std::function<void()>& step) {
        undo->beginUndoGrouping();
        step();
        undo->endUndoGrouping();
    };
    event([&] { placed.visual->startMovingAtPoint({20, 20}); });
    EXPECT_TRUE(placed.visual->isTrackingMovement());
    event([&] { placed.visual->movingAtPoint({26, 20}); });
    EXPECT_EQ(placed.line->originPoint(), CGPointMake(13, 10));
    event([&] { placed.visual->endUserMovingAtPoint({30, 24}); });
    EXPECT_EQ(placed.line->originPoint(), CGPointMake(15, 12)) << "10 and 4 points at scale 2";
    EXPECT_EQ(placed.line->destinationPoint(), CGPointMake(50, 10));
    EXPECT_EQ(placed.visual->effectiveRect(), CGRectMake(30, 20, 70, 4));

    undo->undo();
    EXPECT_EQ(placed.line->originPoint(), CGPointMake(10, 10));
    EXPECT_EQ(placed.visual->effectiveRect(), CGRectMake(20, 20, 80, 0));
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    EXPECT_EQ(placed.line->originPoint(), CGPointMake(15, 12));

    event([&] { placed.visual->startMovingAtPoint({100, 20}); });   // the tail
    event([&] { placed.visual->endUserMovingAtPoint({90, 20}); });
    EXPECT_EQ(placed.line->destinationPoint(), CGPointMake(45, 10));
    EXPECT_EQ(placed.line->originPoint(), CGPointMake(15, 12));
}

TEST(VisualStrokedLine, EndingPathsComeFromTheCatalogueOnly)
{
    ZBLineEndingShape* arrow = ZBLineEndingShape::lineEndingShapeWithId(CFSTR("Simple Arrow"));
    ZBBezierPath* path = ZBVisualLineEndings::bezierPathWithLineEndingShape(arrow);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(ZBVisualLineEndings::bezierPathWithLineEndingShape(arrow), path) << "kept";
    EXPECT_EQ(path->boundsCG(), CGRectMake(-4, -2, 5, 4));
    ZBLineEndingSimpleArrowShape fresh;
    EXPECT_EQ(ZBVisualLineEndings::bezierPathWithLineEndingShape(&fresh), nullptr);
    const CGRect club =
        ZBVisualLineEndings::bezierPathWithLineEndingShape(ZBLineEndingShape::lineEndingShapeWithId(CFSTR("Club")))->boundsCG();
    EXPECT_NEAR(club.origin.x, -2.3, 1e-9);
    EXPECT_NEAR(club.size.height, 4.6, 1e-9);

    // A line without length still draws its endings (along the x axis).
    PlacedLine point(newLine({5, 5}, {5, 5}, CFSTR("Filled Arrow"), 2), 1);
    const QImage image = point.pixels();
    const CGPoint p = point.visual->visualPointFromAbsolutePoint({5, 5});
    EXPECT_EQ(pixelAt(image, {p.x - 2, p.y}), qRgb(255, 0, 0));
}

}  // namespace visualstrokedlinetest
