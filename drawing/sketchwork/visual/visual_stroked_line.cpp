#include "drawing/sketchwork/visual/visual_stroked_line.h"

#include "drawing/sketchwork/stroke_pattern.h"
#include "platform/appkit/services/undo_manager.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr CFTypeID kVisualStrokedLineTypeID = 0x5A42564C;   // 'ZBVL'

void setLineStrokeColor(CGContextRef context, const ZBColor* color)
{
    double red = 0, green = 0, blue = 0, alpha = 1;
    if (color)
        color->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
    CGContextSetRGBStrokeColor(context, red, green, blue, alpha);
}

void setLineFillColor(CGContextRef context, const ZBColor* color)
{
    double red = 0, green = 0, blue = 0, alpha = 1;
    if (color)
        color->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
}

CGPoint scaledPoint(CGPoint point, double scale) { return {point.x * scale, point.y * scale}; }

float singleDistance(CGPoint a, CGPoint b) { return static_cast<float>(std::hypot(a.x - b.x, a.y - b.y)); }

}  // namespace

// ZBVisualLineEndings

ZBBezierPath* ZBVisualLineEndings::bezierPathWithLineEndingShape(const ZBLineEndingShape* shape)
{
    if (!shape || shape->shape() != shape)
        return nullptr;
    static std::map<const ZBLineEndingShape*, CFRef<ZBBezierPath*>> paths;
    CFRef<ZBBezierPath*>& path = paths[shape];
    if (!path)
        path = CFRef<ZBBezierPath*>::adopt(bezierPathFactoryWithLineEndingShape(shape));
    return path.get();
}

ZBBezierPath* ZBVisualLineEndings::bezierPathFactoryWithLineEndingShape(const ZBLineEndingShape* shape)
{
    const std::vector<CGPoint> points = shape->points();
    if (shape->type() == ZBLineEndingTypeCircle) {
        const double x = points.empty() ? 0 : points.front().x;
        return ZBBezierPath::bezierPathWithEllipseInCGRect(CGRectMake(-x, -x, 2 * x, 2 * x));
    }
    ZBBezierPath* path = ZBBezierPath::bezierPath();
    path->addPathWithPoints_closed(points, shape->isClosed());
    return path;
}

// ZBVisualStrokedLine

ZBVisualStrokedLine::ZBVisualStrokedLine(ZBQueryableObject* dataObject) : ZBVisualFramedObject(nullptr)
{
    ZBVisualStrokedLine::setDataObject(dataObject);
}

ZBVisualStrokedLine::~ZBVisualStrokedLine() { stopObservingLine(); }

void ZBVisualStrokedLine::stopObservingLine()
{
    for (NSNotificationCenter::Token token : lineObservations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    lineObservations_.clear();
}

void ZBVisualStrokedLine::setDataObject(ZBQueryableObject* dataObject)
{
    stopObservingLine();
    ZBVisualFramedObject::setDataObject(dataObject);
    if (!dataObject)
        return;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    for (CFStringRef name : {ZBStrokeObjectDidChangeNotification, ZBLineEndingOriginChangedNotification,
                             ZBLineEndingDestinationChangedNotification})
        lineObservations_.push_back(centre->addObserver(name, dataObject, [this](const NSNotification&) { strokeDidChange(); }));
}

ZBStrokedLine* ZBVisualStrokedLine::line() const
{
    return dynamic_cast<ZBStrokedLine*>(const_cast<ZBVisualStrokedLine*>(this)->dataObject());
}

void ZBVisualStrokedLine::strokeDidChange()
{
    updateEffectiveRect();
    updateBounds();
    updatePosition();
    layer()->setNeedsDisplay();
}

ZBLineEndingShape* ZBVisualStrokedLine::originLineEndingShape() const
{
    const ZBStrokedLine* object = line();
    return object && object->originLineEnding() ? object->originLineEnding()->lineEndingShape() : nullptr;
}

ZBLineEndingShape* ZBVisualStrokedLine::destinationLineEndingShape() const
{
    const ZBStrokedLine* object = line();
    return object && object->destinationLineEnding() ? object->destinationLineEnding()->lineEndingShape() : nullptr;
}

CGPoint ZBVisualStrokedLine::visualPointFromAbsolutePoint_withOrigin(CGPoint point, CGPoint origin) const
{
    const double s = scale();
    const CGPoint margins = effectiveBounds().origin;
    return {(point.x - origin.x) * s + margins.x, (point.y - origin.y) * s + margins.y};
}

CGPoint ZBVisualStrokedLine::visualPointFromAbsolutePoint(CGPoint point) const
{
    const ZBStrokedLine* object = line();
    return visualPointFromAbsolutePoint_withOrigin(point, object ? object->frame().origin : CGPoint{});
}

CFRef<ZBBezierPath*> ZBVisualStrokedLine::path()
{
    CFRef<ZBBezierPath*> path = CFRef<ZBBezierPath*>::adopt(ZBBezierPath::bezierPath());
    if (const ZBStrokedLine* object = line()) {
        path->moveToCGPoint(visualPointFromAbsolutePoint(object->originPoint()));
        path->lineToCGPoint(visualPointFromAbsolutePoint(object->destinationPoint()));
    }
    return path;
}

double ZBVisualStrokedLine::effectiveRadius() const
{
    const ZBStrokedLine* object = line();
    const double k = (object ? object->strokeWidth() : 0) + scale();
    const ZBLineEndingShape* origin = originLineEndingShape();
    const ZBLineEndingShape* destination = destinationLineEndingShape();
    const double originRadius = origin ? origin->effectiveRadius() : 1;
    const double destinationRadius = destination ? destination->effectiveRadius() : 0;
    return std::max(originRadius * k, destinationRadius * k);
}

CGFloat ZBVisualStrokedLine::effectiveRectHorizontalMargin() const
{
    return std::max<CGFloat>(effectiveRadius(), ZBVisualFramedObject::effectiveRectHorizontalMargin());
}

CGFloat ZBVisualStrokedLine::effectiveRectVerticalMargin() const
{
    return std::max<CGFloat>(effectiveRadius(), ZBVisualFramedObject::effectiveRectVerticalMargin());
}

void ZBVisualStrokedLine::strokeSelfWithstrokeObject_inContext(const ZBStrokeObjectInterface* object, CGContextRef context)
{
    const double width = object->strokeWidth() * scale();
    CGContextSaveGState(context);
    if (object->strokePatternType() != 0 && width > 0)
        if (const ZBStrokePattern* pattern = ZBStrokePatternModel::defaultModel()->strokePatternForType(object->strokePatternType()))
            pattern->setInContext(context, width);
    setLineStrokeColor(context, object->strokeColor());
    CGContextSetLineJoin(context, kCGLineJoinRound);
    path()->strokeWithLineWidth_inContext(width, context);
    CGContextRestoreGState(context);
}

// The context keeps line widths in the units of the transformed path, so the scaled width is
// given as it lands.
void ZBVisualStrokedLine::drawPath_withColor_width_scale_translationX_translationY_rotationAlpha_isStroke_inContext(
    const ZBBezierPath* path, const ZBColor* color, double width, double scale, double x, double y, double alpha,
    bool isStroke, CGContextRef context)
{
    const double k = width * scale;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, x, y);
    CGContextRotateCTM(context, alpha);
    CGContextScaleCTM(context, k, k);
    if (isStroke) {
        setLineStrokeColor(context, color);
        path->strokeWithLineWidth_inContext(k, context);
    } else {
        setLineFillColor(context, color);
        path->fillInContext(context);
    }
    CGContextRestoreGState(context);
}

void ZBVisualStrokedLine::drawPath_atPoint_strokeColor_fillColor_scale_inContext(const ZBBezierPath* path, CGPoint point,
                                                                                 const ZBColor* strokeColor,
                                                                                 const ZBColor* fillColor, double scale,
                                                                                 CGContextRef context)
{
    const CGRect box = path->boundsCG();
    const double r = std::max(box.size.width / 2, box.size.height / 2);
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, point.x - r * scale, point.y - r * scale);
    CGContextScaleCTM(context, scale, scale);
    if (fillColor) {
        setLineFillColor(context, fillColor);
        path->fillInContext(context);
    }
    if (strokeColor) {
        setLineStrokeColor(context, strokeColor);
        path->strokeWithLineWidth_inContext(scale, context);
    }
    CGContextRestoreGState(context);
}

void ZBVisualStrokedLine::drawNodePoint_strokeColor_fillColor_scale_radius_inContext(CGPoint point,
                                                                                     const ZBColor* strokeColor,
                                                                                     const ZBColor* fillColor,
                                                                                     double scale, double radius,
                                                                                     CGContextRef context)
{
    CFRef<ZBBezierPath*> circle =
        CFRef<ZBBezierPath*>::adopt(ZBBezierPath::bezierPathWithEllipseInCGRect(CGRectMake(0, 0, 2 * radius, 2 * radius)));
    drawPath_atPoint_strokeColor_fillColor_scale_inContext(circle.get(), point, strokeColor, fillColor, scale, context);
}

void ZBVisualStrokedLine::drawEnding(const ZBLineEndingShape* shape, CGPoint at, double angle, CGContextRef context)
{
    const ZBStrokedLine* object = line();
    if (const ZBBezierPath* path = ZBVisualLineEndings::bezierPathWithLineEndingShape(shape))
        drawPath_withColor_width_scale_translationX_translationY_rotationAlpha_isStroke_inContext(
            path, object->strokeColor(), object->strokeWidth(), scale(), at.x, at.y, std::isfinite(angle) ? angle : 0,
            !shape->isClosed(), context);
}

void ZBVisualStrokedLine::drawInContext(CGContextRef context)
{
    const ZBStrokedLine* object = line();
    if (!object)
        return;
    const CGPoint p0 = visualPointFromAbsolutePoint(object->originPoint());
    const CGPoint p1 = visualPointFromAbsolutePoint(object->destinationPoint());
    CGContextSaveGState(context);
    setShadowInContext(context);
    strokeSelfWithstrokeObject_inContext(object, context);
    drawEnding(originLineEndingShape(), p0, object->lineEndingOriginAngle(), context);
    drawEnding(destinationLineEndingShape(), p1, object->lineEndingDestinationAngle(), context);
    CGContextRestoreGState(context);
}

void ZBVisualStrokedLine::setShadowInContext(CGContextRef context) const
{
    if (isSelected())
        ZBSelectionShadow()->setInContext(context);
    else if (isHighlighted())
        ZBHighlightShadow(hightlightType())->setInContext(context);
}

const std::vector<CFRef<ZBKnob*>>& ZBVisualStrokedLine::lineKnobs()
{
    static const std::vector<CFRef<ZBKnob*>> knobs{CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(ZBKnobLineHead)),
                                                   CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(ZBKnobLineTail))};
    return knobs;
}

CGRect ZBVisualStrokedLine::rectForKnobWithPoint(CGPoint point) const
{
    const double s = scale();
    return CGRectMake(s * point.x - ZBLineKnobHalfWidth, s * point.y - ZBLineKnobHalfHeight, ZBLineKnobWidth,
                      ZBLineKnobHeight);
}

CGRect ZBVisualStrokedLine::rectForKnobType(int type) const
{
    const ZBStrokedLine* object = line();
    if (object && type == ZBKnobLineHead)
        return rectForKnobWithPoint(object->originPoint());
    if (object && type == ZBKnobLineTail)
        return rectForKnobWithPoint(object->destinationPoint());
    return ZBVisualFramedObject::rectForKnobType(type);
}

void ZBVisualStrokedLine::startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    const int type = knob->type();
    if (type != ZBKnobLineHead && type != ZBKnobLineTail) {
        ZBVisualFramedObject::startMovingKnob_atPoint_modifierFlags(knob, point, flags);
        return;
    }
    startLineTrackingHitPoint_ = point;
    startTrackingOrigin_ = line()->originPoint();
    startTrackingDestination_ = line()->destinationPoint();
}

CGPoint ZBVisualStrokedLine::draggedEndPoint(int knobType, CGPoint point) const
{
    const double s = scale();
    const CGPoint start = knobType == ZBKnobLineHead ? startTrackingOrigin_ : startTrackingDestination_;
    const float dx = static_cast<float>((point.x - startLineTrackingHitPoint_.x) / s);
    const float dy = static_cast<float>((point.y - startLineTrackingHitPoint_.y) / s);
    return {start.x + dx, start.y + dy};
}

void ZBVisualStrokedLine::changeLive(const std::function<void()>& change)
{
    NSUndoManager* undo = line() ? line()->undoManager() : nullptr;
    if (undo)
        undo->disableUndoRegistration();
    change();
    if (undo)
        undo->enableUndoRegistration();
}

void ZBVisualStrokedLine::movingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    const int type = knob->type();
    if (type != ZBKnobLineHead && type != ZBKnobLineTail) {
        ZBVisualFramedObject::movingKnob_atPoint_modifierFlags(knob, point, flags);
        return;
    }
    const CGPoint moved = draggedEndPoint(type, point);
    ZBStrokedLine* object = line();
    changeLive([&] {
        if (type == ZBKnobLineHead)
            object->setOriginChanging(moved);
        else
            object->setDestinationChanging(moved);
    });
}

// The point goes back to where the drag began without undo, then takes its new place in one
// undoable change, so that the whole drag undoes in one step.
void ZBVisualStrokedLine::endMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    const int type = knob->type();
    if (type != ZBKnobLineHead && type != ZBKnobLineTail) {
        ZBVisualFramedObject::endMovingKnob_atPoint_modifierFlags(knob, point, flags);
        return;
    }
    const CGPoint moved = draggedEndPoint(type, point);
    restoreTrackingStart(type);
    if (type == ZBKnobLineHead)
        line()->setUserOrigin(moved);
    else
        line()->setUserDestination(moved);
}

void ZBVisualStrokedLine::restoreTrackingStart(int knobType)
{
    ZBStrokedLine* object = line();
    changeLive([&] {
        if (knobType == ZBKnobLineHead)
            object->setOriginChanging(startTrackingOrigin_);
        else
            object->setDestinationChanging(startTrackingDestination_);
    });
}

float ZBVisualStrokedLine::distanceFromPoint_toLinePoint1_linePoint2(CGPoint point, CGPoint a, CGPoint b)
{
    const double span = std::hypot(b.x - a.x, b.y - a.y);
    if (span == 0)
        return 0;
    return static_cast<float>(((point.x - a.x) * (b.y - a.y) - (point.y - a.y) * (b.x - a.x)) / span);
}

bool ZBVisualStrokedLine::isPointHitLine_linePoint1_linePoint2_lineWidth(CGPoint point, CGPoint a, CGPoint b,
                                                                         double width) const
{
    const double s = scale();
    const CGPoint a1 = scaledPoint(a, s);
    const CGPoint b1 = scaledPoint(b, s);
    const float distance = std::fabs(std::trunc(distanceFromPoint_toLinePoint1_linePoint2(point, a1, b1)));
    const float tolerance = static_cast<float>(2 * s + width / 2);
    const float detour = singleDistance(point, a1) + singleDistance(point, b1) - singleDistance(a1, b1);
    return tolerance > distance && tolerance > detour;
}

bool ZBVisualStrokedLine::isPointHitObject(CGPoint point) const
{
    const ZBStrokedLine* object = line();
    return object && isPointHitLine_linePoint1_linePoint2_lineWidth(point, object->originPoint(),
                                                                    object->destinationPoint(), object->strokeWidth());
}

bool ZBVisualStrokedLine::isRectIntersectsLine_linePoint1_linePoint2(CGRect rect, CGPoint a, CGPoint b)
{
    if (sketchwork::rectContainsPoint(rect, a) || sketchwork::rectContainsPoint(rect, b))
        return true;
    const double minX = rect.origin.x, maxX = rect.origin.x + rect.size.width;
    const double minY = rect.origin.y, maxY = rect.origin.y + rect.size.height;
    if (a.x == b.x && minX < a.x && a.x < maxX)
        return (a.y < minY && b.y > maxY) || (b.y < minY && a.y > maxY);
    if (a.y == b.y && minY < a.y && a.y < maxY)
        return (a.x < minX && b.x > maxX) || (b.x < minX && a.x > maxX);
    return false;
}

bool ZBVisualStrokedLine::isRectIntersectsModelLine_linePoint1_linePoint2(CGRect rect, CGPoint a, CGPoint b) const
{
    const double s = scale();
    const CGPoint a1 = scaledPoint(a, s);
    const CGPoint b1 = scaledPoint(b, s);
    if (isRectIntersectsLine_linePoint1_linePoint2(rect, a1, b1))
        return true;
    const double minX = rect.origin.x, maxX = rect.origin.x + rect.size.width;
    const double minY = rect.origin.y, maxY = rect.origin.y + rect.size.height;
    int above = 0;
    int below = 0;
    for (CGPoint corner : {CGPoint{minX, minY}, CGPoint{maxX, minY}, CGPoint{maxX, maxY}, CGPoint{minX, maxY}}) {
        const float d = distanceFromPoint_toLinePoint1_linePoint2(corner, a1, b1);
        above += d > 0;
        below += d < 0;
    }
    if (above == 4 || below == 4)
        return false;
    const CGRect box = CGRectMake(std::min(a1.x, b1.x), std::min(a1.y, b1.y), std::trunc(std::fabs(a1.x - b1.x)),
                                  std::trunc(std::fabs(a1.y - b1.y)));
    return sketchwork::rectsOverlap(rect, box);
}

bool ZBVisualStrokedLine::isRectIntersectsObject(CGRect rect) const
{
    const ZBStrokedLine* object = line();
    return object && isRectIntersectsModelLine_linePoint1_linePoint2(rect, object->originPoint(), object->destinationPoint());
}

NSCursor* ZBVisualStrokedLine::cursorForPoint(CGPoint point) const
{
    if (NSCursor* knobCursor = ZBVisualFramedObject::cursorForPoint(point))
        return knobCursor;
    if (isLocked() || !isPointHitObject(point))
        return nullptr;
    return NSCursor::crosshairCursor();
}

CFTypeID ZBVisualStrokedLine::typeID() const { return kVisualStrokedLineTypeID; }
