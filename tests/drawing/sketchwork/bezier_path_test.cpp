#include "drawing/sketchwork/bezier_path.h"
#include "platform/appkit/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Path = CFRef<ZBBezierPath*>;

std::vector<CGPoint> pointsOf(CFArrayRef list)
{
    std::vector<CGPoint> points = ZBPoint::NSValuePointsFromZBPoints(list);
    CFRelease(list);
    return points;
}

std::vector<CGPathElementType> typesOf(const ZBBezierPath& path)
{
    std::vector<CGPathElementType> types;
    for (const CGPathElement& element : path.CGPath())
        types.push_back(element.type);
    return types;
}

void expectPointNear(CGPoint actual, CGPoint expected, double within, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, within) << what;
    EXPECT_NEAR(actual.y, expected.y, within) << what;
}

TEST(BezierPath, PointListsRectanglesAndTheElementWalk)
{
    EXPECT_EQ(ZBBezierPath::firstPointWithPointsValuesArray({}), CGPointMake(0, 0));
    EXPECT_EQ(ZBBezierPath::lastPointWithPointsValuesArray({}), CGPointMake(0, 0));
    EXPECT_EQ(ZBBezierPath::lastPointWithPointsValuesArray({{1, 2}, {3, 4}}), CGPointMake(3, 4));

    Path polygon = Path::adopt(ZBBezierPath::bezierPathWithPoints({{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(typesOf(*polygon), (std::vector<CGPathElementType>{kCGPathElementMoveToPoint, kCGPathElementAddLineToPoint,
                                                                 kCGPathElementAddLineToPoint, kCGPathElementCloseSubpath}));
    Path single = Path::adopt(ZBBezierPath::bezierPath());
    single->addPathWithPoints_closed({{4, 4}}, false);
    single->addPathWithPoints_closed({}, true);
    EXPECT_EQ(typesOf(*single), std::vector<CGPathElementType>{kCGPathElementMoveToPoint});

    Path curve = Path::adopt(ZBBezierPath::bezierPath());
    curve->moveToCGPoint({0, 0});
    curve->curveToPoint_controlPoint1_controlPoint2({10, 0}, {2, 30}, {8, -5});
    curve->closePath();
    EXPECT_EQ(pointsOf(curve->pathPoints()), (std::vector<CGPoint>{{0, 0}, {2, 30}, {8, -5}, {10, 0}}));
    EXPECT_EQ(curve->boundsCG(), CGRectMake(0, -5, 10, 35));   // control points included
    EXPECT_TRUE(CGRectIsNull(Path::adopt(ZBBezierPath::bezierPath())->boundsCG()));

    const CGAffineTransform shift = CGAffineTransformMake(2, 0, 0, 1, 5, 1);
    curve->applyAffineTransformation(&shift);
    EXPECT_EQ(curve->boundsCG(), CGRectMake(5, -4, 20, 35));
    curve->removeAllPoints();
    EXPECT_TRUE(curve->CGPath().empty());
    EXPECT_EQ(curve->lineWidth(), 1.0);
}

TEST(BezierPath, ArcsTurnAsTheFlagSays)
{
    const struct {
        double start, end;
        bool clockwise;
        CGPoint midway;   // the end point of the first quarter turn
    } arcs[] = {
        {0, M_PI / 2, false, {0, 10}},     // anticlockwise in y-up: through the top
        {0, M_PI / 2, true, {0, -10}},     // clockwise the long way: first through the bottom
        {M_PI, -M_PI / 2, false, {0, -10}},
    };
    for (const auto& a : arcs) {
        Path path = Path::adopt(ZBBezierPath::bezierPath());
        path->appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle_clockwise({0, 0}, 10, a.start, a.end,
                                                                                       a.clockwise);
        ASSERT_GE(path->CGPath().size(), 2u);
        EXPECT_EQ(path->CGPath()[0].type, kCGPathElementMoveToPoint);
        expectPointNear(path->CGPath()[1].points[2], a.midway, 1e-9, "first quarter");
    }
    Path joined = Path::adopt(ZBBezierPath::bezierPath());
    joined->moveToCGPoint({50, 50});
    joined->appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle({0, 0}, 10, 0, 1);
    EXPECT_EQ(joined->CGPath()[1].type, kCGPathElementAddLineToPoint);
    joined->appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle({0, 0}, NAN, 0, 1);
    EXPECT_EQ(joined->CGPath().size(), 3u);
}

TEST(BezierPath, RoundedRectanglesClampTheirCorners)
{
    const struct {
        CGRect rect;
        double radius;
        CGRect bounds;
        bool containsCorner;
    } cases[] = {
        {CGRectMake(0, 0, 100, 40), 5, CGRectMake(0, 0, 100, 40), false},
        {CGRectMake(0, 0, 100, 40), 500, CGRectMake(0, 0, 100, 40), false},   // corners of 20
        {CGRectMake(0, 0, 40, 40), 20, CGRectMake(0, 0, 40, 40), false},        // a circle of four arcs
        {CGRectMake(0, 0, 40, 40), 0, CGRectMake(0, 0, 40, 40), true},
    };
    for (const auto& c : cases) {
        Path path = Path::adopt(ZBBezierPath::bezierPathWithRoundedCGRect_radius(c.rect, c.radius));
        const CGRect bounds = path->boundsCG();
        EXPECT_NEAR(bounds.origin.x, c.bounds.origin.x, 0.01) << c.radius;
        EXPECT_NEAR(bounds.size.width, c.bounds.size.width, 0.01) << c.radius;
        EXPECT_NEAR(bounds.size.height, c.bounds.size.height, 0.01) << c.radius;
        EXPECT_EQ(path->containsCGPoint({1, 1}), c.containsCorner) << c.radius;
        EXPECT_TRUE(path->containsCGPoint({c.rect.size.width / 2, c.rect.size.height / 2}));
    }
    Path circle = Path::adopt(ZBBezierPath::bezierPathWithRoundedCGRect_radius(CGRectMake(0, 0, 40, 40), 20));
    EXPECT_TRUE(circle->containsCGPoint({20 + 19 * std::cos(0.7), 20 + 19 * std::sin(0.7)}));
    EXPECT_FALSE(circle->containsCGPoint({20 + 21 * std::cos(0.7), 20 + 21 * std::sin(0.7)}));
}

// The alpha of each pixel of a 20 × 20 bitmap after the drawing, rows from the top.
std::vector<UInt8> drawnAlpha(const std::function<void(CGContextRef)>& draw)
{
    CGContextRef context = CGBitmapContextCreate(20, 20);
    draw(context);
    CGImageRef image = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    CFDataRef bytes = platform::newPremultipliedRGBAOfImage(image);
    std::vector<UInt8> alpha;
    for (int i = 0; i < 400; ++i)
        alpha.push_back(CFDataGetBytePtr(bytes)[i * 4 + 3]);
    CFRelease(bytes);
    CGImageRelease(image);
    return alpha;
}

TEST(BezierPath, HitTestingWindsWhileFillingAlternates)
{
    Path twice = Path::adopt(ZBBezierPath::bezierPathWithCGRect(CGRectMake(0, 0, 20, 20)));
    twice->addRect(CGRectMake(5, 5, 10, 10));
    EXPECT_TRUE(twice->containsCGPoint({10, 10}));
    EXPECT_TRUE(twice->containsCGPoint({2, 2}));
    EXPECT_FALSE(twice->containsCGPoint({25, 2}));

    const std::vector<UInt8> alpha = drawnAlpha([&](CGContextRef context) {
        CGContextSetRGBFillColor(context, 1, 0, 0, 1);
        twice->fillInContext(context);
    });
    EXPECT_EQ(alpha[2 * 20 + 2], 255);
    EXPECT_EQ(alpha[10 * 20 + 10], 0);   // wound twice: left unpainted
}

TEST(BezierPath, StrokesASplineThroughItsKnots)
{
    Path arch = Path::adopt(ZBBezierPath::bezierPathWithPiecewiseSplineHavingPoints({{2, 4}, {10, 16}, {18, 4}}));
    const std::vector<UInt8> alpha = drawnAlpha([&](CGContextRef context) {
        CGContextSetRGBStrokeColor(context, 0, 0, 1, 1);
        arch->strokeWithLineWidth_inContext(2, context);
    });
    EXPECT_GT(alpha[(20 - 16) * 20 + 10], 128);   // the top knot, y up
    EXPECT_GT(alpha[(20 - 5) * 20 + 2], 0);       // near the first knot
    EXPECT_EQ(alpha[(20 - 8) * 20 + 10], 0);      // under the arch
    EXPECT_EQ(alpha[(20 - 19) * 20 + 10], 0);     // above it
}

TEST(BezierPath, SkeletonOutlines)
{
    EXPECT_TRUE(Path::adopt(ZBBezierPath::bezierPathShapeShifterForSkeletonPoints({}))->CGPath().empty());
    Path one = Path::adopt(ZBBezierPath::bezierPathShapeShifterForSkeletonPoints({{3, 4}}));
    EXPECT_EQ(typesOf(*one), std::vector<CGPathElementType>{kCGPathElementMoveToPoint});

    // Outline (0, 10), (10, 0), (0, 10): three curves ending where they began, the zero chord
    // putting its control point on its end point.
    Path two = Path::adopt(ZBBezierPath::bezierPathShapeShifterForSkeletonPoints({{0, 10}, {10, 0}}));
    ASSERT_EQ(two->CGPath().size(), 4u);
    EXPECT_EQ(two->CGPath()[0].points[0], CGPointMake(0, 10));
    EXPECT_EQ(two->CGPath()[1].points[2], CGPointMake(10, 0));
    EXPECT_EQ(two->CGPath()[2].points[2], CGPointMake(0, 10));
    EXPECT_EQ(two->CGPath()[3].points[2], CGPointMake(0, 10));
    EXPECT_EQ(two->CGPath()[3].points[0], CGPointMake(0, 10));

    Path grown = Path::adopt(ZBBezierPath::bezierPathShapeShifterForSkeletonPoints_borderRadius({{50, 50}}, 10));
    const CGRect bounds = grown->boundsCG();
    EXPECT_EQ(bounds.origin.x, 40);
    EXPECT_EQ(bounds.origin.y, 40);
    EXPECT_EQ(bounds.size.width, 20);
    EXPECT_TRUE(grown->containsCGPoint({50, 50}));
    EXPECT_FALSE(grown->containsCGPoint({41, 41}));
}

}  // namespace
