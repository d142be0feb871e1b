#include "drawing/sketchwork/growing_spline.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether a back substitution step no longer changes the point beyond rounding.
bool backSubstitutionSettled(CGPoint before, CGPoint after)
{
    const auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-13 * (1 + std::fabs(a)); };
    return close(before.x, after.x) && close(before.y, after.y);
}

}  // namespace

void ZBGrowingSplineControlPoints::removeAllKnots()
{
    knots_.clear();
    factor_.clear();
    pivot_.clear();
    forward_.clear();
    first_.clear();
    second_.clear();
}

void ZBGrowingSplineControlPoints::appendKnot(CGPoint knot)
{
    if (!std::isfinite(knot.x) || !std::isfinite(knot.y))
        return;
    knots_.push_back(knot);
    const std::size_t n = knots_.size() - 1;   // segments
    if (n == 0)
        return;
    if (n == 1) {
        const CGPoint p0 = knots_[0];
        const CGPoint step{knot.x - p0.x, knot.y - p0.y};
        first_ = {{p0.x + step.x / 3, p0.y + step.y / 3}};
        second_ = {{p0.x + step.x * 2 / 3, p0.y + step.y * 2 / 3}};
        return;
    }
    factor_.resize(n);
    pivot_.resize(n);
    forward_.resize(n);
    first_.resize(n);
    second_.resize(n);
    // The row that was last becomes an inner row (the first row never changes after n = 2).
    for (std::size_t row = n == 2 ? 0 : n - 2; row < n; ++row)
        eliminateRow(row);
    substituteBackFromEnd();
}

// Forward elimination of one row from the row before it.
void ZBGrowingSplineControlPoints::eliminateRow(std::size_t row)
{
    const std::size_t n = forward_.size();
    const auto& p = knots_;
    CGPoint r;
    if (row == 0)
        r = {p[0].x + 2 * p[1].x, p[0].y + 2 * p[1].y};
    else if (row + 1 < n)
        r = {4 * p[row].x + 2 * p[row + 1].x, 4 * p[row].y + 2 * p[row + 1].y};
    else
        r = {(8 * p[row].x + p[row + 1].x) * 0.5, (8 * p[row].y + p[row + 1].y) * 0.5};
    if (row == 0) {
        pivot_[0] = 2;
        forward_[0] = {r.x * 0.5, r.y * 0.5};
        return;
    }
    factor_[row] = 1 / pivot_[row - 1];
    pivot_[row] = (row + 1 < n ? 4.0 : 3.5) - factor_[row];
    forward_[row] = {(r.x - forward_[row - 1].x) / pivot_[row], (r.y - forward_[row - 1].y) / pivot_[row]};
}

void ZBGrowingSplineControlPoints::substituteBackFromEnd()
{
    const std::size_t n = forward_.size();
    first_[n - 1] = forward_[n - 1];
    std::size_t changedFrom = n - 1;
    for (std::size_t i = n - 1; i >= 1; --i) {
        const CGPoint value{forward_[i - 1].x - factor_[i] * first_[i].x, forward_[i - 1].y - factor_[i] * first_[i].y};
        // Rows before the previous last one were solved before; stop once they no longer change.
        const bool wasSolved = i - 1 < n - 2;
        if (wasSolved && backSubstitutionSettled(first_[i - 1], value))
            break;
        first_[i - 1] = value;
        changedFrom = i - 1;
    }
    updateSecondControlPoints(changedFrom == 0 ? 0 : changedFrom - 1);
}

void ZBGrowingSplineControlPoints::updateSecondControlPoints(std::size_t fromSegment)
{
    const std::size_t n = first_.size();
    for (std::size_t i = fromSegment; i + 1 < n; ++i)
        second_[i] = {2 * knots_[i + 1].x - first_[i + 1].x, 2 * knots_[i + 1].y - first_[i + 1].y};
    second_[n - 1] = {(knots_[n].x + first_[n - 1].x) / 2, (knots_[n].y + first_[n - 1].y) / 2};
}
