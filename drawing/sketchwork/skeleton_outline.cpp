// The rounded staircase outline around a cloud of points: four monotone walks over the points,
// then each chord smoothed with a cubic curve.
#include "drawing/sketchwork/bezier_path.h"

#include <algorithm>
#include <cmath>

namespace {

// -1, 0 or 1 for ascending, same, descending of the first key, then of the tie key; equal first
// keys of exactly 0 compare as the same whatever the tie key.
int compareSkeletonKeys(double first1, double first2, double tie1, double tie2)
{
    if (first1 != first2)
        return first1 < first2 ? -1 : 1;
    if (first1 == 0 || tie1 == tie2)
        return 0;
    return tie1 < tie2 ? -1 : 1;
}

int topAscendingSortCG(CGPoint a, CGPoint b) { return compareSkeletonKeys(a.x, b.x, b.y, a.y); }
int topDescendingSortCG(CGPoint a, CGPoint b) { return compareSkeletonKeys(a.y, b.y, a.x, b.x); }
int bottomDescendingSortCG(CGPoint a, CGPoint b) { return compareSkeletonKeys(b.x, a.x, a.y, b.y); }
int bottomAscendingSortCG(CGPoint a, CGPoint b) { return compareSkeletonKeys(b.y, a.y, b.x, a.x); }

std::vector<CGPoint> sortedSkeleton(std::vector<CGPoint> points, int (*compare)(CGPoint, CGPoint))
{
    std::stable_sort(points.begin(), points.end(), [compare](CGPoint a, CGPoint b) { return compare(a, b) < 0; });
    return points;
}

// The outline points of the four walks, in order.
std::vector<CGPoint> outlinePoints(const std::vector<CGPoint>& points)
{
    std::vector<CGPoint> outline;
    CGPoint last{-10000, 10000};
    auto walk = [&](int (*compare)(CGPoint, CGPoint), auto accepts) {
        for (CGPoint p : sortedSkeleton(points, compare)) {
            if (accepts(p) && !(p == last))
                outline.push_back(p);
            last = outline.empty() ? CGPoint{} : outline.back();
        }
    };
    walk(topAscendingSortCG, [&](CGPoint p) { return p.x >= last.x && p.y <= last.y; });
    walk(topDescendingSortCG, [&](CGPoint p) { return p.x >= last.x && p.y >= last.y; });
    walk(bottomDescendingSortCG, [&](CGPoint p) { return p.x <= last.x && p.y >= last.y; });
    const CGPoint first = outline.empty() ? CGPoint{} : outline.front();
    walk(bottomAscendingSortCG, [&](CGPoint p) {
        return p.x <= last.x && p.y <= last.y && std::find(outline.begin(), outline.end(), p) == outline.end() &&
               p.y >= first.y && p.x >= first.x;
    });
    return outline;
}

struct ChordDirection {
    double cos;
    double sin;
};

// |cos| and |sin| of a chord's direction; 0 and 0 for a chord without length.
ChordDirection chordDirection(CGPoint from, CGPoint to, double raise)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (dx == 0 && dy == 0)
        return {0, 0};
    double angle = std::fabs(std::atan(dy / dx));
    if (dx < 0)
        angle = pi_const - angle;
    if (dy > 0)
        angle = -angle;
    if (angle < 0)
        angle += raise;
    return {std::fabs(std::cos(angle)), std::fabs(std::sin(angle))};
}

void addSmoothedOutline(ZBBezierPath* path, const std::vector<CGPoint>& h)
{
    const std::size_t n = h.size();
    if (n == 0)
        return;
    path->moveToCGPoint(h[0]);
    if (n == 1)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        const CGPoint cur = h[i];
        const CGPoint next = h[(i + 1) % n];
        const CGPoint after = h[(i + 2) % n];
        const CGPoint prev = h[(i + n - 1) % n];
        const ChordDirection d1 = chordDirection(prev, cur, 2 * pi_const);
        const ChordDirection d2 = chordDirection(next, after, pi_const);
        const double dx = next.x - cur.x;
        const double dy = next.y - cur.y;
        const double f = std::fabs(dx) <= 50 && std::fabs(dy) <= 50 ? 0.9 - (std::fabs(dx) + std::fabs(dy)) / 100 : 0;
        path->curveToPoint_controlPoint1_controlPoint2(next, {cur.x + d1.cos * dx * f, cur.y + d1.sin * dy * f},
                                                       {next.x - d2.cos * dx * f, next.y - d2.sin * dy * f});
    }
}

}  // namespace

ZBBezierPath* ZBBezierPath::bezierPathShapeShifterForSkeletonPoints(const std::vector<CGPoint>& points)
{
    auto* path = new ZBBezierPath();
    addSmoothedOutline(path, outlinePoints(points));
    return path;
}

ZBBezierPath* ZBBezierPath::bezierPathShapeShifterForSkeletonPoints_borderRadius(const std::vector<CGPoint>& points,
                                                                                  int borderRadius)
{
    const double r = borderRadius;
    const double h = borderRadius / 2;
    std::vector<CGPoint> expanded;
    expanded.reserve(points.size() * 8);
    for (CGPoint p : points)
        expanded.insert(expanded.end(), {{p.x - r, p.y}, {p.x, p.y - r}, {p.x + r, p.y}, {p.x, p.y + r},
                                         {p.x - r, p.y - h}, {p.x + r, p.y - h}, {p.x + r, p.y + h}, {p.x - r, p.y + h}});
    return bezierPathShapeShifterForSkeletonPoints(expanded);
}
