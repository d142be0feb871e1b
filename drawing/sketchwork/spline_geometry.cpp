// Splines through knots: the control points that keep the first and second derivatives continuous,
// the smooth and plain paths, and the tests of rectangles and lines against them.
#include "drawing/sketchwork/bezier_path.h"

#include <algorithm>
#include <cmath>

namespace {

CGPoint splineSum(CGPoint a, CGPoint b) { return {a.x + b.x, a.y + b.y}; }
CGPoint splineDifference(CGPoint a, CGPoint b) { return {a.x - b.x, a.y - b.y}; }
CGPoint splineScaled(CGPoint a, double k) { return {a.x * k, a.y * k}; }

// Whether the box touches the rectangle, edges included: a box without width or height (a
// straight segment) still touches what it crosses.
bool boxTouchesRect(double minX, double minY, double maxX, double maxY, CGRect rect)
{
    const double rectMinX = std::min(rect.origin.x, rect.origin.x + rect.size.width);
    const double rectMaxX = std::max(rect.origin.x, rect.origin.x + rect.size.width);
    const double rectMinY = std::min(rect.origin.y, rect.origin.y + rect.size.height);
    const double rectMaxY = std::max(rect.origin.y, rect.origin.y + rect.size.height);
    return minX <= rectMaxX && rectMinX <= maxX && minY <= rectMaxY && rectMinY <= maxY;
}

// Halves the segment until a box misses the rectangle (NO) or is as thin as the tolerance (YES).
bool parametrizedCurvedLineIntersectsRect(const ZBCurveCoefficients& c, CGRect rect, double tolerance, int depth)
{
    const CGPoint q[4] = {c.a0, splineSum(c.a0, splineScaled(c.a1, 1.0 / 3)),
                          splineSum(splineSum(c.a0, splineScaled(c.a1, 2.0 / 3)), splineScaled(c.a2, 1.0 / 3)),
                          splineSum(splineSum(splineSum(c.a0, c.a1), c.a2), c.a3)};
    double minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const CGPoint& p : q) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (!boxTouchesRect(minX, minY, maxX, maxY, rect))
        return false;
    if (tolerance >= maxX - minX || tolerance >= maxY - minY || depth >= kZBCurveSubdivisionMaxDepth)
        return true;
    const ZBCurveCoefficients firstHalf{c.a0, splineScaled(c.a1, 0.5), splineScaled(c.a2, 0.25), splineScaled(c.a3, 0.125)};
    const ZBCurveCoefficients secondHalf{
        splineSum(splineSum(splineSum(c.a0, splineScaled(c.a1, 0.5)), splineScaled(c.a2, 0.25)), splineScaled(c.a3, 0.125)),
        splineSum(splineSum(splineScaled(c.a1, 0.5), splineScaled(c.a2, 0.5)), splineScaled(c.a3, 0.375)),
        splineSum(splineScaled(c.a2, 0.25), splineScaled(c.a3, 0.375)), splineScaled(c.a3, 0.125)};
    return parametrizedCurvedLineIntersectsRect(firstHalf, rect, tolerance, depth + 1) ||
           parametrizedCurvedLineIntersectsRect(secondHalf, rect, tolerance, depth + 1);
}

bool segmentIntersectsRect(CGRect rect, CGPoint start, CGPoint end, CGPoint control1, CGPoint control2,
                           double tolerance)
{
    for (CGPoint p : {start, end, control1, control2})
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    ZBCurveCoefficients coefficients{};
    parameterizeCurve(&coefficients, start, end, control1, control2);
    return parametrizedCurvedLineIntersectsRect(coefficients, rect, std::isnan(tolerance) ? 0 : std::max(tolerance, 0.0),
                                                0);
}

// The control points of every segment of the knots: first and second, n = knots − 1 each.
struct ControlPoints {
    std::vector<CGPoint> first;
    std::vector<CGPoint> second;
};

ControlPoints controlPointsOf(const std::vector<CGPoint>& knots)
{
    ControlPoints control{std::vector<CGPoint>(knots.size() - 1), std::vector<CGPoint>(knots.size() - 1)};
    ZBBezierPath::curveControlPointsByKnotsPoints_withCount_firstControlPointsResult_secondControlPointsResult(
        knots.data(), knots.size(), control.first.data(), control.second.data());
    return control;
}

// The direction of the line from origin to destination as the line search turns it.
double searchAngle(CGPoint origin, CGPoint destination)
{
    double angle = std::fabs(std::atan((destination.y - origin.y) / (destination.x - origin.x)));
    if (origin.x > destination.x)
        angle = pi_const - angle;
    if (destination.y > origin.y)
        angle = -angle;
    if (angle < 0)
        angle += 2 * pi_const;
    return angle;
}

void searchInside(const ZBBezierPath& path, CGPoint origin, CGPoint destination, int depth, std::vector<CGPoint>& found)
{
    const double half = ZBLineDistanceBetween2Points(origin, destination) / 2;
    if (!(half > 1.0) || depth > kZBLineSearchMaxDepth)
        return;
    const double angle = searchAngle(origin, destination);
    const CGPoint middle{std::round(origin.x + std::cos(angle) * half), std::round(origin.y - std::sin(angle) * half)};
    if (path.containsCGPoint(middle))
        found.push_back(middle);
    searchInside(path, origin, middle, depth + 1, found);
    searchInside(path, middle, destination, depth + 1, found);
}

}  // namespace

void parameterizeCurve(ZBCurveCoefficients* coefficients, CGPoint start, CGPoint end, CGPoint control1, CGPoint control2)
{
    if (!coefficients)
        return;
    coefficients->a0 = start;
    coefficients->a1 = splineScaled(splineDifference(control1, start), 3);
    coefficients->a2 = splineScaled(splineSum(splineDifference(start, splineScaled(control1, 2)), control2), 3);
    coefficients->a3 = splineSum(splineScaled(splineDifference(control1, control2), 3), splineDifference(end, start));
}

void getBCValues(double* b, double* c, double a, double p1, double p2, double d, double u, double v)
{
    const double U = 1 - u;
    const double V = 1 - v;
    const double cValue = (p2 / (3 * v * V) + a * (U * V / (3 * u) - V * V / (3 * v)) - p1 * V / (3 * u * U * U) +
                           d * (u * u * V / (3 * U * U) - v * v / (3 * V))) /
                          (v - u * V / U);
    if (c)
        *c = cValue;
    if (b)
        *b = (p1 - U * U * U * a - 3 * u * u * U * cValue - u * u * u * d) / (3 * u * U * U);
}

ZBBezierPath* ZBBezierPath::bezierPathWithPiecewiseSplineHavingPoints(const std::vector<CGPoint>& points)
{
    auto* path = new ZBBezierPath();
    path->addPiecewiseSplineHavingPoints(points);
    return path;
}

ZBBezierPath* ZBBezierPath::bezierPathWithMultilineSplineHavingPoints(const std::vector<CGPoint>& points)
{
    auto* path = new ZBBezierPath();
    path->addMultilineSplineHavingPoints(points);
    return path;
}

void ZBBezierPath::addPiecewiseSplineHavingPoints(const std::vector<CGPoint>& points)
{
    if (points.size() < 3) {
        addPathWithPoints_closed(points, false);
        return;
    }
    const ControlPoints control = controlPointsOf(points);
    moveToCGPoint(points[0]);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        curveToPoint_controlPoint1_controlPoint2(points[i + 1], control.first[i], control.second[i]);
}

void ZBBezierPath::curveControlPointsByKnotsPoints_withCount_firstControlPointsResult_secondControlPointsResult(
    const CGPoint* knots, std::size_t count, CGPoint* first, CGPoint* second)
{
    if (!knots || !first || !second || count < 2)
        return;
    const std::size_t n = count - 1;
    if (n == 1) {
        first[0] = splineSum(knots[0], splineScaled(splineDifference(knots[1], knots[0]), 1.0 / 3));
        second[0] = splineSum(knots[0], splineScaled(splineDifference(knots[1], knots[0]), 2.0 / 3));
        return;
    }
    std::vector<CGPoint> rightHandSide(n);
    rightHandSide[0] = splineSum(knots[0], splineScaled(knots[1], 2));
    for (std::size_t i = 1; i + 1 < n; ++i)
        rightHandSide[i] = splineSum(splineScaled(knots[i], 4), splineScaled(knots[i + 1], 2));
    rightHandSide[n - 1] = splineScaled(splineSum(splineScaled(knots[n - 1], 8), knots[n]), 0.5);
    getControlPointsByKnotsPoints_withCount_withRightHandSide_firstControlPointsResult(n, rightHandSide.data(), first);
    for (std::size_t i = 0; i + 1 < n; ++i)
        second[i] = splineDifference(splineScaled(knots[i + 1], 2), first[i + 1]);
    second[n - 1] = splineScaled(splineSum(knots[n], first[n - 1]), 0.5);
}

void ZBBezierPath::getControlPointsByKnotsPoints_withCount_withRightHandSide_firstControlPointsResult(
    std::size_t n, const CGPoint* rightHandSide, CGPoint* first)
{
    if (n == 0 || !rightHandSide || !first)
        return;
    std::vector<double> t(n);
    double b = 2;
    first[0] = splineScaled(rightHandSide[0], 0.5);
    for (std::size_t i = 1; i < n; ++i) {
        t[i] = 1 / b;
        b = (i < n - 1 ? 4.0 : 3.5) - t[i];
        first[i] = splineScaled(splineDifference(rightHandSide[i], first[i - 1]), 1 / b);
    }
    for (std::size_t i = n - 1; i >= 1; --i)
        first[i - 1] = splineDifference(first[i - 1], splineScaled(first[i], t[i]));
}

void ZBBezierPath::curveControlPointsByKnotsArray_firstControlPointsArrayResult_secondControlPointsArrayResult(
    CFArrayRef knots, CFMutableArrayRef first, CFMutableArrayRef second)
{
    const std::vector<CGPoint> points = ZBPoint::NSValuePointsFromZBPoints(knots);
    if (points.size() < 2 || !first || !second)
        return;
    const ControlPoints control = controlPointsOf(points);
    for (std::size_t i = 0; i < control.first.size(); ++i) {
        CFRef<ZBPoint*> a = CFRef<ZBPoint*>::adopt(new ZBPoint(control.first[i]));
        CFRef<ZBPoint*> b = CFRef<ZBPoint*>::adopt(new ZBPoint(control.second[i]));
        CFArrayInsertValueAtIndex(first, static_cast<CFIndex>(i), static_cast<const NSObject*>(a.get()));
        CFArrayInsertValueAtIndex(second, static_cast<CFIndex>(i), static_cast<const NSObject*>(b.get()));
    }
}

bool ZBBezierPath::isRect_intersectsPiecewiseSplineHavingPointsValues_tolerance(CGRect rect,
                                                                               const std::vector<CGPoint>& points,
                                                                               double tolerance)
{
    if (points.size() < 2)
        return false;
    const ControlPoints control = controlPointsOf(points);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (segmentIntersectsRect(rect, points[i], points[i + 1], control.first[i], control.second[i], tolerance))
            return true;
    return false;
}

bool ZBBezierPath::isRect_intersectsMultilineSplineHavingPointsValues_tolerance(CGRect rect,
                                                                               const std::vector<CGPoint>& points,
                                                                               double tolerance)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const CGPoint step = splineDifference(points[i + 1], points[i]);
        if (segmentIntersectsRect(rect, points[i], points[i + 1], splineSum(points[i], splineScaled(step, 1.0 / 3)),
                                  splineSum(points[i], splineScaled(step, 2.0 / 3)), tolerance))
            return true;
    }
    return false;
}

bool ZBBezierPath::curvedLineIntersectsRect_lineWidth_startPoint_endPoint_controlPoint1_controlPoint2_padding(
    CGRect rect, double lineWidth, CGPoint start, CGPoint end, CGPoint control1, CGPoint control2, double padding)
{
    return segmentIntersectsRect(rect, start, end, control1, control2, lineWidth + padding);
}

CFArrayRef ZBBezierPath::intersectionPointsWithLine(const ZBLine* line) const
{
    std::vector<CGPoint> found;
    if (line)
        searchInside(*this, line->originPoint()->pointValue(), line->destinationPoint()->pointValue(), 0, found);
    std::stable_sort(found.begin(), found.end(), [](CGPoint a, CGPoint b) { return a.x < b.x; });
    if (found.size() > 2)
        found.erase(found.begin() + 1, found.end() - 1);
    CFArrayRef points = ZBPoint::ZBpointsFromNSValuePoints(found);
    return points ? points : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
}
