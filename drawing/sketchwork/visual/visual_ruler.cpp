#include "drawing/sketchwork/visual/visual_ruler.h"

#include "drawing/sketchwork/font.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/text_object.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CFTypeID kVisualRulerTypeID = 0x5A425652;   // 'ZBVR'

// A new tick path from (0, h) to (0, −h).
CFRef<ZBBezierPath*> newMarkPath(double halfLength)
{
    CFRef<ZBBezierPath*> path = CFRef<ZBBezierPath*>::adopt(ZBBezierPath::bezierPath());
    path->moveToCGPoint({0, halfLength});
    path->lineToCGPoint({0, -halfLength});
    return path;
}

CGPoint middleOf(CGPoint a, CGPoint b) { return ZBLineMiddlePointBetween2Points(a, b); }

}  // namespace

ZBVisualRuler::ZBVisualRuler(ZBQueryableObject* dataObject)
    : ZBVisualStrokedLine(nullptr), textLayer_(CFRef<CATextLayer*>::adopt(CATextLayer::textLayer()))
{
    CALayer* text = textLayer_->layer();
    text->setAnchorPoint({0.5, 0.5});
    textLayer_->setShadow({0, 1}, 0.5);
    layer()->addSublayer(text);
    const void* outside[] = {text};
    outsideLayers_ = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, outside, 1, &kCFTypeArrayCallBacks));
    ZBVisualRuler::setDataObject(dataObject);
}

ZBVisualRuler::~ZBVisualRuler() { stopObservingText(); }

void ZBVisualRuler::stopObservingText()
{
    if (textObservation_)
        NSNotificationCenter::defaultCenter()->removeObserver(textObservation_);
    textObservation_ = 0;
}

void ZBVisualRuler::setDataObject(ZBQueryableObject* dataObject)
{
    stopObservingText();
    ZBVisualStrokedLine::setDataObject(dataObject);
    if (dataObject)
        textObservation_ = NSNotificationCenter::defaultCenter()->addObserver(
            ZBTextObjectDidChangeNotification, dataObject, [this](const NSNotification&) { updateTextLayer(); });
}

ZBRuler* ZBVisualRuler::ruler() const { return dynamic_cast<ZBRuler*>(line()); }

ZBColor* ZBVisualRuler::defaultForegroundColor()
{
    static ZBColor* const color = ZBColor::colorWithRed_green_blue_alpha(0.1, 0.1, 0.1, 0.9);
    return color;
}

const ZBBezierPath* ZBVisualRuler::edgePointMarkPath()
{
    static const CFRef<ZBBezierPath*> path = newMarkPath(2.5);
    return path.get();
}

const ZBBezierPath* ZBVisualRuler::middlePointMarkPath()
{
    static const CFRef<ZBBezierPath*> path = newMarkPath(2);
    return path.get();
}

const ZBBezierPath* ZBVisualRuler::quarterPointMarkPath()
{
    static const CFRef<ZBBezierPath*> path = newMarkPath(1.5);
    return path.get();
}

const ZBBezierPath* ZBVisualRuler::markMiddlePointPath()
{
    static const CFRef<ZBBezierPath*> path = newMarkPath(1);
    return path.get();
}

void ZBVisualRuler::renderObjectTreeInContext(CGContextRef context) { drawInContext(context); }

void ZBVisualRuler::update()
{
    ZBVisualStrokedLine::update();
    updateTextLayer();
}

void ZBVisualRuler::strokeDidChange()
{
    ZBVisualStrokedLine::strokeDidChange();
    updateTextLayer();
}

void ZBVisualRuler::boundsDidChange()
{
    ZBVisualStrokedLine::boundsDidChange();
    updateTextLayer();
}

void ZBVisualRuler::updateTextLayer()
{
    const ZBRuler* object = ruler();
    if (!object)
        return;
    const double size = object->textFontSize() * scale();
    CFRef<ZBFont*> font = CFRef<ZBFont*>::adopt(ZBFont::fontWithName_size(object->textFontName(), size));
    textLayer_->setFontName(font ? font->fontName() : object->textFontName());
    textLayer_->setFontSize(size);
    if (const ZBColor* colour = object->textColor())
        textLayer_->setForegroundColor(colour->colorObject());
    textLayer_->setString(object->text());
    CALayer* text = textLayer_->layer();
    text->setPosition(lengthTextLayerPosition());
    text->setBounds({{0, 0}, textLayer_->preferredFrameSize()});
}

CGPoint ZBVisualRuler::lengthTextLayerPosition() const
{
    const CGSize text = textLayer_->preferredFrameSize();
    const CGSize visual = layer()->bounds().size;
    const ZBRuler* object = ruler();
    const double a = object ? object->angleRadians() : 0;
    return {std::round(text.width * std::sin(a) + visual.width / 2), std::round(text.height * std::cos(a) + visual.height / 2)};
}

double ZBVisualRuler::effectiveRadius() const
{
    const ZBRuler* object = ruler();
    return ((object ? object->strokeWidth() : 0) + scale()) * 2.5;
}

void ZBVisualRuler::drawPath_withColor_width_scale_translationX_translationY_rotationAlpha_isStroke_inContext(
    const ZBBezierPath* path, const ZBColor* color, double width, double scale, double x, double y, double alpha,
    bool isStroke, CGContextRef context)
{
    const double sx = std::min(width / 2, 1.0) * scale;
    const double sy = width * scale;
    double red = 0, green = 0, blue = 0, opacity = 1;
    if (color)
        color->getRed_green_blue_alpha(&red, &green, &blue, &opacity);
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, x, y);
    CGContextRotateCTM(context, alpha);
    CGContextScaleCTM(context, sx, sy);
    if (isStroke) {
        CGContextSetRGBStrokeColor(context, red, green, blue, opacity);
        path->strokeWithLineWidth_inContext(sx, context);   // one unit across the upright tick
    } else {
        CGContextSetRGBFillColor(context, red, green, blue, opacity);
        path->fillInContext(context);
    }
    CGContextRestoreGState(context);
}

void ZBVisualRuler::drawPath_atPoint_inContext(const ZBBezierPath* path, CGPoint point, CGContextRef context)
{
    const ZBRuler* object = ruler();
    const ZBColor* colour = object->strokeColor();
    double red = 0, green = 0, blue = 0, alpha = 1;
    if (colour)
        colour->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
    CFRef<ZBColor*> inverse = CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1 - red, 1 - green, 1 - blue, alpha));
    const double width = object->strokeWidth();
    const double markWidth = width > 2 ? width / 2 : 1;
    const double angle = object->lineEndingOriginAngle();
    const double across = std::isfinite(angle) ? angle : 0;   // a ruler without length has no direction
    drawPath_withColor_width_scale_translationX_translationY_rotationAlpha_isStroke_inContext(
        path, colour, width, scale(), point.x, point.y, across, true, context);
    drawPath_withColor_width_scale_translationX_translationY_rotationAlpha_isStroke_inContext(
        markMiddlePointPath(), inverse.get(), markWidth, scale(), point.x, point.y, across, true, context);
}

void ZBVisualRuler::drawInContext(CGContextRef context)
{
    const ZBRuler* object = ruler();
    if (!object)
        return;
    const CGPoint p0 = visualPointFromAbsolutePoint(object->originPoint());
    const CGPoint p1 = visualPointFromAbsolutePoint(object->destinationPoint());
    const CGPoint m = middleOf(p0, p1);
    CGContextSaveGState(context);
    setShadowInContext(context);
    strokeSelfWithstrokeObject_inContext(object, context);
    drawPath_atPoint_inContext(edgePointMarkPath(), p0, context);
    drawPath_atPoint_inContext(edgePointMarkPath(), p1, context);
    drawPath_atPoint_inContext(middlePointMarkPath(), m, context);
    drawPath_atPoint_inContext(quarterPointMarkPath(), middleOf(p0, m), context);
    drawPath_atPoint_inContext(quarterPointMarkPath(), middleOf(m, p1), context);
    CGContextRestoreGState(context);
}

void ZBVisualRuler::startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    ZBVisualStrokedLine::startMovingKnob_atPoint_modifierFlags(knob, point, flags);
    if (const ZBRuler* object = ruler()) {
        startTrackingText_ = CFRef<CFStringRef>::retain(object->text());
        startTrackingRatio_ = object->ratio();
    }
}

void ZBVisualRuler::restoreTrackingStart(int knobType)
{
    ZBVisualStrokedLine::restoreTrackingStart(knobType);
    ZBRuler* object = ruler();
    object->textObject()->setText(startTrackingText_.get());
    object->setRatio(startTrackingRatio_);
}

void ZBVisualRuler::startEditing()
{
    textLayer_->layer()->setHidden(true);
    update();
}

void ZBVisualRuler::endEditing()
{
    textLayer_->layer()->setNeedsDisplay();
    textLayer_->layer()->setHidden(false);
    update();
}

CFStringRef ZBVisualRuler::text() const
{
    const ZBRuler* object = ruler();
    return object ? object->text() : nullptr;
}

void ZBVisualRuler::setUserText(CFStringRef text)
{
    if (ZBRuler* object = ruler())
        object->setUserText(text);
}

CFDictionaryRef ZBVisualRuler::textAttributes() const
{
    const ZBRuler* object = ruler();
    if (!object)
        return nullptr;
    CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(object->textAttributes());
    CFMutableDictionaryRef scaled = CFDictionaryCreateMutableCopy(nullptr, 0, attributes.get());
    if (NSFont* font = NSFont::fontWithName_size(object->textFontName(), object->textFontSize() * scale()))
        CFDictionarySetValue(scaled, NSFontAttributeName, font);
    return scaled;
}

CFStringRef ZBVisualRuler::textFontName() const
{
    const ZBRuler* object = ruler();
    return object ? object->textFontName() : nullptr;
}

float ZBVisualRuler::textFontSize() const
{
    const ZBRuler* object = ruler();
    return object ? static_cast<float>(object->textFontSize()) : 0;
}

CGRect ZBVisualRuler::textPrefferedRect() const
{
    const CALayer* text = textLayer_->layer();
    const CGPoint position = text->position();
    const CGPoint anchor = text->anchorPoint();
    const CGSize size = textLayer_->preferredFrameSize();
    return CGRectMake(position.x - size.width * anchor.x, position.y - size.height * (anchor.y + 1), size.width,
                      size.height);
}

CFRef<NSFont*> ZBVisualRuler::genericFont() const
{
    const ZBRuler* object = ruler();
    if (!object)
        return {};
    CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(object->textAttributes());
    return CFRef<NSFont*>::retain(
        const_cast<NSFont*>(static_cast<const NSFont*>(CFDictionaryGetValue(attributes.get(), NSFontAttributeName))));
}

void ZBVisualRuler::setGenericFont(NSFont* font)
{
    if (!font)
        return;
    const void* keys[] = {NSFontNameAttribute};
    const void* values[] = {font};
    CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    setGenericFontAttributes(attributes.get());
}

CFRef<CFDictionaryRef> ZBVisualRuler::genericFontAttributes() const
{
    const ZBRuler* object = ruler();
    return object ? CFRef<CFDictionaryRef>::adopt(object->textAttributes()) : CFRef<CFDictionaryRef>();
}

void ZBVisualRuler::setGenericFontAttributes(CFDictionaryRef attributes)
{
    if (ZBRuler* object = ruler())
        object->setUserTextAttributes(attributes);
}

bool ZBVisualRuler::isPointHitObject(CGPoint point) const
{
    if (sketchwork::rectContainsPoint(textPrefferedRect(), pointInLocalCoordinatesFromPoint(point)))
        return true;
    return ZBVisualStrokedLine::isPointHitObject(point);
}

CFTypeID ZBVisualRuler::typeID() const { return kVisualRulerTypeID; }
