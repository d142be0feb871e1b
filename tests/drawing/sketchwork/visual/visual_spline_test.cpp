#include "drawing/sketchwork/stroke.h"
#include "drawing/sketchwork/visual/visual_spline.h"
#include "tests/drawing/sketchwork/fixed_scale.h"
#include "tests/drawing/sketchwork/pixels.h"
#include "platform/cf/clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace visualsplinetest {

using sketchworktest::FixedScale;

// A red spline of stroke width 4 through the points.
CFRef<ZBSpline*> newSpline(const std::vector<CGPoint>& points, bool smooth, CFStringRef destinationEnding = nullptr)
{
    CFRef<ZBStroke*> stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    stroke->setStrokeWidth(4);
    stroke->setStrokeColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 1)).get());
    return CFRef<ZBSpline*>::adopt(ZBSpline::splineWithPointsValues_originLineEndingId_destinationLineEndingId_stroke_smooth_scaled(
        points, nullptr, destinationEnding, stroke.get(), smooth, 1));
}

struct PlacedSpline {
    CFRef<ZBSpline*> spline;
    FixedScale delegate;
    CFRef<ZBVisualSpline*> visual;

    PlacedSpline(CFRef<ZBSpline*> made, double scale)
        : spline(std::move(made)), delegate(scale), visual(CFRef<ZBVisualSpline*>::adopt(new ZBVisualSpline(spline.get())))
    {
        visual->setDelegate(&delegate);
        visual->update();
    }
};

QRgb pixelAt(const QImage& image, CGPoint point)
{
    return image.pixel(static_cast<int>(point.x), image.height() - 1 - static_cast<int>(point.y));
}

std::size_t elementCount(ZBVisualSpline& visual) { return visual.path()->CGPath().size(); }

TEST(VisualSpline, SmoothSplinesAreDrawnThroughPointsAtLeastTenApart)
{
    const std::vector<CGPoint> points{{0, 0}, {3, 0}, {6, 0}, {12, 0}, {15, 0}, {30, 0}};
    PlacedSpline smooth(newSpline(points, true), 2);
    const std::vector<CGPoint> shown = smooth.visual->visualPointsFromAbsolutePoints(points);
    ASSERT_EQ(shown.size(), 3u);
    const CGPoint first = smooth.visual->visualPointFromAbsolutePoint({0, 0});
    EXPECT_EQ(shown[1], CGPointMake(first.x + 24, first.y));
    EXPECT_EQ(shown[2], CGPointMake(first.x + 60, first.y));
    EXPECT_EQ(elementCount(*smooth.visual), 3u) << "a move and a curve to each kept point";

    PlacedSpline polyline(newSpline(points, false), 2);
    EXPECT_EQ(polyline.visual->visualPointsFromAbsolutePoints(points).size(), points.size());
    EXPECT_EQ(elementCount(*polyline.visual), points.size());
    polyline.spline->setUserSmooth(true);
    EXPECT_EQ(elementCount(*polyline.visual), 3u) << "the smoothness change redraws";
}

TEST(VisualSpline, EndingsFollowTheCurvesTangentAlsoForPolylines)
{
    const double k = 4;   // one stroke width at scale 1
    {
        PlacedSpline straight(newSpline({{0, 0}, {100, 0}}, true, CFSTR("Filled Arrow")), 1);
        CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBVisualFramedObject::newCGImageWithVisualFramedObject(straight.visual.get()));
        const CGPoint end = straight.visual->visualPointFromAbsolutePoint({100, 0});
        EXPECT_EQ(pixelAt(sketchworktest::pixelsOfImage(image.get()), {end.x + 0.5 * k, end.y}), qRgb(255, 0, 0));
    }
    for (bool smooth : {true, false}) {
        const std::vector<CGPoint> points{{0, 0}, {100, 0}, {100, 10}};
        PlacedSpline curved(newSpline(points, smooth, CFSTR("Filled Arrow")), 2);
        const double kd = 4 * 2;   // one stroke width at scale 2
        const std::vector<CGPoint> knots = curved.visual->visualPointsFromAbsolutePoints(points);
        std::vector<CGPoint> first(2), second(2);
        ZBBezierPath::curveControlPointsByKnotsPoints_withCount_firstControlPointsResult_secondControlPointsResult(
            knots.data(), knots.size(), first.data(), second.data());
        const CGPoint end = knots.back();
        const double tangent = std::atan2(end.y - second.back().y, end.x - second.back().x);
        const double chord = std::atan2(end.y - knots[1].y, end.x - knots[1].x);
        ASSERT_GT(std::fabs(tangent - chord), 0.3);
        CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBVisualFramedObject::newCGImageWithVisualFramedObject(curved.visual.get()));
        const QImage pixels = sketchworktest::pixelsOfImage(image.get());
        const auto along = [&](double direction, double distance) {
            return CGPointMake(end.x + distance * std::cos(direction), end.y + distance * std::sin(direction));
        };
        EXPECT_EQ(pixelAt(pixels, along(tangent, kd)), qRgb(255, 0, 0)) << "tip along the tangent, smooth " << smooth;
        EXPECT_EQ(qAlpha(pixelAt(pixels, along(chord, 1.5 * kd))), 0) << "not along the last chord, smooth " << smooth;
    }
}

TEST(VisualSpline, HitTestsPointsAndRubberBandsAgainstTheCurve)
{
    PlacedSpline curved(newSpline({{0, 0}, {100, 100}, {200, 0}}, true), 1);
    const struct {
        CGPoint point;
        bool hit;
    } points[] = {{{100, 100}, true}, {{0, 1}, true}, {{100, 80}, false}, {{100, 140}, false}, {{300, 0}, false}};
    for (const auto& p : points)
        EXPECT_EQ(curved.visual->isPointHitObject(p.point), p.hit) << p.point.x << "," << p.point.y;
    EXPECT_TRUE(curved.visual->isRectIntersectsObject(CGRectMake(90, 95, 20, 20)));
    EXPECT_FALSE(curved.visual->isRectIntersectsObject(CGRectMake(90, 40, 20, 20))) << "inside the arch, off the curve";

    // A level straight spline has an effective rectangle without height and is still hit.
    PlacedSpline level(newSpline({{0, 50}, {200, 50}}, false), 2);
    EXPECT_TRUE(level.visual->isPointHitObject({200, 101}));
    EXPECT_FALSE(level.visual->isPointHitObject({200, 110}));
    EXPECT_TRUE(level.visual->isRectIntersectsObject(CGRectMake(100, 90, 20, 20)));

    PlacedSpline single(newSpline({{40, 40}}, false), 1);
    EXPECT_TRUE(single.visual->isPointHitObject({41, 41}));
    EXPECT_FALSE(single.visual->isPointHitObject({45, 40}));
}

TEST(VisualSpline, AGrowingPolylineExtendsItsPathAndASmoothOneIsRebuilt)
{
    // The shown path is held, so that a new one cannot take its address.
    PlacedSpline polyline(newSpline({{0, 0}, {20, 10}}, false), 1);
    CFRef<ZBBezierPath*> shown = polyline.visual->path();
    polyline.spline->addContinuousPoints_scaled({{40, 5}}, 1);
    EXPECT_EQ(polyline.visual->path().get(), shown.get()) << "extended, not rebuilt";
    EXPECT_EQ(elementCount(*polyline.visual), 3u);
    EXPECT_EQ(polyline.visual->path()->CGPath().back().points[0], polyline.visual->visualPointFromAbsolutePoint({40, 5}));

    // A point beyond the frame's corner moves every layer point: the path is built again.
    polyline.spline->addContinuousPoints_scaled({{-20, -10}}, 1);
    EXPECT_EQ(polyline.visual->path()->CGPath().front().points[0], polyline.visual->visualPointFromAbsolutePoint({0, 0}));
    EXPECT_EQ(polyline.visual->path()->CGPath().back().points[0], polyline.visual->visualPointFromAbsolutePoint({-20, -10}));
    EXPECT_EQ(polyline.visual->effectiveRect(), CGRectMake(-20, -10, 60, 20));

    PlacedSpline smooth(newSpline({{0, 0}, {20, 10}, {40, 0}}, true), 1);
    shown = smooth.visual->path();
    smooth.spline->addContinuousPoints_scaled({{60, 10}}, 1);
    EXPECT_NE(smooth.visual->path().get(), shown.get());
    EXPECT_EQ(elementCount(*smooth.visual), 4u);
}

TEST(VisualSpline, ASketchRecordsAtMostOnePointOfInterestPerTenthOfASecondAndMarksIt)
{
    platform::FakeClock clock;
    platform::setClock(&clock);
    PlacedSpline placed(newSpline({{0, 0}, {100, 100}}, false), 2);
    CFRef<ZBVisualSketchSpline*> sketch = CFRef<ZBVisualSketchSpline*>::adopt(new ZBVisualSketchSpline(placed.spline.get()));
    sketch->setDelegate(&placed.delegate);
    sketch->ZBVisualSpline::update();
    sketch->setPointOfInterest({40, 40});
    clock.advance(0.05);
    sketch->setPointOfInterest({60, 60});
    EXPECT_EQ(sketch->points(), std::vector<CGPoint>{CGPointMake(40, 40)});
    clock.advance(0.2);
    sketch->setPointOfInterest({80, 60});
    EXPECT_EQ(sketch->points().size(), 2u);
    EXPECT_EQ(sketch->pointOfInterest(), CGPointMake(0, 0));
    platform::setClock(nullptr);

    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBVisualFramedObject::newCGImageWithVisualFramedObject(sketch.get()));
    const QImage pixels = sketchworktest::pixelsOfImage(image.get());
    EXPECT_EQ(pixelAt(pixels, {40.5, 40.5}), qRgb(0, 255, 0)) << "a dot of radius 1.5 × 2 about the point";
    EXPECT_EQ(qAlpha(pixelAt(pixels, sketch->visualPointFromAbsolutePoint({50, 50}))), 0) << "the spline itself is not drawn";
}

}  // namespace visualsplinetest
