// The visual of a spline: strokes it as a smooth curve through its points (thinned to points at
// least 10 drawing units apart, the first and last always kept) or as a polyline, draws its endings
// along the curve's tangent at each end, and hit-tests points and rubber bands against the curve.
// The shown path is kept until the spline changes; a polyline that grows by a point extends it by
// one line, a smooth one is rebuilt. A spline is moved and resized as a whole by the eight frame
// knobs. Main thread only.
#pragma once

#include "drawing/sketchwork/spline.h"
#include "drawing/sketchwork/visual/visual_stroked_line.h"

SKETCHWORK_EXPORT extern const double ZBVisualSketchSplineAddPointTimeInterval;   // 0.1 s
SKETCHWORK_EXPORT extern const double ZBVisualSketchSplinePointRadius;            // 1.5

class SKETCHWORK_EXPORT ZBVisualSpline : public ZBVisualStrokedLine {
public:
    // The data object is a spline (or null).
    explicit ZBVisualSpline(ZBQueryableObject* dataObject = nullptr);
    ~ZBVisualSpline() override;

    // Also follows the spline's added points and smoothness.
    void setDataObject(ZBQueryableObject* dataObject) override;
    ZBSpline* spline() const;

    // Layer points of absolute points, less the origin; a smooth spline drops inner points closer
    // than 10 drawing units to the last point kept.
    std::vector<CGPoint> visualPointsFromAbsolutePoints_withinOrigin(const std::vector<CGPoint>& points, CGPoint origin) const;
    std::vector<CGPoint> visualPointsFromAbsolutePoints(const std::vector<CGPoint>& points) const;
    // The kept shown path in the layer.
    CFRef<ZBBezierPath*> path() override;
    // The kept smooth spline through the absolute points, whatever the smoothness. Not owned by the
    // caller.
    ZBBezierPath* absolutePath() const;
    void resetPath();

    void drawInContext(CGContextRef context) override;
    // A point was added to the spline.
    void addedPoint();
    void update() override;
    void redraw();
    void strokeDidChange() override { update(); }
    void smoothnessDidChange() { redraw(); }
    // The size of the smooth spline's box, control points included.
    CGSize boundingBoxSize() const;
    // Room for a curve that bulges past the frame and for the selection outline.
    CGFloat effectiveRectHorizontalMargin() const override;
    CGFloat effectiveRectVerticalMargin() const override;

    // A 4 × 4 square about the point meets the curve.
    bool isPointHitObject(CGPoint point) const override;
    bool isRectIntersectsObject(CGRect rect) const override;

    // The frame knobs: a spline is resized as a whole.
    const std::vector<CFRef<ZBKnob*>>& knobs() const override { return ZBVisualFramedObject::classKnobs(); }

    CFTypeID typeID() const override;

protected:
    void boundsDidChange() override;

private:
    // What the shown path was built from.
    struct PathSource {
        CGPoint offset{};   // of a layer point from the absolute point at the scale
        double scale = 0;
        double factorX = 0;
        double factorY = 0;
        bool smooth = false;
        std::size_t count = 0;
        bool operator==(const PathSource&) const = default;
    };
    PathSource currentPathSource() const;
    // Half of what the curve's box exceeds the frame by along one side, at the scale, plus room for
    // the selection outline.
    double bulgeMargin(double frameSide, double boxSide) const;
    // The knots of the hit tests: every point, relative to the frame, at the scale.
    std::vector<CGPoint> scaledKnots() const;
    void stopObservingSpline();

    CFRef<ZBBezierPath*> path_;
    PathSource pathSource_;
    mutable CFRef<ZBBezierPath*> absolutePath_;
    std::vector<NSNotificationCenter::Token> splineObservations_;
};

// A spline visual that records points of interest, at most one per 0.1 s of the clock service,
// and marks each with a small green dot ringed in red instead of drawing the spline.
class SKETCHWORK_EXPORT ZBVisualSketchSpline : public ZBVisualSpline {
public:
    using ZBVisualSpline::ZBVisualSpline;

    const std::vector<CGPoint>& points() const { return points_; }
    // Seconds since 1970 of the last recorded point; the distant past at first.
    double lastAddedPointDate() const { return lastAddedPointDate_; }
    void setLastAddedPointDate(double date) { lastAddedPointDate_ = date; }
    // Records the point unless the last one is more recent than the interval.
    void setPointOfInterest(CGPoint point);
    CGPoint pointOfInterest() const { return {0, 0}; }

    void drawInContext(CGContextRef context) override;
    void update() override {}

private:
    std::vector<CGPoint> points_;
    double lastAddedPointDate_ = -1e300;
};
