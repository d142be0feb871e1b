#include "drawing/sketchwork/visual/visual_angle.h"

#include "drawing/sketchwork/font.h"
#include "drawing/sketchwork/line_geometry.h"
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
constexpr CGFloat kAngleLabelMargin = 7 + 1;
constexpr CGFloat kAngleArcGrey = 0.3;
constexpr CGFloat kAngleArcAlpha = 0.8;
constexpr CGFloat kAngleArcWidth = 0.3;

// The polyline origin → vertex → destination.
CFRef<ZBBezierPath*> raysThrough(CGPoint origin, CGPoint middle, CGPoint destination)
{
    CFRef<ZBBezierPath*> rays = CFRef<ZBBezierPath*>::adopt(ZBBezierPath::bezierPath());
    rays->moveToCGPoint(origin);
    rays->lineToCGPoint(middle);
    rays->lineToCGPoint(destination);
    return rays;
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
    : ZBVisualStrokedLine(nullptr), smallLabel_(std::make_unique<ZBAngleLabel>()), bigLabel_(std::make_unique<ZBAngleLabel>())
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
    ZBVisualStrokedLine::setDataObject(dataObject);
    if (!dataObject)
        return;
    textObservations_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
        ZBTextObjectDidChangeNotification, dataObject, [this](const NSNotification&) { updateAngleTextLayers(); }));
}

void ZBVisualAngle::strokeDidChange()
{
    ZBVisualStrokedLine::strokeDidChange();
    updateAngleTextLayers();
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
    return std::max({static_cast<double>(ZBVisualStrokedLine::effectiveRectHorizontalMargin()), (w + kAngleLabelMargin) * s, w * s});
}

CGFloat ZBVisualAngle::effectiveRectVerticalMargin() const { return effectiveRectHorizontalMargin(); }

void ZBVisualAngle::update()
{
    ZBVisualStrokedLine::update();
    updateAngleTextLayers();
}

void ZBVisualAngle::boundsDidChange()
{
    ZBVisualStrokedLine::boundsDidChange();
    updatePosition();
    updateAngleTextLayers();
    layer()->setNeedsDisplay();
}

std::array<CGPoint, 2> ZBVisualAngle::anglePoints() const
{
    const ZBAngle* object = angle();
    const double s = scale();
    const double halfWidth = object->strokeWidth() / 2;
    const auto points = object->anglePointsWithSmallAngleRadius_bigAngleRadius((ZBVisualAngleSmallAngleRadius + halfWidth) * s,
                                                                               (ZBVisualAngleBigAngleRadius + halfWidth) * s);
    return {visualPointFromAbsolutePoint(points[0]), visualPointFromAbsolutePoint(points[1])};
}

CFRef<ZBBezierPath*> ZBVisualAngle::path()
{
    const ZBAngle* object = angle();
    if (!object)
        return CFRef<ZBBezierPath*>::adopt(ZBBezierPath::bezierPath());
    return raysThrough(visualPointFromAbsolutePoint(object->originPoint()), visualPointFromAbsolutePoint(object->middlePoint()),
                       visualPointFromAbsolutePoint(object->destinationPoint()));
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
    const CGPoint vertex = visualPointFromAbsolutePoint(object->middlePoint());
    const auto [smallPoint, bigPoint] = anglePoints();
    const auto directions = object->minimalAngleRaysAngles();
    setShadowInContext(context);
    strokeSelfWithstrokeObject_inContext(object, context);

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
    const CGPoint vertex = visualPointFromAbsolutePoint(object->middlePoint());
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

CGRect ZBVisualAngle::rectForKnobType(int type) const
{
    const ZBAngle* object = angle();
    if (object && type == ZBKnobAnglePoint)
        return rectForKnobWithPoint(object->middlePoint());
    return ZBVisualStrokedLine::rectForKnobType(type);
}

void ZBVisualAngle::startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    if (knob->type() != ZBKnobAnglePoint) {
        ZBVisualStrokedLine::startMovingKnob_atPoint_modifierFlags(knob, point, flags);
        return;
    }
    ZBVisualFramedObject::startMovingKnob_atPoint_modifierFlags(knob, point, flags);
    startTrackingMiddlePoint_ = angle()->middlePoint();
}

CGPoint ZBVisualAngle::draggedMiddlePoint(CGPoint point) const
{
    const double s = scale();
    return CGPointMake(startTrackingMiddlePoint_.x + (point.x - startTrackingHitPoint().x) / s,
                       startTrackingMiddlePoint_.y + (point.y - startTrackingHitPoint().y) / s);
}

void ZBVisualAngle::movingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    if (knob->type() != ZBKnobAnglePoint) {
        ZBVisualStrokedLine::movingKnob_atPoint_modifierFlags(knob, point, flags);
        return;
    }
    const CGPoint moved = draggedMiddlePoint(point);
    changeLive([&] { angle()->setMiddlePointChanging(moved); });
}

// As for the ends: the vertex goes back without undo, then moves once, undoably.
void ZBVisualAngle::endMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    if (knob->type() != ZBKnobAnglePoint) {
        ZBVisualStrokedLine::endMovingKnob_atPoint_modifierFlags(knob, point, flags);
        return;
    }
    const CGPoint moved = draggedMiddlePoint(point);
    changeLive([&] { angle()->setMiddlePointChanging(startTrackingMiddlePoint_); });
    angle()->setUserMiddlePoint(moved);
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

bool ZBVisualAngle::isRectIntersectsObject(CGRect rect) const
{
    const ZBAngle* object = angle();
    return object && (isRectIntersectsModelLine_linePoint1_linePoint2(rect, object->originPoint(), object->middlePoint()) ||
                      isRectIntersectsModelLine_linePoint1_linePoint2(rect, object->destinationPoint(), object->middlePoint()));
}

CFTypeID ZBVisualAngle::typeID() const { return kVisualAngleTypeID; }

// ZBVisualSketchAngle

ZBVisualSketchAngle* ZBVisualSketchAngle::visualSketchAngleWithStartPoint_dataObject(CGPoint point, ZBAngle* angle)
{
    return new ZBVisualSketchAngle(point, angle);
}

ZBVisualSketchAngle::ZBVisualSketchAngle(CGPoint startPoint, ZBAngle* angle) : ZBVisualStrokedLine(nullptr)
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

CFRef<ZBBezierPath*> ZBVisualSketchAngle::path()
{
    const ZBAngle* object = angle();
    if (!object)
        return CFRef<ZBBezierPath*>::adopt(ZBBezierPath::bezierPath());
    return raysThrough(object->originPoint(), object->middlePoint(), object->destinationPoint());
}

void ZBVisualSketchAngle::drawInContext(CGContextRef context)
{
    const ZBAngle* object = angle();
    if (!object)
        return;
    const double s = scale();
    const auto dot = [&](CGPoint point, const CFRef<ZBColor*>& colour, double radius) {
        drawNodePoint_strokeColor_fillColor_scale_radius_inContext(point, colour.get(), nullptr, s, radius, context);
    };
    const CFRef<ZBColor*> grey = CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0.5, 0.5, 0.5, 1));
    for (CGPoint point : pointsOfInterest_)
        dot(point, grey, ZBVisualSketchAnglePointOfInterestRadius);
    const bool hasAngle = pointsOfInterest_.size() >= static_cast<std::size_t>(ZBVisualSketchAngleMainPointsMaxCount);
    if (hasAngle)
        strokeSelfWithstrokeObject_inContext(object, context);
    dot(object->originPoint(), CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 1, 0, 1)),
        ZBVisualSketchAngleOriginPointRadius);
    if (hasAngle) {
        dot(object->middlePoint(), CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 1, 0, 1)),
            ZBVisualSketchAngleMiddlePointRadius);
        dot(object->destinationPoint(), CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 1)),
            ZBVisualSketchAngleDestinationPointRadius);
    }
}
