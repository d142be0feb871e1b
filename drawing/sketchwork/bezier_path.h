// The path with which the drawing objects build, stroke, fill, clip and hit-test their outlines:
// the library's own list of Quartz path elements and a default line width. Paths of point lists
// (polylines, smooth splines through the points), rectangles, ellipses, rounded rectangles and
// arcs; the rounded outline around a cloud of points; rectangle tests against splines. Arcs are
// stored as cubic curves, turning anticlockwise in the y-up plane unless clockwise is asked.
// Hit-testing is by the non-zero winding rule, filling by the even-odd rule. Not archived, no
// notifications. Point lists are lists of platform points. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "drawing/sketchwork/line_geometry.h"
#include "platform/appkit/path.h"

// π and π/2 as the outlines and the line search use them (not the exact values).
SKETCHWORK_EXPORT extern const double pi_const;
SKETCHWORK_EXPORT extern const double pi_2;

// The power-basis form of one cubic segment: B(t) = a0 + a1·t + a2·t² + a3·t³, t in [0, 1].
struct ZBCurveCoefficients {
    CGPoint a0, a1, a2, a3;
};

extern "C" {
// The coefficients of the cubic from start to end through control points 1 and 2.
SKETCHWORK_EXPORT void parameterizeCurve(ZBCurveCoefficients* coefficients, CGPoint start, CGPoint end,
                                         CGPoint control1, CGPoint control2);
// The inner control values B and C of the one-dimensional cubic (a, B, C, d) that takes the value
// p1 at u and p2 at v (0 < u, v < 1, u ≠ v).
SKETCHWORK_EXPORT void getBCValues(double* b, double* c, double a, double p1, double p2, double d, double u, double v);
}

// How deep the rectangle test halves a curve segment; a box still touching the rectangle there
// counts as a hit.
inline constexpr int kZBCurveSubdivisionMaxDepth = 64;
// How deep the line search halves a line: lines up to 2^depth units long are sampled at most one
// unit apart, longer ones more coarsely (never more than 2^(depth + 1) samples).
inline constexpr int kZBLineSearchMaxDepth = 13;

class SKETCHWORK_EXPORT ZBBezierPath : public NSObject {
public:
    // Empty, line width 1.
    ZBBezierPath() = default;
    explicit ZBBezierPath(std::vector<CGPathElement> path) : path_(std::move(path)) {}

    // New paths; the caller releases them.
    static ZBBezierPath* bezierPath();
    static ZBBezierPath* bezierPathWithCGRect(CGRect rect);
    static ZBBezierPath* bezierPathWithEllipseInCGRect(CGRect rect);
    static ZBBezierPath* bezierPathWithRoundedCGRect_radius(CGRect rect, double radius);
    // A closed polygon through the points.
    static ZBBezierPath* bezierPathWithPoints(const std::vector<CGPoint>& points);
    static ZBBezierPath* bezierPathShapeShifterForSkeletonPoints(const std::vector<CGPoint>& points);
    static ZBBezierPath* bezierPathShapeShifterForSkeletonPoints_borderRadius(const std::vector<CGPoint>& points,
                                                                               int borderRadius);
    // (0, 0) for no points, or an index beyond the list.
    static CGPoint firstPointWithPointsValuesArray(const std::vector<CGPoint>& points);
    static CGPoint lastPointWithPointsValuesArray(const std::vector<CGPoint>& points);
    static CGPoint pointWithPointsValuesArray_atIndex(const std::vector<CGPoint>& points, std::size_t index);

    // Building.
    void moveToCGPoint(CGPoint point);
    void lineToCGPoint(CGPoint point);
    void curveToPoint_controlPoint1_controlPoint2(CGPoint point, CGPoint control1, CGPoint control2);
    void closePath();
    void addRect(CGRect rect);
    void addEllipseInRect(CGRect rect);
    // Corners of the least of half the width, half the height and the radius.
    void addRoundedRect_radius(CGRect rect, double radius);
    // From the current point a line to the arc's start (a move when there is none), then the arc.
    void appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle_clockwise(CGPoint center, double radius,
                                                                                  double startAngle, double endAngle,
                                                                                  bool clockwise);
    void appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle(CGPoint center, double radius,
                                                                        double startAngle, double endAngle);
    void addPathWithPoints_closed(const std::vector<CGPoint>& points, bool closed);
    void addPathWithPoints(const std::vector<CGPoint>& points) { addPathWithPoints_closed(points, true); }
    void removeAllPoints() { path_.clear(); }
    void applyAffineTransformation(const CGAffineTransform* transform);

    // Questions.
    bool containsPoint(const ZBPoint* point) const;
    bool containsCGPoint(CGPoint point) const;
    // The box of every point of the path, control points included; CGRectNull when empty.
    CGRect boundsCG() const;
    const std::vector<CGPathElement>& CGPath() const { return path_; }
    // Every point of every element in order (none for a close). A new list; the caller releases it.
    CFArrayRef pathPoints() const;
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }

    // Drawing: colour, dash and joins are the context's.
    void addClipWithContext(CGContextRef context) const;
    void strokeWithLineWidth_inContext(double width, CGContextRef context) const;
    void strokeInContext(CGContextRef context) const { strokeWithLineWidth_inContext(lineWidth_, context); }
    void fillInContext(CGContextRef context) const;

    // Splines through knots.
    static ZBBezierPath* bezierPathWithPiecewiseSplineHavingPoints(const std::vector<CGPoint>& points);
    static ZBBezierPath* bezierPathWithMultilineSplineHavingPoints(const std::vector<CGPoint>& points);
    // The smooth spline through the points; fewer than three give the open polyline.
    void addPiecewiseSplineHavingPoints(const std::vector<CGPoint>& points);
    void addMultilineSplineHavingPoints(const std::vector<CGPoint>& points) { addPathWithPoints_closed(points, false); }
    // The first and second control points of count knots into arrays of count − 1 points each.
    // Nothing is written for fewer than two knots. Two knots give the points at one and two thirds.
    static void curveControlPointsByKnotsPoints_withCount_firstControlPointsResult_secondControlPointsResult(
        const CGPoint* knots, std::size_t count, CGPoint* first, CGPoint* second);
    // The tridiagonal solve for n segments and the right-hand side; first gets n points.
    static void getControlPointsByKnotsPoints_withCount_withRightHandSide_firstControlPointsResult(
        std::size_t n, const CGPoint* rightHandSide, CGPoint* first);
    // The same over a list of ZBPoint objects, appending new ZBPoint objects to the two lists.
    static void curveControlPointsByKnotsArray_firstControlPointsArrayResult_secondControlPointsArrayResult(
        CFArrayRef knots, CFMutableArrayRef first, CFMutableArrayRef second);
    // Whether the rectangle touches the smooth spline through the points, to within the tolerance
    // (a negative or missing tolerance counts as 0). NO for fewer than two points.
    static bool isRect_intersectsPiecewiseSplineHavingPointsValues_tolerance(CGRect rect,
                                                                            const std::vector<CGPoint>& points,
                                                                            double tolerance);
    static bool isRect_intersectsMultilineSplineHavingPointsValues_tolerance(CGRect rect,
                                                                            const std::vector<CGPoint>& points,
                                                                            double tolerance);
    static bool curvedLineIntersectsRect_lineWidth_startPoint_endPoint_controlPoint1_controlPoint2_padding(
        CGRect rect, double lineWidth, CGPoint start, CGPoint end, CGPoint control1, CGPoint control2, double padding);
    // Where the line runs inside the path: its leftmost and rightmost samples (at most one unit
    // apart, rounded to whole numbers) that the path contains; empty for a line of length 2 or
    // less. A new list of ZBPoint objects; the caller releases it.
    CFArrayRef intersectionPointsWithLine(const ZBLine* line) const;

    CFTypeID typeID() const override;

private:
    bool hasCurrentPoint() const;
    void addArcCurves(CGPoint center, double radius, double startAngle, double sweep);

    std::vector<CGPathElement> path_;
    double lineWidth_ = 1.0;
};
