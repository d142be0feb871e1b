#include "drawing/sketchwork/bezier_path.h"
#include "drawing/sketchwork/growing_spline.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

using Path = CFRef<ZBBezierPath*>;

void expectControlPoint(CGPoint actual, CGPoint expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST(SplineGeometry, ControlPointsOfTheWorkedKnots)
{
    const CGPoint knots[] = {{0, 0}, {100, 0}, {200, 100}};
    CGPoint first[2], second[2];
    ZBBezierPath::curveControlPointsByKnotsPoints_withCount_firstControlPointsResult_secondControlPointsResult(
        knots, 3, first, second);
    expectControlPoint(first[0], {100.0 / 3, -25.0 / 3}, "A0");
    expectControlPoint(first[1], {400.0 / 3, 50.0 / 3}, "A1");
    expectControlPoint(second[0], {200.0 / 3, -50.0 / 3}, "B0");
    expectControlPoint(second[1], {500.0 / 3, 175.0 / 3}, "B1");

    CFRef<CFArrayRef> objects = CFRef<CFArrayRef>::adopt(ZBPoint::ZBpointsFromNSValuePoints({knots[0], knots[1], knots[2]}));
    CFRef<CFMutableArrayRef> firstObjects = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFRef<CFMutableArrayRef> secondObjects = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    ZBBezierPath::curveControlPointsByKnotsArray_firstControlPointsArrayResult_secondControlPointsArrayResult(
        objects.get(), firstObjects.get(), secondObjects.get());
    ASSERT_EQ(CFArrayGetCount(secondObjects.get()), 2);
    expectControlPoint(ZBPoint::NSValuePointsFromZBPoints(secondObjects.get())[1], second[1], "B1 as object");
}

TEST(SplineGeometry, StraightKnotsGiveStraightCurves)
{
    const struct {
        std::vector<CGPoint> knots;
        std::size_t elements;
        double slope;
    } cases[] = {{{}, 0, 1},
                 {{{5, 5}}, 1, 1},
                 {{{0, 0}, {30, 30}}, 2, 1},
                 {{{0, 0}, {10, 5}, {20, 10}}, 3, 0.5},
                 {{{0, 0}, {10, -5}, {20, -10}, {30, -15}}, 4, -0.5}};
    for (const auto& c : cases) {
        Path path = Path::adopt(ZBBezierPath::bezierPathWithPiecewiseSplineHavingPoints(c.knots));
        ASSERT_EQ(path->CGPath().size(), c.elements);
        for (const CGPathElement& element : path->CGPath()) {
            EXPECT_NE(element.type, kCGPathElementCloseSubpath);
            for (int i = 0; i < (element.type == kCGPathElementAddCurveToPoint ? 3 : 1); ++i)
                EXPECT_NEAR(element.points[i].y, element.points[i].x * c.slope, 1e-9) << c.knots.size();
        }
    }
    CGPoint first, second;
    const CGPoint two[] = {{0, 0}, {30, 60}};
    ZBBezierPath::curveControlPointsByKnotsPoints_withCount_firstControlPointsResult_secondControlPointsResult(
        two, 2, &first, &second);
    EXPECT_EQ(first, CGPointMake(10, 20));
    EXPECT_EQ(second, CGPointMake(20, 40));
}

TEST(SplineGeometry, RectanglesAgainstSplines)
{
    const std::vector<CGPoint> arch{{0, 0}, {50, 50}, {100, 0}};
    const struct {
        const char* what;
        std::vector<CGPoint> points;
        CGRect rect;
        double tolerance;
        bool hits;
    } cases[] = {
        {"on the curve", arch, CGRectMake(70, 36, 4, 4), 1, true},
        {"under the arch", arch, CGRectMake(45, 10, 10, 10), 1, false},
        {"under the arch, tolerance of the whole box", arch, CGRectMake(45, 10, 10, 10), 200, true},
        {"beside everything", arch, CGRectMake(200, 200, 5, 5), 1e9, false},
        {"horizontal segment, zero-height box", {{0, 10}, {100, 10}}, CGRectMake(40, 5, 2, 10), 0, true},
        {"touching the edge of a vertical segment", {{10, 0}, {10, 100}}, CGRectMake(10, 40, 5, 5), 0, true},
        {"one point", {{5, 5}}, CGRectMake(0, 0, 10, 10), 1, false},
        {"none", {}, CGRectMake(0, 0, 10, 10), 1, false},
        {"negative tolerance", arch, CGRectMake(70, 36, 4, 4), -5, true},
        {"not a number", {{0, 0}, {NAN, 50}, {100, 0}}, CGRectMake(0, 0, 100, 100), 1, false},   // refused
        {"beyond the float range", {{0, 0}, {1e300, 1e300}, {-1e300, 1e300}}, CGRectMake(0, 0, 100, 100), 0.5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZBBezierPath::isRect_intersectsPiecewiseSplineHavingPointsValues_tolerance(c.rect, c.points, c.tolerance),
                  c.hits)
            << c.what;

    EXPECT_TRUE(ZBBezierPath::isRect_intersectsMultilineSplineHavingPointsValues_tolerance(CGRectMake(48, 45, 4, 4), arch, 0));
    EXPECT_FALSE(ZBBezierPath::isRect_intersectsMultilineSplineHavingPointsValues_tolerance(CGRectMake(45, 10, 10, 10), arch, 0));
    EXPECT_TRUE(ZBBezierPath::curvedLineIntersectsRect_lineWidth_startPoint_endPoint_controlPoint1_controlPoint2_padding(
        CGRectMake(40, 36, 20, 4), 2, {0, 0}, {100, 0}, {0, 50}, {100, 50}, 1));
}

TEST(SplineGeometry, LineSearchFindsWhereALineRunsInsideAPath)
{
    Path square = Path::adopt(ZBBezierPath::bezierPathWithCGRect(CGRectMake(20, 0, 40, 40)));
    const struct {
        CGPoint from, to;
        std::size_t count;
        CGPoint left, right;
    } cases[] = {
        {{0, 20}, {100, 20}, 2, {20, 20}, {60, 20}},
        {{100, 20}, {0, 20}, 2, {20, 20}, {60, 20}},
        {{0, 100}, {100, 100}, 0, {}, {}},
        {{30, 20}, {32, 20}, 0, {}, {}},   // length 2: too short
        {{-1e30, 20}, {1e30, 20}, 0, {}, {}},   // samples too far apart to land inside, and bounded
    };
    for (const auto& c : cases) {
        CFRef<ZBPoint*> from = CFRef<ZBPoint*>::adopt(new ZBPoint(c.from));
        CFRef<ZBPoint*> to = CFRef<ZBPoint*>::adopt(new ZBPoint(c.to));
        CFRef<ZBLine*> line = CFRef<ZBLine*>::adopt(new ZBLine(from.get(), to.get()));
        CFRef<CFArrayRef> found = CFRef<CFArrayRef>::adopt(square->intersectionPointsWithLine(line.get()));
        const std::vector<CGPoint> points = ZBPoint::NSValuePointsFromZBPoints(found.get());
        ASSERT_EQ(points.size(), c.count) << c.from.x;
        if (c.count == 2) {
            EXPECT_NEAR(points[0].x, c.left.x, 2) << c.from.x;
            EXPECT_NEAR(points[1].x, c.right.x, 2) << c.from.x;
            EXPECT_EQ(points[0].y, 20);
        }
    }
}

TEST(SplineGeometry, CoefficientsAndInnerControlValues)
{
    ZBCurveCoefficients c{};
    parameterizeCurve(&c, {0, 0}, {3, 3}, {1, 2}, {2, 1});
    EXPECT_EQ(c.a0, CGPointMake(0, 0));
    EXPECT_EQ(c.a1, CGPointMake(3, 6));
    EXPECT_EQ(c.a2, CGPointMake(0, -9));
    EXPECT_EQ(c.a3, CGPointMake(0, 6));

    // The cubic (1, 4, -2, 3) at 1/4 and 2/3, recovered from those values.
    const auto bezier = [](double t) {
        const double s = 1 - t;
        return s * s * s * 1 + 3 * s * s * t * 4 + 3 * s * t * t * -2 + t * t * t * 3;
    };
    double b = 0, cValue = 0;
    getBCValues(&b, &cValue, 1, bezier(0.25), bezier(2.0 / 3), 3, 0.25, 2.0 / 3);
    EXPECT_NEAR(b, 4, 1e-9);
    EXPECT_NEAR(cValue, -2, 1e-9);
}

TEST(SplineGeometry, AGrowingSplineKeepsTheControlPointsOfTheWholeSolve)
{
    ZBGrowingSplineControlPoints growing;
    std::vector<CGPoint> knots;
    for (int i = 0; i < 400; ++i) {
        const CGPoint knot{i * 3.0 + 40 * std::sin(i * 0.3), 1000 * std::cos(i * 0.11) + (i % 7) * 13.0};
        knots.push_back(knot);
        growing.appendKnot(knot);
        growing.appendKnot({NAN, 0});
        if (i % 37 != 0 && i > 5)
            continue;
        std::vector<CGPoint> first(i), second(i);
        ZBBezierPath::curveControlPointsByKnotsPoints_withCount_firstControlPointsResult_secondControlPointsResult(
            knots.data(), knots.size(), first.data(), second.data());
        ASSERT_EQ(growing.firstControlPoints().size(), first.size());
        for (std::size_t k = 0; k < first.size(); ++k) {
            EXPECT_NEAR(growing.firstControlPoints()[k].x, first[k].x, 1e-9) << i << " " << k;
            EXPECT_NEAR(growing.firstControlPoints()[k].y, first[k].y, 1e-9) << i << " " << k;
            EXPECT_NEAR(growing.secondControlPoints()[k].x, second[k].x, 1e-9) << i << " " << k;
            EXPECT_NEAR(growing.secondControlPoints()[k].y, second[k].y, 1e-9) << i << " " << k;
        }
    }
}

}  // namespace
