#include "drawing/sketchwork/visual_angle.h"

#include "drawing/sketchwork/font.h"
#include "drawing/sketchwork/line_geometry.h"
#include "drawing/sketchwork/stroke_pattern.h"
#include "drawing/sketchwork/text_box.h"

#include <limits>
#include <cmath>

const double ZBVisualAngleSmallAngleRadius = 3.5;
const double ZBVisualAngleBigAngleRadius = 2.5;
const double ZBVisualAngleDefaultFontSize = 8.0;
const CFStringRef ZBVisualAngleDefaultFontName = CFSTR("Helvetica");
double ZBVisualSketchAnglePointOfInterestRadius = 0.25;
double ZBVisualSketchAngleOriginPointRadius = 2.25;
double ZBVisualSketchAngleMiddlePointRadius = 2.0;
double ZBVisualSketchAngleDestinationPointRadius = 2.25;

namespace {

constexpr CFTypeID kVisualAngleTypeID = 0x5A425641;   // 'ZBVA'
constexpr CGFloat kAngleLineMinimalMargin = 11;
constexpr CGFloat kAngleLabelMargin = 7 + 1;
constexpr CGFloat kAngleArcGrey = 0.3;
constexpr CGFloat kAngleArcAlpha = 0.8;
constexpr CGFloat kAngleArcWidth = 0.3;

// The signed distance from the point to the infinite line through a and b (0 when they coincide).
float distanceFromPointToLine(CGPoint p, CGPoint a, CGPoint b)
{
    const double length = ZBLineDistanceBetween2Points(a, b);
    if (length == 0)
        return 0;
    return static_cast<float>(((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / length);
}

CGPoint scaledPoint(CGPoint point, double scale) { return {point.x * scale, point.y * scale}; }

// The rays along the path in the angle's stroke at the scale, with round joins.
void strokeAngleRays(const ZBAngle* angle, const ZBBezierPath* rays, double scale, CGContextRef context)
{
    const double width = angle->strokeWidth() * scale;
    CGContextSaveGState(context);
    ZBStrokePatternModel::setPatternOfType_width_inContext(angle->strokePatternType(), width, context);
    angle->strokeColor()->setStrokeInContext(context);
    CGContextSetLineJoin(context, kCGLineJoinRound);
    rays->strokeWithLineWidth_inContext(width, context);
    CGContextRestoreGState(context);
}

// A circle of radius × scale about the point, one scale unit wide.
void drawNodePoint(CGPoint point, CGFloat red, CGFloat green, CGFloat blue, double scale, double radius, CGContextRef context)
{
    const double r = radius * scale;
    CFRef<ZBBezierPath*> dot = CFRef<ZBBezierPath*>::adopt(
        ZBBezierPath::bezierPathWithEllipseInCGRect(CGRectMake(point.x - r, point.y - r, 2 * r, 2 * r)));
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, red, green, blue, 1);
    dot->strokeWithLineWidth_inContext(scale, context);
    CGContextRestoreGState(context);
}

}  // namespace

// A label layer: one line of text with a soft black shadow, sized to the text.
class ZBAngleLabel : public CALayerDelegate {
public:
    ZBAngleLabel() : layer_(CFRef<CALayer*>::adopt(CALayer::layer())) { layer_->setDelegate(this); }
    ~ZBAngleLabel() override { layer_->setDelegate(nullptr); }

    CALayer* layer() const { return layer_.get(); }
    CFStringRef text() const { return text_.get(); }

    void setText(CFStringRef text, CFDictionaryRef attributes)
    {
        text_ = CFRef<CFStringRef>::retain(text);
        attributes_ = CFRef<CFDictionaryRef>::retain(attributes);
        const CGSize size = CGAttributedTextMeasure(text, attributes, std::numeric_limits<CGFloat>::max());
        layer_->setBounds(CGRectMake(0, 0, size.width, size.height));
        layer_->setNeedsDisplay();
    }

    void drawLayer_inContext(CALayer*, CGContextRef context) override
    {
        CFRef<CGColorRef> shadow = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(0, 0, 0, 0.5));
        CGContextSaveGState(context);
        CGContextSetShadowWithColor(context, CGSizeMake(0, 1), 0, shadow.get());
        CGContextDrawAttributedTextInRect(context, text_.get(), attributes_.get(), layer_->bounds());
        CGContextRestoreGState(context);
    }

private:
    CFRef<CALayer*> layer_;
    CFRef<CFStringRef> text_;
    CFRef<CFDictionaryRef> attributes_;
};

ZBVisualAngle::ZBVisualAngle(ZBAngle* dataObject)
    : ZBVisualFramedObject(nullptr), smallLabel_(std::make_unique<ZBAngleLabel>()), bigLabel_(std::make_unique<ZBAngleLabel>())
{
    layer()->addSublayer(smallLabel_->layer());
    layer()->addSublayer(bigLabel_->layer());
    ZBVisualAngle::setDataObject(dataObject);
}

ZBVisualAngle::~ZBVisualAngle() { stopObservingText(); }

ZBAngle* ZBVisualAngle::angle() const { return dynamic_cast<ZBAngle*>(const_cast<ZBVisualAngle*>(this)->dataObject()); }

CALayer* ZBVisualAngle::smallAngleLayer() const { return smallLabel_->layer(); }

CALayer* ZBVisualAngle::bigAngleLayer() const { return bigLabel_->layer(); }

CFStringRef ZBVisualAngle::labelText(const CALayer* label) const
{
    if (label == smallLabel_->layer())
        return smallLabel_->text();
    return label == bigLabel_->layer() ? bigLabel_->text() : nullptr;
}

void ZBVisualAngle::setDataObject(ZBQueryableObject* dataObject)
{
    if (dataObject == ZBVisualProtoObject::dataObject())
        return;
    stopObservingText();
    ZBVisualFramedObject::setDataObject(dataObject);
    if (!dataObject)
        return;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    textObservations_.push_back(centre->addObserver(ZBTextObjectDidChangeNotification, dataObject,
                                                    [this](const NSNotification&) { updateAngleTextLayers(); }));
    textObservations_.push_back(
        centre->addObserver(ZBStrokeObjectDidChangeNotification, dataObject, [this](const NSNotification&) { update(); }));
}

void ZBVisualAngle::stopObservingText()
{
    for (NSNotificationCenter::Token token : textObservations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    textObservations_.clear();
}

CGFloat ZBVisualAngle::effectiveRectHorizontalMargin() const
{
    const ZBAngle* object = angle();
    const double w = object ? object->strokeWidth() : 0;
    const double s = scale();
    return std::max({std::max<double>(w + s, kAngleLineMinimalMargin), (w + kAngleLabelMargin) * s, w * s});
}

CGFloat ZBVisualAngle::effectiveRectVerticalMargin() const { return effectiveRectHorizontalMargin(); }

void ZBVisualAngle::update()
{
    ZBVisualFramedObject::update();
    updateAngleTextLayers();
}

void ZBVisualAngle::boundsDidChange()
{
    ZBVisualFramedObject::boundsDidChange();
    updatePosition();
    updateAngleTextLayers();
    layer()->setNeedsDisplay();
}

CGPoint ZBVisualAngle::visualPointFromAbsolutePoint_withOrigin(CGPoint point, CGPoint origin) const
{
    const double s = scale();
    return CGPointMake((point.x - origin.x) * s + effectiveRectHorizontalMargin(),
                       (point.y - origin.y) * s + effectiveRectVerticalMargin());
}

std::array<CGPoint, 2> ZBVisualAngle::anglePoints() const
{
    const ZBAngle* object = angle();
    const double s = scale();
    const double halfWidth = object->strokeWidth() / 2;
    const auto points = object->anglePointsWithSmallAngleRadius_bigAngleRadius((ZBVisualAngleSmallAngleRadius + halfWidth) * s,
                                                                               (ZBVisualAngleBigAngleRadius + halfWidth) * s);
    const CGPoint origin = object->frame().origin;
    return {visualPointFromAbsolutePoint_withOrigin(points[0], origin), visualPointFromAbsolutePoint_withOrigin(points[1], origin)};
}

ZBBezierPath* ZBVisualAngle::path() const
{
    const ZBAngle* object = angle();
    const CGPoint origin = object->frame().origin;
    ZBBezierPath* rays = ZBBezierPath::bezierPath();
    rays->moveToCGPoint(visualPointFromAbsolutePoint_withOrigin(object->originPoint(), origin));
    rays->lineToCGPoint(visualPointFromAbsolutePoint_withOrigin(object->middlePoint(), origin));
    rays->lineToCGPoint(visualPointFromAbsolutePoint_withOrigin(object->destinationPoint(), origin));
    return rays;
}

void ZBVisualAngle::updateAngleLayer_withString(ZBAngleLabel* label, CFStringRef text)
{
    const ZBAngle* object = angle();
    const CGFloat size = object->textFontSize() * scale();
    CFRef<ZBFont*> font = CFRef<ZBFont*>::adopt(ZBFont::fontWithName_size(object->textFontName(), size));
    CFRef<CFMutableDictionaryRef> attributes = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (font)
        CFDictionarySetValue(attributes.get(), NSFontAttributeName, font->fontObject());
    if (object->textColor())
        CFDictionarySetValue(attributes.get(), NSForegroundColorAttributeName, object->textColor()->colorObject());
    label->setText(text, attributes.get());
}

void ZBVisualAngle::updateAngleTextLayers()
{
    if (!angle())
        return;
    const int degrees = static_cast<int>(std::round(angle()->minimalAngleInDegree()));
    CFRef<CFStringRef> small = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d"), degrees));
    CFRef<CFStringRef> big = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d"), 360 - degrees));
    updateAngleLayer_withString(smallLabel_.get(), small.get());
    updateAngleLayer_withString(bigLabel_.get(), big.get());

    // Each label is pushed away from the other by half its own size on each axis.
    auto [p0, p1] = anglePoints();
    const CGSize hs = CGSizeMake(smallAngleLayer()->bounds().size.width / 2, smallAngleLayer()->bounds().size.height / 2);
    const CGSize hb = CGSizeMake(bigAngleLayer()->bounds().size.width / 2, bigAngleLayer()->bounds().size.height / 2);
    const auto pushApart = [](CGFloat& a, CGFloat& b, CGFloat halfA, CGFloat halfB) {
        if (b > a) {
            a -= halfA;
            b += halfB;
        } else if (a > b) {
            a += halfA;
            b -= halfB;
        }
    };
    pushApart(p0.x, p1.x, hs.width, hb.width);
    pushApart(p0.y, p1.y, hs.height, hb.height);
    if (std::isfinite(p0.x) && std::isfinite(p0.y))
        smallAngleLayer()->setPosition(p0);
    if (std::isfinite(p1.x) && std::isfinite(p1.y))
        bigAngleLayer()->setPosition(p1);
}

void ZBVisualAngle::drawInContext(CGContextRef context)
{
    const ZBAngle* object = angle();
    if (!object)
        return;
    const CGPoint vertex = visualPointFromAbsolutePoint_withOrigin(object->middlePoint(), object->frame().origin);
    const auto [smallPoint, bigPoint] = anglePoints();
    const auto directions = object->minimalAngleRaysAngles();
    if (isSelected())
        ZBSelectionShadow()->setInContext(context);
    else if (isHighlighted())
        ZBHighlightShadow(hightlightType())->setInContext(context);

    CFRef<ZBBezierPath*> rays = CFRef<ZBBezierPath*>::adopt(path());
    strokeAngleRays(object, rays.get(), scale(), context);

    if (!isSelected() && !isHighlighted())
        return;
    drawAngleArcWithRadius_firstAngle_secondAngle_pied_inContext(ZBLineDistanceBetween2Points(vertex, smallPoint),
                                                                 directions[0], directions[1], true, context);
    drawAngleArcWithRadius_firstAngle_secondAngle_pied_inContext(ZBLineDistanceBetween2Points(vertex, bigPoint),
                                                                 directions[1], directions[0], false, context);
}

void ZBVisualAngle::drawAngleArcWithRadius_firstAngle_secondAngle_pied_inContext(double radius, double firstAngle,
                                                                                 double secondAngle, bool pied,
                                                                                 CGContextRef context) const
{
    const ZBAngle* object = angle();
    const CGPoint vertex = visualPointFromAbsolutePoint_withOrigin(object->middlePoint(), object->frame().origin);
    CFRef<ZBBezierPath*> arc = CFRef<ZBBezierPath*>::adopt(ZBBezierPath::bezierPath());
    arc->appendBezierPathWithArcWithCGCenter_radius_startAngle_endAngle_clockwise(vertex, radius, firstAngle, secondAngle, true);
    if (pied) {
        arc->lineToCGPoint(vertex);
        arc->closePath();
    }
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, kAngleArcGrey, kAngleArcGrey, kAngleArcGrey, kAngleArcAlpha);
    arc->strokeWithLineWidth_inContext(kAngleArcWidth * scale(), context);
    CGContextRestoreGState(context);
}

const std::vector<CFRef<ZBKnob*>>& ZBVisualAngle::classKnobs()
{
    static const std::vector<CFRef<ZBKnob*>> knobs{CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(ZBKnobLineHead)),
                                                   CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(ZBKnobLineTail)),
                                                   CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(ZBKnobAnglePoint))};
    return knobs;
}

CGRect ZBVisualAngle::rectForKnobWithPoint(CGPoint point) const
{
    const double s = scale();
    return CGRectMake(s * point.x - ZBLineKnobHalfWidth, s * point.y - ZBLineKnobHalfHeight, ZBLineKnobWidth, ZBLineKnobHeight);
}

CGRect ZBVisualAngle::rectForKnobType(int type) const
{
    const ZBAngle* object = angle();
    if (!object)
        return CGRectZero;
    switch (type) {
    case ZBKnobLineHead: return rectForKnobWithPoint(object->originPoint());
    case ZBKnobLineTail: return rectForKnobWithPoint(object->destinationPoint());
    case ZBKnobAnglePoint: return rectForKnobWithPoint(object->middlePoint());
    default: return ZBVisualFramedObject::rectForKnobType(type);
    }
}

void ZBVisualAngle::startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    ZBVisualFramedObject::startMovingKnob_atPoint_modifierFlags(knob, point, flags);
    const ZBAngle* object = angle();
    startTrackingPoints_ = {object->originPoint(), object->middlePoint(), object->destinationPoint()};
}

CGPoint ZBVisualAngle::draggedKnobPoint(const ZBKnob* knob, CGPoint point) const
{
    const double s = scale();
    const std::size_t index = knob->type() == ZBKnobLineHead ? 0 : knob->type() == ZBKnobAnglePoint ? 1 : 2;
    return CGPointMake(startTrackingPoints_[index].x + (point.x - startTrackingHitPoint().x) / s,
                       startTrackingPoints_[index].y + (point.y - startTrackingHitPoint().y) / s);
}

void ZBVisualAngle::movingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    ZBAngle* object = angle();
    const CGPoint moved = draggedKnobPoint(knob, point);
    switch (knob->type()) {
    case ZBKnobLineHead: object->setOriginChanging(moved); break;
    case ZBKnobLineTail: object->setDestinationChanging(moved); break;
    case ZBKnobAnglePoint: object->setMiddlePointChanging(moved); break;
    default: ZBVisualFramedObject::movingKnob_atPoint_modifierFlags(knob, point, flags);
    }
}

void ZBVisualAngle::endMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    ZBAngle* object = angle();
    const CGPoint moved = draggedKnobPoint(knob, point);
    // The live changes are not undone one by one: the points go back to where the drag began and
    // the end moves the knob's point once, undoably.
    switch (knob->type()) {
    case ZBKnobLineHead:
    case ZBKnobLineTail:
    case ZBKnobAnglePoint:
        object->setOrigin_destination(startTrackingPoints_[0], startTrackingPoints_[2]);
        object->setMiddlePoint(startTrackingPoints_[1]);
        break;
    default: ZBVisualFramedObject::endMovingKnob_atPoint_modifierFlags(knob, point, flags); return;
    }
    if (knob->type() == ZBKnobLineHead)
        object->setUserOrigin(moved);
    else if (knob->type() == ZBKnobLineTail)
        object->setUserDestination(moved);
    else
        object->setUserMiddlePoint(moved);
}

bool ZBVisualAngle::isPointHitLine_linePoint1_linePoint2_lineWidth(CGPoint point, CGPoint a, CGPoint b, double width) const
{
    const double s = scale();
    const CGPoint scaledA = scaledPoint(a, s);
    const CGPoint scaledB = scaledPoint(b, s);
    const float distance = std::fabs(std::trunc(distanceFromPointToLine(point, scaledA, scaledB)));
    const float tolerance = static_cast<float>(2 * s + width / 2);
    const float detour = static_cast<float>(ZBLineDistanceBetween2Points(point, scaledA)) +
                         static_cast<float>(ZBLineDistanceBetween2Points(point, scaledB)) -
                         static_cast<float>(ZBLineDistanceBetween2Points(scaledA, scaledB));
    return tolerance > distance && tolerance > detour;
}

bool ZBVisualAngle::isPointHitObject(CGPoint point) const
{
    const ZBAngle* object = angle();
    if (!object)
        return false;
    const double width = object->strokeWidth();
    return isPointHitLine_linePoint1_linePoint2_lineWidth(point, object->originPoint(), object->middlePoint(), width) ||
           isPointHitLine_linePoint1_linePoint2_lineWidth(point, object->destinationPoint(), object->middlePoint(), width);
}

CFTypeID ZBVisualAngle::typeID() const { return kVisualAngleTypeID; }

// ZBVisualSketchAngle

ZBVisualSketchAngle* ZBVisualSketchAngle::visualSketchAngleWithStartPoint_dataObject(CGPoint point, ZBAngle* angle)
{
    return new ZBVisualSketchAngle(point, angle);
}

ZBVisualSketchAngle::ZBVisualSketchAngle(CGPoint startPoint, ZBAngle* angle) : ZBVisualFramedObject(nullptr)
{
    setDataObject(angle);
    if (angle)
        angle->setOrigin(startPoint);
}

ZBAngle* ZBVisualSketchAngle::angle() const
{
    return dynamic_cast<ZBAngle*>(const_cast<ZBVisualSketchAngle*>(this)->dataObject());
}

void ZBVisualSketchAngle::addPointOfInterest(CGPoint point)
{
    pointsOfInterest_.push_back(point);
    updateMainPoints();
    layer()->setNeedsDisplay();
}

double ZBVisualSketchAngle::combinedDistanceForPoint(CGPoint point) const
{
    return ZBLineDistanceBetween2Points(angle()->originPoint(), point) +
           ZBLineDistanceBetween2Points(angle()->destinationPoint(), point);
}

void ZBVisualSketchAngle::updateMainPoints()
{
    ZBAngle* object = angle();
    if (!object || pointsOfInterest_.size() < static_cast<std::size_t>(ZBVisualSketchAngleMainPointsMaxCount))
        return;
    object->setDestination(pointsOfInterest_.back());
    std::size_t farthest = 0;
    for (std::size_t i = 1; i + 1 < pointsOfInterest_.size(); ++i)
        if (combinedDistanceForPoint(pointsOfInterest_[i]) > combinedDistanceForPoint(pointsOfInterest_[farthest]))
            farthest = i;
    object->setMiddlePoint(pointsOfInterest_[farthest]);
}

void ZBVisualSketchAngle::drawInContext(CGContextRef context)
{
    const ZBAngle* object = angle();
    if (!object)
        return;
    const double s = scale();
    for (CGPoint point : pointsOfInterest_)
        drawNodePoint(point, 0.5, 0.5, 0.5, s, ZBVisualSketchAnglePointOfInterestRadius, context);
    const bool hasAngle = pointsOfInterest_.size() >= static_cast<std::size_t>(ZBVisualSketchAngleMainPointsMaxCount);
    if (hasAngle) {
        CFRef<ZBBezierPath*> rays = CFRef<ZBBezierPath*>::adopt(ZBBezierPath::bezierPath());
        rays->moveToCGPoint(object->originPoint());
        rays->lineToCGPoint(object->middlePoint());
        rays->lineToCGPoint(object->destinationPoint());
        strokeAngleRays(object, rays.get(), s, context);
    }
    drawNodePoint(object->originPoint(), 0, 1, 0, s, ZBVisualSketchAngleOriginPointRadius, context);
    if (hasAngle) {
        drawNodePoint(object->middlePoint(), 1, 1, 0, s, ZBVisualSketchAngleMiddlePointRadius, context);
        drawNodePoint(object->destinationPoint(), 1, 0, 0, s, ZBVisualSketchAngleDestinationPointRadius, context);
    }
}

