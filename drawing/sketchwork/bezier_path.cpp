#include "drawing/sketchwork/bezier_path.h"

#include "platform/appkit/graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

const double pi_const = 3.1415;
const double pi_2 = 1.57075;

namespace {

constexpr CFTypeID kBezierPathTypeID = 0x5A424250;   // 'ZBBP'
// The distance of a quarter ellipse's control points from its ends, per unit radius.
constexpr double kQuarterArcControl = 0.5522847498307936;

CGPathElement pathElement(CGPathElementType type, CGPoint p0 = {}, CGPoint p1 = {}, CGPoint p2 = {})
{
    return {type, {p0, p1, p2}};
}

int elementPointCount(CGPathElementType type)
{
    switch (type) {
    case kCGPathElementMoveToPoint:
    case kCGPathElementAddLineToPoint: return 1;
    case kCGPathElementAddQuadCurveToPoint: return 2;
    case kCGPathElementAddCurveToPoint: return 3;
    case kCGPathElementCloseSubpath: return 0;
    }
    return 0;
}

// The sweep from the start to the end angle in the direction asked, at most one full turn.
double arcSweep(double startAngle, double endAngle, bool clockwise)
{
    constexpr double turn = 2 * std::numbers::pi;
    double sweep = endAngle - startAngle;
    if (!clockwise && sweep < 0)
        sweep = std::fmod(sweep, turn) + turn;
    if (clockwise && sweep > 0)
        sweep = std::fmod(sweep, turn) - turn;
    return std::clamp(sweep, -turn, turn);
}

CGPoint arcPoint(CGPoint center, double radius, double angle)
{
    return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

}  // namespace

ZBBezierPath* ZBBezierPath::bezierPath() { return new ZBBezierPath(); }

ZBBezierPath* ZBBezierPath::bezierPathWithCGRect(CGRect rect)
{
    auto* path = new ZBBezierPath();
    path->addRect(rect);
    return path;
}

ZBBezierPath* ZBBezierPath::bezierPathWithEllipseInCGRect(CGRect rect)
{
    auto* path = new ZBBezierPath();
    path->addEllipseInRect(rect);
    return path;
}

ZBBezierPath* ZBBezierPath::bezierPathWithRoundedCGRect_radius(CGRect rect, double radius)
{
    auto* path = new ZBBezierPath();
    path->addRoundedRect_radius(rect, radius);
    return path;
}

ZBBezierPath* ZBBezierPath::bezierPathWithPoints(const std::vector<CGPoint>& points)
{
    auto* path = new ZBBezierPath();
    path->addPathWithPoints(points);
    return path;
}

CGPoint ZBBezierPath::firstPointWithPointsValuesArray(const std::vector<CGPoint>& points)
{
    return points.empty() ? CGPoint{} : points.front();
}

CGPoint ZBBezierPath::lastPointWithPointsValuesArray(const std::vector<CGPoint>& points)
{
    return points.empty() ? CGPoint{} : points.back();
}

CGPoint ZBBezierPath::pointWithPointsValuesArray_atIndex(const std::vector<CGPoint>& points, std::size_t index)
{
    return index < points.size() ? points[index] : CGPoint{};
}

void ZBBezierPath::moveToCGPoint(CGPoint point) { path_.push_back(pathElement(kCGPathElementMoveToPoint, point)); }

void ZBBezierPath::lineToCGPoint(CGPoint point) { path_.push_back(pathElement(kCGPathElementAddLineToPoint, point)); }

void ZBBezierPath::curveToPoint_controlPoint1_controlPoint2(CGPoint point, CGPoint control1, CGPoint control2)
{
    path_.push_back(pathElement(kCGPathElementAddCurveToPoint, control1, control2, point));
}

void ZBBezierPath::closePath() { path_.push_back(pathElement(kCGPathElementCloseSubpath)); }

void ZBBezierPath::addRect(CGRect rect)
{
    const double minX = rect.origin.x;
    const double minY = rect.origin.y;
    const double maxX = minX + rect.size.width;
    const double maxY = minY + rect.size.height;
    moveToCGPoint({minX, minY});
    lineToCGPoint({maxX, minY});
    lineToCGPoint({maxX, maxY});
    lineToCGPoint({minX, maxY});
    closePath();
}

void ZBBezierPath::addEllipseInRect(CGRect rect)
{
    const double rx = rect.size.width / 2;
    const double ry = rect.size.height / 2;
    const CGPoint c{rect.origin.x + rx, rect.origin.y + ry};
    const double kx = rx * kQuarterArcControl;
    const double ky = ry * kQuarterArcControl;
    moveToCGPoint({c.x + rx, c.y});
    curveToPoint_controlPoint1_controlPoint2({c.x, c.y + ry}, {c.x + rx, c.y + ky}, {c.x + kx, c.y + ry});
    curveToPoint_controlPoint1_controlPoint2({c.x - rx, c.y}, {c.x - kx, c.y + ry}, {c.x - rx, c.y + ky});
    curveToPoint_controlPoint1_controlPoint2({c.x, c.y - ry}, {c.x - rx, c.y - ky}, {c.x - kx, c.y - ry});
    curveToPoint_controlPoint1_controlPoint2({c.x + rx, c.y}, {c.x + kx, c.y - ry}, {c.x + rx, c.y - ky});
    closePath();
}

void ZBBezierPath::addRoundedRect_radius(CGRect rect, double radius)
{
    const double x = rect.origin.x;
    const double y = rect.origin.y;
    const double w = rect.size.width;
    const double h = rect.size.height;
    const double rr = std::min({w / 2, h / 2, radius});
    moveToCGPoint({x, y + rr});
    appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle({x + rr, y + rr}, rr, pi_const, -pi_2);
    lineToCGPoint({x + w - rr, y});
    appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle({x + w - rr, y + rr}, rr, -pi_2, 0);
    lineToCGPoint({x + w, y + h - rr});
    appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle({x + w - rr, y + h - rr}, rr, 0, pi_2);
    lineToCGPoint({x + rr, y + h});
    appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle({x + rr, y + h - rr}, rr, pi_2, pi_const);
    closePath();
}

bool ZBBezierPath::hasCurrentPoint() const
{
    return !path_.empty() && path_.back().type != kCGPathElementCloseSubpath;
}

void ZBBezierPath::appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle_clockwise(
    CGPoint center, double radius, double startAngle, double endAngle, bool clockwise)
{
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius) ||
        !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return;
    const CGPoint start = arcPoint(center, radius, startAngle);
    if (hasCurrentPoint())
        lineToCGPoint(start);
    else
        moveToCGPoint(start);
    addArcCurves(center, radius, startAngle, arcSweep(startAngle, endAngle, clockwise));
}

void ZBBezierPath::appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle(CGPoint center, double radius,
                                                                                   double startAngle, double endAngle)
{
    appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle_clockwise(center, radius, startAngle, endAngle,
                                                                             false);
}

// Cubic curves of at most a quarter turn each.
void ZBBezierPath::addArcCurves(CGPoint center, double radius, double startAngle, double sweep)
{
    const int curves = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / curves;
    const double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    for (int i = 0; i < curves; ++i) {
        const double a = startAngle + step * i;
        const double b = a + step;
        const CGPoint from = arcPoint(center, radius, a);
        const CGPoint to = arcPoint(center, radius, b);
        curveToPoint_controlPoint1_controlPoint2(to, {from.x - k * std::sin(a), from.y + k * std::cos(a)},
                                                 {to.x + k * std::sin(b), to.y - k * std::cos(b)});
    }
}

void ZBBezierPath::addPathWithPoints_closed(const std::vector<CGPoint>& points, bool closed)
{
    if (points.empty())
        return;
    moveToCGPoint(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        lineToCGPoint(points[i]);
    if (closed)
        closePath();
}

void ZBBezierPath::applyAffineTransformation(const CGAffineTransform* transform)
{
    if (!transform)
        return;
    for (CGPathElement& element : path_)
        for (int i = 0; i < elementPointCount(element.type); ++i)
            element.points[i] = CGPointApplyAffineTransform(element.points[i], *transform);
}

bool ZBBezierPath::containsPoint(const ZBPoint* point) const { return point && containsCGPoint(point->pointValue()); }

bool ZBBezierPath::containsCGPoint(CGPoint point) const { return CGPathElementsContainPoint(path_, point, false); }

CGRect ZBBezierPath::boundsCG() const
{
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const CGPathElement& element : path_)
        for (int i = 0; i < elementPointCount(element.type); ++i) {
            minX = std::min(minX, element.points[i].x);
            minY = std::min(minY, element.points[i].y);
            maxX = std::max(maxX, element.points[i].x);
            maxY = std::max(maxY, element.points[i].y);
        }
    return minX > maxX ? CGRectNull : CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

CFArrayRef ZBBezierPath::pathPoints() const
{
    std::vector<CGPoint> points;
    for (const CGPathElement& element : path_)
        points.insert(points.end(), element.points.begin(), element.points.begin() + elementPointCount(element.type));
    CFArrayRef objects = ZBPoint::ZBpointsFromNSValuePoints(points);
    return objects ? objects : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
}

void ZBBezierPath::addClipWithContext(CGContextRef context) const
{
    CGContextAddPathElements(context, path_);
    CGContextClip(context);
}

void ZBBezierPath::strokeWithLineWidth_inContext(double width, CGContextRef context) const
{
    CGContextAddPathElements(context, path_);
    CGContextSetLineWidth(context, width);
    CGContextStrokePath(context);
}

void ZBBezierPath::fillInContext(CGContextRef context) const
{
    CGContextAddPathElements(context, path_);
    CGContextEOFillPath(context);
}

CFTypeID ZBBezierPath::typeID() const { return kBezierPathTypeID; }
