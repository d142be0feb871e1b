// The control points of a smooth spline that grows one knot at a time, as a freehand stroke does:
// the same points as ZBBezierPath's solver (to within 1e-12 of a coordinate's size), without
// solving the whole curve again for each knot. Appending a knot redoes the last two rows of the
// forward elimination and walks the back substitution from the end only while it still changes
// the points: the change shrinks by about 0.27 per knot back, so a knot costs a few dozen steps
// whatever the length. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/geometry.h"

#include <vector>

class SKETCHWORK_EXPORT ZBGrowingSplineControlPoints {
public:
    // Non-finite knots are refused.
    void appendKnot(CGPoint knot);
    void removeAllKnots();

    const std::vector<CGPoint>& knots() const { return knots_; }
    // One of each per segment (knots − 1); empty for fewer than two knots.
    const std::vector<CGPoint>& firstControlPoints() const { return first_; }
    const std::vector<CGPoint>& secondControlPoints() const { return second_; }

private:
    void eliminateRow(std::size_t row);
    void substituteBackFromEnd();
    void updateSecondControlPoints(std::size_t fromSegment);

    std::vector<CGPoint> knots_;
    std::vector<double> factor_;      // t of each row of the forward elimination
    std::vector<double> pivot_;       // the diagonal of each row after elimination
    std::vector<CGPoint> forward_;    // each row's value after the forward elimination
    std::vector<CGPoint> first_;
    std::vector<CGPoint> second_;
};
