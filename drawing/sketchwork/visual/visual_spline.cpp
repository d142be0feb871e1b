#include "drawing/sketchwork/visual/visual_spline.h"

#include "platform/cf/clock.h"

#include <algorithm>

const double ZBVisualSketchSplineAddPointTimeInterval = 0.1;
const double ZBVisualSketchSplinePointRadius = 1.5;

namespace {

constexpr CFTypeID kVisualSplineTypeID = 0x5A425653;   // 'ZBVS'
constexpr double kHitSquareSide = 4;
constexpr double kCurveHitPadding = 4.0;

}  // namespace

ZBVisualSpline::ZBVisualSpline(ZBQueryableObject* dataObject) : ZBVisualStrokedLine(nullptr)
{
    ZBVisualSpline::setDataObject(dataObject);
}

ZBVisualSpline::~ZBVisualSpline() { stopObservingSpline(); }

void ZBVisualSpline::stopObservingSpline()
{
    for (NSNotificationCenter::Token token : splineObservations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    splineObservations_.clear();
}

void ZBVisualSpline::setDataObject(ZBQueryableObject* dataObject)
{
    stopObservingSpline();
    ZBVisualStrokedLine::setDataObject(dataObject);
    resetPath();
    if (!dataObject)
        return;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    splineObservations_.push_back(
        centre->addObserver(ZBSplineAddedPointNotification, dataObject, [this](const NSNotification&) { addedPoint(); }));
    splineObservations_.push_back(centre->addObserver(ZBSplineSmoothnessChangedNotification, dataObject,
                                                      [this](const NSNotification&) { smoothnessDidChange(); }));
}

ZBSpline* ZBVisualSpline::spline() const { return dynamic_cast<ZBSpline*>(line()); }

std::vector<CGPoint> ZBVisualSpline::visualPointsFromAbsolutePoints_withinOrigin(const std::vector<CGPoint>& points,
                                                                                 CGPoint origin) const
{
    const ZBSpline* object = spline();
    const CGPoint corner = object ? object->frame().origin : CGPoint{};
    const bool smooth = object && object->smooth();
    std::vector<CGPoint> visual;
    visual.reserve(points.size());
    CGPoint kept{0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool inner = i != 0 && i + 1 != points.size();
        if (smooth && inner && ZBLineDistanceBetween2Points(points[i], kept) < ZBSplineSmoothLineMinimalDistance)
            continue;
        const CGPoint layerPoint = visualPointFromAbsolutePoint_withOrigin(points[i], corner);
        visual.push_back({layerPoint.x - origin.x, layerPoint.y - origin.y});
        kept = points[i];
    }
    return visual;
}

std::vector<CGPoint> ZBVisualSpline::visualPointsFromAbsolutePoints(const std::vector<CGPoint>& points) const
{
    return visualPointsFromAbsolutePoints_withinOrigin(points, {0, 0});
}

ZBVisualSpline::PathSource ZBVisualSpline::currentPathSource() const
{
    const ZBSpline* object = spline();
    if (!object)
        return {};
    const CGPoint origin = visualPointFromAbsolutePoint({0, 0});
    return {origin, scale(), object->scaleFactorX(), object->scaleFactorY(), object->smooth(), object->count() + 1};
}

// A polyline that only grew since its path was built is moved with the frame's corner and margins
// and gets the new lines; any other change builds the path again.
CFRef<ZBBezierPath*> ZBVisualSpline::path()
{
    const PathSource source = currentPathSource();
    if (path_ && pathSource_ == source)
        return path_;
    PathSource grown = pathSource_;
    grown.offset = source.offset;
    grown.count = source.count;
    if (path_ && !source.smooth && grown == source && source.count > pathSource_.count) {
        const CGAffineTransform move = CGAffineTransformMake(1, 0, 0, 1, source.offset.x - pathSource_.offset.x,
                                                             source.offset.y - pathSource_.offset.y);
        if (move.tx != 0 || move.ty != 0)
            path_->applyAffineTransformation(&move);
        const std::vector<CGPoint> points = spline()->points();
        for (std::size_t i = pathSource_.count; i < points.size(); ++i)
            path_->lineToCGPoint(visualPointFromAbsolutePoint(points[i]));
    } else {
        const std::vector<CGPoint> points = spline() ? visualPointsFromAbsolutePoints(spline()->points()) : std::vector<CGPoint>{};
        path_ = CFRef<ZBBezierPath*>::adopt(source.smooth ? ZBBezierPath::bezierPathWithPiecewiseSplineHavingPoints(points)
                                                          : ZBBezierPath::bezierPathWithMultilineSplineHavingPoints(points));
    }
    pathSource_ = source;
    return path_;
}

ZBBezierPath* ZBVisualSpline::absolutePath() const
{
    if (!absolutePath_) {
        const ZBSpline* object = spline();
        absolutePath_ = CFRef<ZBBezierPath*>::adopt(
            ZBBezierPath::bezierPathWithPiecewiseSplineHavingPoints(object ? object->points() : std::vector<CGPoint>{}));
    }
    return absolutePath_.get();
}

void ZBVisualSpline::resetPath()
{
    path_ = {};
    absolutePath_ = {};
}

void ZBVisualSpline::drawInContext(CGContextRef context)
{
    const ZBSpline* object = spline();
    if (!object)
        return;
    const CGPoint vo = visualPointFromAbsolutePoint(object->originPoint());
    const CGPoint vd = visualPointFromAbsolutePoint(object->destinationPoint());
    const ZBLineEndingShape* originShape = originLineEndingShape();
    const ZBLineEndingShape* destinationShape = destinationLineEndingShape();
    double originAngle = 0;
    double destinationAngle = 0;
    if (originShape || destinationShape) {
        const std::vector<CGPoint> knots = visualPointsFromAbsolutePoints(object->points());
        if (knots.size() >= 3) {
            std::vector<CGPoint> first(knots.size() - 1);
            std::vector<CGPoint> second(knots.size() - 1);
            ZBBezierPath::curveControlPointsByKnotsPoints_withCount_firstControlPointsResult_secondControlPointsResult(
                knots.data(), knots.size(), first.data(), second.data());
            originAngle = ZBLineAngleRadiansBetween2Points(vo, first.front());
            destinationAngle = ZBLineAngleRadiansBetween2Points(vd, second.back());
        } else if (!knots.empty()) {
            originAngle = ZBLineAngleRadiansBetween2Points(vo, vd);
            destinationAngle = ZBLineAngleRadiansBetween2Points(vd, vo);
        }
    }
    CGContextSaveGState(context);
    setShadowInContext(context);
    strokeSelfWithstrokeObject_inContext(object, context);
    drawEnding(originShape, vo, originAngle, context);
    drawEnding(destinationShape, vd, destinationAngle, context);
    CGContextRestoreGState(context);
}

void ZBVisualSpline::addedPoint()
{
    if (const ZBSpline* object = spline(); object && object->smooth())
        resetPath();
    absolutePath_ = {};
    updateEffectiveRect();
    updateBounds();
    updatePosition();
    layer()->setNeedsDisplay();
}

void ZBVisualSpline::update()
{
    resetPath();
    ZBVisualStrokedLine::update();
}

void ZBVisualSpline::redraw()
{
    resetPath();
    updateEffectiveRect();
    updateBounds();
    layer()->setNeedsDisplay();
}

// The shown path checks for itself whether it still fits; the box of the curve is measured again.
void ZBVisualSpline::boundsDidChange()
{
    absolutePath_ = {};
    ZBVisualStrokedLine::boundsDidChange();
    layer()->setNeedsDisplay();
}

CGSize ZBVisualSpline::boundingBoxSize() const
{
    const ZBBezierPath* path = absolutePath();
    if (path->CGPath().empty())
        return {0, 0};
    return path->boundsCG().size;
}

double ZBVisualSpline::bulgeMargin(double frameSide, double boxSide) const
{
    const double s = scale();
    const double frame = frameSide * s;
    const double box = boxSide * s;
    return (box > frame ? (box - frame) / 2 : 0) + ZBSelectionHighlightRadius + 1.0;
}

CGFloat ZBVisualSpline::effectiveRectHorizontalMargin() const
{
    const ZBSpline* object = spline();
    const double margin = bulgeMargin(object ? object->frame().size.width : 0, boundingBoxSize().width);
    return std::max<CGFloat>(margin, ZBVisualStrokedLine::effectiveRectHorizontalMargin());
}

CGFloat ZBVisualSpline::effectiveRectVerticalMargin() const
{
    const ZBSpline* object = spline();
    const double margin = bulgeMargin(object ? object->frame().size.height : 0, boundingBoxSize().height);
    return std::max<CGFloat>(margin, ZBVisualStrokedLine::effectiveRectVerticalMargin());
}

// The square is tested against the effective rectangle, so that a level or upright spline (an
// effective rectangle without height or width) can still be hit.
bool ZBVisualSpline::isPointHitObject(CGPoint point) const
{
    const CGRect square = CGRectMake(point.x - kHitSquareSide / 2, point.y - kHitSquareSide / 2, kHitSquareSide, kHitSquareSide);
    return sketchwork::rectsOverlap(square, effectiveRect()) && isRectIntersectsObject(square);
}

std::vector<CGPoint> ZBVisualSpline::scaledKnots() const
{
    const ZBSpline* object = spline();
    const CGPoint corner = object->frame().origin;
    const double s = scale();
    std::vector<CGPoint> knots = object->points();
    for (CGPoint& knot : knots)
        knot = {(knot.x - corner.x) * s, (knot.y - corner.y) * s};
    return knots;
}

bool ZBVisualSpline::isRectIntersectsObject(CGRect rect) const
{
    const ZBSpline* object = spline();
    if (!object || !sketchwork::rectsOverlap(rect, effectiveRect()))
        return false;
    const CGRect local = CGRectOffset(rect, -effectiveRect().origin.x, -effectiveRect().origin.y);
    const CGRect clipped = rectEffectiveRectIntersection(rect);
    const std::vector<CGPoint> knots = scaledKnots();
    if (knots.size() == 1)
        return sketchwork::rectContainsPoint(local, knots.front());
    std::vector<CGPoint> first(knots.size() - 1);
    std::vector<CGPoint> second(knots.size() - 1);
    ZBBezierPath::curveControlPointsByKnotsPoints_withCount_firstControlPointsResult_secondControlPointsResult(
        knots.data(), knots.size(), first.data(), second.data());
    const double width = scale() * object->strokeWidth();
    for (std::size_t i = 1; i < knots.size(); ++i) {
        const CGPoint a = knots[i - 1];
        const CGPoint b = knots[i];
        const bool straight = a.x == b.x || a.y == b.y;
        if (straight ? isRectIntersectsLine_linePoint1_linePoint2(local, a, b)
                     : ZBBezierPath::curvedLineIntersectsRect_lineWidth_startPoint_endPoint_controlPoint1_controlPoint2_padding(
                           clipped, width, a, b, first[i - 1], second[i - 1], kCurveHitPadding))
            return true;
    }
    return false;
}

CFTypeID ZBVisualSpline::typeID() const { return kVisualSplineTypeID; }

void ZBVisualSketchSpline::setPointOfInterest(CGPoint point)
{
    const double now = platform::clock().wallSecondsSince1970();
    if (!(now - lastAddedPointDate_ > ZBVisualSketchSplineAddPointTimeInterval))
        return;
    lastAddedPointDate_ = now;
    points_.push_back(point);
    layer()->setNeedsDisplay();
}

void ZBVisualSketchSpline::drawInContext(CGContextRef context)
{
    static ZBColor* const ring = ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 1);
    static ZBColor* const dot = ZBColor::colorWithRed_green_blue_alpha(0, 1, 0, 1);
    for (CGPoint point : points_)
        drawNodePoint_strokeColor_fillColor_scale_radius_inContext(point, ring, dot, scale(), ZBVisualSketchSplinePointRadius,
                                                                   context);
}
