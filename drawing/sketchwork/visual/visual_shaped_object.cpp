#include "drawing/sketchwork/visual/visual_shaped_object.h"

#include "drawing/sketchwork/cursor_controller.h"
#include "drawing/sketchwork/stroke_pattern.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CFTypeID kVisualShapedObjectTypeID = 0x5A425653;   // 'ZBVS'
constexpr CGFloat kZeroStrokeGlowLineWidth = 4;
constexpr CGFloat kHiddenStrokeGlowInsetK = -3;
constexpr double kShapeImageOpaqueAlpha = 0.2;

// The image drawn at (0, 0, size) through the change x' = a·x + tx, y' = −a'·y + ty, clipped to
// the outline.
void drawShapeFillImage(CGContextRef context, const ZBBezierPath* outline, CGImageRef image, CGSize size, CGFloat a,
                        CGFloat aPrime, CGFloat tx, CGFloat ty)
{
    CGContextSaveGState(context);
    if (outline)
        outline->addClipWithContext(context);
    CGContextTranslateCTM(context, tx, ty);
    CGContextScaleCTM(context, a, -aPrime);
    CGContextDrawImage(context, CGRectMake(0, 0, size.width, size.height), image);
    CGContextRestoreGState(context);
}

}  // namespace

ZBVisualShapedObject::ZBVisualShapedObject(ZBShapedObject* dataObject) : ZBVisualFramedObject(nullptr)
{
    ZBVisualShapedObject::setDataObject(dataObject);
}

ZBVisualShapedObject::~ZBVisualShapedObject() { stopObservingShape(); }

ZBShapedObject* ZBVisualShapedObject::shapedObject() const
{
    return dynamic_cast<ZBShapedObject*>(const_cast<ZBVisualShapedObject*>(this)->dataObject());
}

void ZBVisualShapedObject::setDataObject(ZBQueryableObject* dataObject)
{
    if (dataObject == ZBVisualProtoObject::dataObject())
        return;
    stopObservingShape();
    ZBVisualFramedObject::setDataObject(dataObject);
    if (!dataObject)
        return;
    const std::pair<CFStringRef, void (ZBVisualShapedObject::*)()> handlers[] = {
        {ZBFillObjectDidChangeNotification, &ZBVisualShapedObject::fillDidChange},
        {ZBStrokeObjectDidChangeNotification, &ZBVisualShapedObject::strokeDidChange},
        {ZBShapeObjectDidChangeNotification, &ZBVisualShapedObject::update},
    };
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    for (const auto& [name, handler] : handlers)
        shapeObservations_.push_back(
            centre->addObserver(name, dataObject, [this, handler](const NSNotification&) { (this->*handler)(); }));
}

void ZBVisualShapedObject::stopObservingShape()
{
    for (NSNotificationCenter::Token token : shapeObservations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    shapeObservations_.clear();
}

CGFloat ZBVisualShapedObject::effectiveRectHorizontalMargin() const
{
    const ZBShapedObject* object = shapedObject();
    return std::ceil((object ? object->strokeWidth() : 0) / 2 + ZBSelectionHighlightRadius) + 1;
}

CGFloat ZBVisualShapedObject::effectiveRectVerticalMargin() const { return effectiveRectHorizontalMargin(); }

void ZBVisualShapedObject::dropPaths()
{
    shapePath_ = {};
    selectionHighlightPath_ = {};
}

void ZBVisualShapedObject::update()
{
    dropPaths();
    ZBVisualFramedObject::update();
}

void ZBVisualShapedObject::boundsDidChange()
{
    dropPaths();
    ZBVisualFramedObject::boundsDidChange();
    layer()->setNeedsDisplay();
}

void ZBVisualShapedObject::fillDidChange()
{
    gradient_.reset();
    layer()->setNeedsDisplay();
}

void ZBVisualShapedObject::strokeDidChange()
{
    boundsDidChange();
    updatePosition();
    layer()->setNeedsDisplay();
}

void ZBVisualShapedObject::frameIsChanging()
{
    dropPaths();
    ZBVisualFramedObject::frameIsChanging();
    layer()->setNeedsDisplay();
}

ZBBezierPath* ZBVisualShapedObject::newOutlineInRect(CGRect rect) const
{
    switch (shapedObject()->shape()) {
    case ZBShapeRectangle: return ZBBezierPath::bezierPathWithCGRect(rect);
    case ZBShapeRoundedRectangle:
        return ZBBezierPath::bezierPathWithRoundedCGRect_radius(rect, shapedObject()->cornerRadius() * scale());
    case ZBShapeEllipse: return ZBBezierPath::bezierPathWithEllipseInCGRect(rect);
    default: return nullptr;
    }
}

ZBBezierPath* ZBVisualShapedObject::shapePath()
{
    const ZBShapedObject* object = shapedObject();
    if (shapePath_ || !object)
        return shapePath_.get();
    CGRect r = effectiveBounds();
    if (r.size.width < 1 || r.size.height < 1) {
        shapePath_ = CFRef<ZBBezierPath*>::adopt(ZBBezierPath::bezierPathWithCGRect(r));
        return shapePath_.get();
    }
    const double halfWidth = object->strokeWidth() / 2;
    if (!object->isStrokeHidden() && halfWidth != std::trunc(halfWidth))
        r = CGRectInset(r, 0.5, 0.5);
    shapePath_ = CFRef<ZBBezierPath*>::adopt(newOutlineInRect(r));
    return shapePath_.get();
}

ZBBezierPath* ZBVisualShapedObject::selectionHighlightPath()
{
    const ZBShapedObject* object = shapedObject();
    if (selectionHighlightPath_ || !object)
        return selectionHighlightPath_.get();
    const double k = object->isStrokeHidden() ? kHiddenStrokeGlowInsetK : (object->strokeWidth() - 4) / 2 - 1;
    CGRect r = effectiveBounds();
    // An inset that does not fit is skipped on that axis.
    if (r.size.width > -2 * k)
        r = CGRectInset(r, -k, 0);
    if (r.size.height > -2 * k)
        r = CGRectInset(r, 0, -k);
    selectionHighlightPath_ = CFRef<ZBBezierPath*>::adopt(newOutlineInRect(r));
    return selectionHighlightPath_.get();
}

CGGradientRef ZBVisualShapedObject::gradientRef()
{
    const ZBShapedObject* object = shapedObject();
    if (gradient_ || !object)
        return gradient_.get();
    CGFloat components[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const ZBColor* ends[2] = {object->color(), object->gradientEndcolor()};
    for (int i = 0; i < 2; ++i)
        if (ends[i])
            ends[i]->getRed_green_blue_alpha(&components[4 * i], &components[4 * i + 1], &components[4 * i + 2],
                                             &components[4 * i + 3]);
    const CGFloat locations[2] = {0, 1};
    gradient_.reset(CGGradientCreateWithColorComponents(components, locations, 2));
    return gradient_.get();
}

bool ZBVisualShapedObject::filledImageContainsPoint(CGPoint point) const
{
    const ZBShapedObject* object = shapedObject();
    const ZBImage* image = object ? object->fillImage() : nullptr;
    if (!image)
        return true;
    const CGRect frame = object->frame();
    const CGSize size = image->size();
    if (frame.size.width <= 0 || frame.size.height <= 0)
        return false;
    const CGPoint inImage = CGPointMake((point.x - frame.origin.x) * size.width / frame.size.width,
                                        (point.y - frame.origin.y) * size.height / frame.size.height);
    CFRef<ZBColor*> colour = CFRef<ZBColor*>::adopt(image->colorAtPoint(inImage));
    return !colour || colour->alphaComponent() > kShapeImageOpaqueAlpha;
}

bool ZBVisualShapedObject::isPointHitObject(CGPoint point) const
{
    const ZBShapedObject* object = shapedObject();
    if (!isVisible() || !object)
        return false;
    auto* self = const_cast<ZBVisualShapedObject*>(this);
    if (object->shape() == ZBShapeOfImage) {
        // The frame and the image are in drawing units, the point at the drawing's scale.
        const double s = scale();
        const CGPoint unscaled = CGPointMake(point.x / s, point.y / s);
        const CGRect frame = object->frame();
        const bool inFrame = unscaled.x >= frame.origin.x && unscaled.x < frame.origin.x + frame.size.width &&
                             unscaled.y >= frame.origin.y && unscaled.y < frame.origin.y + frame.size.height;
        return inFrame && filledImageContainsPoint(unscaled);
    }
    const ZBBezierPath* outline = self->shapePath();
    if (!outline)
        return false;
    const CGRect e = effectiveRect();
    return outline->containsCGPoint(CGPointMake(point.x - e.origin.x + effectiveRectHorizontalMargin(),
                                                point.y - e.origin.y + effectiveRectVerticalMargin()));
}

void ZBVisualShapedObject::drawInContext(CGContextRef context)
{
    const ZBShapedObject* object = shapedObject();
    if (!object)
        return;
    if (object->shape() == ZBShapeOfImage) {
        if (isHighlighted())
            ZBHighlightShadow(hightlightType())->setInContext(context);
        else if (isSelected())
            ZBSelectionShadow()->setInContext(context);
        drawCustomImageShapeFillingInContext(context);
        return;
    }
    if (isHighlighted() || isSelected()) {
        CGContextSaveGState(context);
        (isHighlighted() ? ZBHighlightShadow(hightlightType()) : ZBSelectionShadow())->setInContext(context);
        strokeSelectionHighlightPathInContext(context);
        CGContextRestoreGState(context);
    }
    switch (object->fillType()) {
    case ZBFillTypeColor: drawPathFillInContext(context); break;
    case ZBFillTypeGradient: drawPathGradientFillInContext(context); break;
    case ZBFillTypeImage: drawFillImageInContext(context); break;
    default: break;
    }
    drawBevelInContext(context);
    if (!object->isStrokeHidden())
        drawPathStrokeInContext(context);
}

void ZBVisualShapedObject::strokeSelectionHighlightPathInContext(CGContextRef context)
{
    const ZBShapedObject* object = shapedObject();
    const double width = object->strokeWidth();
    if (width != 0) {
        if (ZBBezierPath* outline = shapePath()) {
            object->strokeColor()->setStrokeInContext(context);
            outline->strokeWithLineWidth_inContext(width, context);
        }
        return;
    }
    if (ZBBezierPath* outline = selectionHighlightPath()) {
        object->color()->setStrokeInContext(context);
        outline->strokeWithLineWidth_inContext(kZeroStrokeGlowLineWidth, context);
    }
}

void ZBVisualShapedObject::drawPathStrokeInContext(CGContextRef context)
{
    const ZBShapedObject* object = shapedObject();
    ZBBezierPath* outline = shapePath();
    if (!outline)
        return;
    const double width = object->strokeWidth() * scale();
    CGContextSaveGState(context);
    ZBStrokePatternModel::setPatternOfType_width_inContext(object->strokePatternType(), width, context);
    object->strokeColor()->setStrokeInContext(context);
    outline->strokeWithLineWidth_inContext(width, context);
    CGContextRestoreGState(context);
}

void ZBVisualShapedObject::drawPathFillInContext(CGContextRef context)
{
    if (ZBBezierPath* outline = shapePath()) {
        shapedObject()->color()->setFillInContext(context);
        outline->fillInContext(context);
    }
}

void ZBVisualShapedObject::drawPathGradientFillInContext(CGContextRef context)
{
    ZBBezierPath* outline = shapePath();
    CGGradientRef gradient = gradientRef();
    if (!outline || !gradient)
        return;
    const double angle = shapedObject()->gradientAngle();
    const CGRect r = effectiveBounds();
    CGPoint end;
    if (angle == ZBGradientAngleHorizontal)
        end = CGPointMake(r.origin.x + r.size.width, r.origin.y);
    else if (angle == ZBGradientAngleVertical)
        end = CGPointMake(r.origin.x, r.origin.y + r.size.height);
    else
        return;
    CGContextSaveGState(context);
    outline->addClipWithContext(context);
    CGContextDrawLinearGradient(context, gradient, r.origin, end, 0);
    CGContextRestoreGState(context);
}

void ZBVisualShapedObject::drawFillImageInContext(CGContextRef context)
{
    const ZBShapedObject* object = shapedObject();
    const ZBImage* fillImage = object->fillImage();
    CGImageRef image = fillImage ? fillImage->imageObject() : nullptr;
    const CGSize i = fillImage ? fillImage->size() : CGSize{};
    if (!image || !(i.width > 0 && i.height > 0))
        return;
    const ZBBezierPath* outline = shapePath();
    const CGRect b = object->frame();
    const double s = scale();
    const CGSize e = effectiveRect().size;
    const CGFloat hm = effectiveRectHorizontalMargin();
    const CGFloat vm = effectiveRectVerticalMargin();
    const double widthRatio = b.size.width / i.width;
    const double heightRatio = b.size.height / i.height;
    switch (object->imageFillType()) {
    case ZBImageFillTypeOriginal:
        drawShapeFillImage(context, outline, image, i, s, s, hm + (e.width - i.width * s) / 2,
                        vm + i.height * s + (e.height - i.height * s) / 2);
        break;
    case ZBImageFillTypeScaleToFit:
    case ZBImageFillTypeScaleToFill: {
        // Fit takes the width ratio unless it is the larger, fill unless it is the smaller; the image
        // is centred along the axis whose ratio was not taken.
        const bool fit = object->imageFillType() == ZBImageFillTypeScaleToFit;
        const bool byHeight = fit ? widthRatio > heightRatio : widthRatio < heightRatio;
        const double k = s * (byHeight ? heightRatio : widthRatio);
        const CGFloat tx = byHeight ? hm + (e.width - i.width * k) / 2 : hm;
        const CGFloat ty = byHeight ? vm + i.height * k : vm + i.height * k + (e.height - i.height * k) / 2;
        drawShapeFillImage(context, outline, image, i, k, k, tx, ty);
        break;
    }
    case ZBImageFillTypeStretch:
        drawShapeFillImage(context, outline, image, i, e.width / i.width, e.height / i.height, hm, vm + e.height);
        break;
    case ZBImageFillTypeTile: {
        // One fill of copies from the first cell on: the outline keeps them within the object.
        if (b.origin.y + b.size.height > 0) {
            CGContextSaveGState(context);
            if (outline)
                outline->addClipWithContext(context);
            CGContextTranslateCTM(context, hm, vm + i.height * s);
            CGContextScaleCTM(context, s, -s);
            CGContextDrawTiledImage(context, CGRectMake(0, 0, i.width, i.height), image);
            CGContextRestoreGState(context);
        }
        break;
    }
    default: break;
    }
}

void ZBVisualShapedObject::drawCustomImageShapeFillingInContext(CGContextRef context)
{
    const ZBImage* fillImage = shapedObject()->fillImage();
    CGImageRef image = fillImage ? fillImage->imageObject() : nullptr;
    if (!image)
        return;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, 0, effectiveRect().size.height + 2 * effectiveRectVerticalMargin());
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context, effectiveBounds(), image);
    CGContextRestoreGState(context);
}

const std::vector<CFRef<ZBKnob*>>& ZBVisualShapedObject::classKnobs()
{
    static const std::vector<CFRef<ZBKnob*>> knobs = [] {
        std::vector<CFRef<ZBKnob*>> made{CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(ZBKnobShapeCornerRadius))};
        const std::vector<CFRef<ZBKnob*>>& framed = ZBVisualFramedObject::classKnobs();
        made.insert(made.end(), framed.begin(), framed.end());
        return made;
    }();
    return knobs;
}

CGRect ZBVisualShapedObject::rectForKnobType(int type) const
{
    if (type != ZBKnobShapeCornerRadius)
        return ZBVisualFramedObject::rectForKnobType(type);
    const ZBShapedObject* object = shapedObject();
    if (!object || object->shape() != ZBShapeRoundedRectangle)
        return CGRectZero;
    const CGRect e = effectiveRect();
    return CGRectMake(e.origin.x + object->cornerRadius() - ZBKnobDefaultHalfWidth, e.origin.y - ZBKnobDefaultHalfHeight,
                      ZBKnobDefaultWidth, ZBKnobDefaultHeight);
}

NSCursor* ZBVisualShapedObject::cursorForKnobType(int type) const
{
    if (type == ZBKnobShapeCornerRadius)
        return ZBCursorController::sharedController()->horizontalResizeCursor();
    return ZBVisualFramedObject::cursorForKnobType(type);
}

void ZBVisualShapedObject::startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    ZBVisualFramedObject::startMovingKnob_atPoint_modifierFlags(knob, point, flags);
    startTrackingCornerRadius_ = shapedObject()->cornerRadius();
}

double ZBVisualShapedObject::draggedCornerRadius(CGPoint point) const
{
    return startTrackingCornerRadius_ + (point.x - startTrackingHitPoint().x);
}

void ZBVisualShapedObject::movingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    if (knob->type() != ZBKnobShapeCornerRadius) {
        ZBVisualFramedObject::movingKnob_atPoint_modifierFlags(knob, point, flags);
        return;
    }
    shapedObject()->setCornerRadiusChanging(draggedCornerRadius(point));
}

void ZBVisualShapedObject::endMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    if (knob->type() != ZBKnobShapeCornerRadius) {
        ZBVisualFramedObject::endMovingKnob_atPoint_modifierFlags(knob, point, flags);
        return;
    }
    // The drag's live changes are not undone one by one: the radius goes back to where the drag
    // began and the end sets it once, undoably.
    ZBShapedObject* object = shapedObject();
    object->setCornerRadius(startTrackingCornerRadius_);
    object->setUserCornerRadius(draggedCornerRadius(point));
}

CFTypeID ZBVisualShapedObject::typeID() const { return kVisualShapedObjectTypeID; }
