// A freehand stroke of 5,000 points: each new point goes to the spline object (as the spline tool
// adds it while the user drags) and to the control points of its smooth curve (which the spline's
// visual draws). Measured per point at the end of the stroke, where the spline is longest; the
// requirement is at most 1 ms per point. The reference is one bare tridiagonal solve of the whole
// 5,000-knot curve, which is what drawing the smooth curve would cost per point if it solved the
// whole curve again.
#include "drawing/sketchwork/growing_spline.h"
#include "drawing/sketchwork/spline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kPoints = 5000;
constexpr int kMeasuredPoints = 200;   // the last points of the stroke

CGPoint strokePoint(int i) { return {i * 0.37 + 40 * std::sin(i * 0.05), 300 + 120 * std::cos(i * 0.013)}; }

void BM_FreehandPointAtTheEndOf5000(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        NSAutoreleasePool pool;
        CFRef<ZBSpline*> spline = CFRef<ZBSpline*>::adopt(new ZBSpline());
        ZBGrowingSplineControlPoints curve;
        for (int i = 0; i < kPoints - kMeasuredPoints; ++i) {
            spline->addContinuousPoints_scaled({strokePoint(i)}, 2);
            curve.appendKnot(spline->destinationPoint());
        }
        state.ResumeTiming();
        for (int i = kPoints - kMeasuredPoints; i < kPoints; ++i) {
            spline->addContinuousPoints_scaled({strokePoint(i)}, 2);
            curve.appendKnot(spline->destinationPoint());
        }
        benchmark::DoNotOptimize(curve.firstControlPoints().data());
    }
    state.counters["per_point"] =
        benchmark::Counter(kMeasuredPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FreehandPointAtTheEndOf5000)->Unit(benchmark::kMillisecond);

// The bare loop: forward elimination and back substitution over 5,000 knots, x and y together.
void BM_BareTridiagonalSolveOf5000(benchmark::State& state)
{
    std::vector<CGPoint> knots(kPoints);
    for (int i = 0; i < kPoints; ++i)
        knots[i] = strokePoint(i);
    const std::size_t n = kPoints - 1;
    std::vector<CGPoint> rhs(n), solution(n);
    std::vector<double> t(n);
    for (auto _ : state) {
        rhs[0] = {knots[0].x + 2 * knots[1].x, knots[0].y + 2 * knots[1].y};
        for (std::size_t i = 1; i + 1 < n; ++i)
            rhs[i] = {4 * knots[i].x + 2 * knots[i + 1].x, 4 * knots[i].y + 2 * knots[i + 1].y};
        rhs[n - 1] = {(8 * knots[n - 1].x + knots[n].x) / 2, (8 * knots[n - 1].y + knots[n].y) / 2};
        double b = 2;
        solution[0] = {rhs[0].x / b, rhs[0].y / b};
        for (std::size_t i = 1; i < n; ++i) {
            t[i] = 1 / b;
            b = (i < n - 1 ? 4.0 : 3.5) - t[i];
            solution[i] = {(rhs[i].x - solution[i - 1].x) / b, (rhs[i].y - solution[i - 1].y) / b};
        }
        for (std::size_t i = n - 1; i > 0; --i)
            solution[i - 1] = {solution[i - 1].x - t[i] * solution[i].x, solution[i - 1].y - t[i] * solution[i].y};
        benchmark::DoNotOptimize(solution.data());
    }
    state.counters["per_solve"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareTridiagonalSolveOf5000)->Unit(benchmark::kMicrosecond);

}  // namespace
