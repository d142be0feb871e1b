#include "drawing/sketchwork/spline_tool.h"

#include "drawing/sketchwork/line_ending.h"
#include "drawing/sketchwork/line_geometry.h"
#include "drawing/sketchwork/stroke.h"
#include "drawing/sketchwork/visual/visual_spline.h"

#include <cmath>

namespace {

// The least distance, in drawing units, between appended drag positions.
constexpr double kNecessaryDistanceToPointOfInterest = 0.0;

}  // namespace

ZBFramedObject* ZBSplineTool::newDefaultModelObject() const
{
    const auto stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    stroke->setStrokeWidth(3.0);
    stroke->setStrokeColor(CFRef<ZBColor*>::adopt(defaultStrokeColor()).get());
    const CGFloat ox = std::round(static_cast<float>((ZBToolThumbnailWidth - 18) / 2));
    const CGFloat oy = std::round(static_cast<float>((ZBToolThumbnailHeight - 24) / 2));
    static const CGPoint offsets[] = {{1.26, 4.8},  {5.4, 1.68},   {8.1, 4.8},   {2.7, 12.72},  {5.58, 16.08},
                                      {13.32, 10.08}, {16.2, 13.44}, {11.7, 19.44}, {13.14, 22.08}, {16.74, 20.64}};
    std::vector<CGPoint> points;
    for (CGPoint offset : offsets)
        points.push_back(CGPointMake(ox + std::round(static_cast<float>(offset.x)), oy + std::round(static_cast<float>(offset.y))));
    return ZBSpline::splineWithPointsValues_originLineEndingId_destinationLineEndingId_stroke_smooth_scaled<ZBFreehandToolModelObject>(
        points, nullptr, nullptr, stroke.get(), ZBSplineSmoothnessDefaultValue, 1.0);
}

ZBFramedObject* ZBSplineTool::newDrawingObjectWithHitPoint(CGPoint point)
{
    const ZBSpline* model = dynamic_cast<ZBSpline*>(modelObject());
    const auto stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    if (model && model->stroke())
        model->stroke()->setUpObjectWithSelf(stroke.get());
    ZBSpline* spline = ZBSpline::splineWithPointsValues_originLineEndingId_destinationLineEndingId_stroke_smooth_scaled(
        {point}, model ? endingId(model->originLineEnding()) : nullptr,
        model ? endingId(model->destinationLineEnding()) : nullptr, stroke.get(), model && model->smooth(), scale());
    takeTemplateStroke(spline);
    return spline;
}

ZBVisualFramedObject* ZBSplineTool::newVisualObjectWithDrawingObject(ZBFramedObject* object)
{
    auto* spline = dynamic_cast<ZBSpline*>(object);
    return spline ? new ZBVisualSpline(spline) : nullptr;
}

void ZBSplineTool::toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64) { addPointOfInterestIfNeed(point); }

void ZBSplineTool::addPointOfInterestIfNeed(CGPoint point)
{
    if (ZBLineDistanceBetween2Points(lastPointOfInterest_, point) / scale() <= kNecessaryDistanceToPointOfInterest)
        return;
    lastPointOfInterest_ = point;
    if (auto* spline = dynamic_cast<ZBSpline*>(drawingObject()))
        spline->addContinuousPoints_scaled({point}, scale());
}

void ZBSplineTool::setMaxBounds(CGSize size) { coverWithSketch(size); }
