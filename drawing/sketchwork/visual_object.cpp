#include "drawing/sketchwork/visual_object.h"

#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/quartz_utilities.h"

#include <cmath>

const CGFloat ZBSelectionHighlightRadius = 10;
const CGFloat ZBSelectionHighlightStrokeWidth = 4;

namespace {

constexpr CFTypeID kVisualProtoObjectTypeID = 0x5A425650;    // 'ZBVP'
constexpr CFTypeID kVisualFramedObjectTypeID = 0x5A425646;   // 'ZBVF'
constexpr int kDuplicationHighlight = 2;
constexpr CGFloat kShadowBlur = 10;

ZBShadow* newGlowShadow(CGFloat red, CGFloat green, CGFloat blue)
{
    ZBShadow* shadow = ZBShadow::shadow();
    shadow->setShadowBlurRadius(kShadowBlur);
    shadow->setShadowColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(red, green, blue, 1)).get());
    return shadow;
}

// Whether the point lies in the rectangle, its lower edges included and upper ones not.
bool rectContainsPoint(CGRect rect, CGPoint point)
{
    return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y < rect.origin.y + rect.size.height;
}

}  // namespace

ZBShadow* ZBSelectionShadow(void)
{
    static ZBShadow* const shadow = newGlowShadow(0, 0, 1);
    return shadow;
}

ZBShadow* ZBHighlightShadow(int highlightType)
{
    static ZBShadow* const shadow = newGlowShadow(1, 0, 0.2);
    const bool duplication = highlightType == kDuplicationHighlight;
    shadow->setShadowColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, duplication ? 0.5 : 0,
                                                                                         duplication ? 0 : 0.2, 1))
                               .get());
    return shadow;
}

// ZBVisualProtoObject

ZBVisualProtoObject::ZBVisualProtoObject(ZBQueryableObject* dataObject) : layer_(CFRef<CALayer*>::adopt(CALayer::layer()))
{
    layer_->setDelegate(this);
    ZBVisualProtoObject::setDataObject(dataObject);
}

ZBVisualProtoObject::~ZBVisualProtoObject()
{
    ZBVisualProtoObject::setDataObject(nullptr);
    layer_->setDelegate(nullptr);
}

void ZBVisualProtoObject::setDataObject(ZBQueryableObject* dataObject)
{
    if (dataObject == dataObject_.get())
        return;
    if (auto* old = dynamic_cast<ZBProtoObjectInterface*>(dataObject_.get()); old && old->visualObject() == this)
        old->setVisualObject(nullptr);
    dataObject_ = CFRef<ZBQueryableObject*>::retain(dataObject);
    if (auto* linked = dynamic_cast<ZBProtoObjectInterface*>(dataObject))
        linked->setVisualObject(this);
}

ZBQueryableObject* ZBVisualProtoObject::queryInterface(ZBInterfaceRef interface)
{
    if (ZBQueryableObject* self = ZBQueryableObject::queryInterface(interface))
        return self;
    return dataObject_ ? dataObject_->queryInterface(interface) : nullptr;
}

bool ZBVisualProtoObject::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 3> declared{&sketchwork::kZBLayerObject, ZBDataContainerRef(),
                                                        ZBSelectableObjectInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBQueryableObject::conformsToInterface(interface);
}

void ZBVisualProtoObject::drawInContext(CGContextRef) {}

void ZBVisualProtoObject::drawLayer_inContext(CALayer*, CGContextRef context) { drawInContext(context); }

void ZBVisualProtoObject::renderObjectTreeInContext(CGContextRef context)
{
    drawInContext(context);
    for (const CFRef<CALayer*>& sublayer : layer_->sublayers())
        drawSublayer_inContext(sublayer.get(), context);
}

void ZBVisualProtoObject::drawSublayer_inContext(CALayer* layer, CGContextRef context)
{
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBQuartzUtilities::newCGImageWithSize(
        layer->bounds().size, [layer](CGContextRef own) { layer->renderInContext(own); }));
    if (image)
        CGContextDrawImage(context, layer->frame(), image.get());
}

CFTypeID ZBVisualProtoObject::typeID() const { return kVisualProtoObjectTypeID; }

// ZBVisualFramedObject

ZBVisualFramedObject::ZBVisualFramedObject(ZBQueryableObject* dataObject) : ZBVisualProtoObject(nullptr)
{
    layer()->setAnchorPoint(CGPointMake(0, 0));
    ZBVisualFramedObject::setDataObject(dataObject);
}

ZBVisualFramedObject::~ZBVisualFramedObject()
{
    stopObserving();
    ZBVisualProtoObject::setDataObject(nullptr);
}

CGImageRef ZBVisualFramedObject::newCGImageWithVisualFramedObject(ZBVisualFramedObject* visual)
{
    return ZBQuartzUtilities::newCGImageWithSize(
        visual->layer()->frame().size, [visual](CGContextRef context) { visual->renderObjectTreeInContext(context); });
}

void ZBVisualFramedObject::setDataObject(ZBQueryableObject* dataObject)
{
    if (dataObject == ZBVisualProtoObject::dataObject())
        return;
    stopObserving();
    ZBVisualProtoObject::setDataObject(dataObject);
    if (!dataObject)
        return;
    const std::pair<CFStringRef, void (ZBVisualFramedObject::*)()> handlers[] = {
        {ZBFramedObjectPositionDidChangeNotification, &ZBVisualFramedObject::positionDidChange},
        {ZBFramedObjectPositionIsChangingNotification, &ZBVisualFramedObject::positionIsChanging},
        {ZBFramedObjectBoundsDidChangeNotification, &ZBVisualFramedObject::boundsDidChange},
        {ZBFramedObjectBoundsIsChangingNotification, &ZBVisualFramedObject::boundsIsChanging},
        {ZBFramedObjectZPositionDidChangeNotification, &ZBVisualFramedObject::updateZPosition},
        {ZBAnimatedVisibleDidChangeNotification, &ZBVisualFramedObject::updateAnimatedVisible},
    };
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    for (const auto& [name, handler] : handlers)
        observations_.push_back(centre->addObserver(name, dataObject, [this, handler](const NSNotification&) { (this->*handler)(); }));
}

void ZBVisualFramedObject::stopObserving()
{
    for (NSNotificationCenter::Token token : observations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    observations_.clear();
}

ZBFramedObjectInterface* ZBVisualFramedObject::framedObject() const
{
    return dynamic_cast<ZBFramedObjectInterface*>(const_cast<ZBVisualFramedObject*>(this)->dataObject());
}

double ZBVisualFramedObject::scale() const { return delegate_ ? delegate_->scale() : 1.0; }

CGRect ZBVisualFramedObject::effectiveBounds() const
{
    return {{effectiveRectHorizontalMargin(), effectiveRectVerticalMargin()}, effectiveRect_.size};
}

void ZBVisualFramedObject::update()
{
    updateEffectiveRect();
    updatePosition();
    updateBounds();
    updateZPosition();
    updateAnimatedVisible();
    layer()->setNeedsDisplay();
}

void ZBVisualFramedObject::updateEffectiveRect()
{
    const ZBFramedObjectInterface* object = framedObject();
    if (!object) {
        effectiveRect_ = CGRectZero;
        return;
    }
    const CGRect frame = object->frame();
    const double s = scale();
    effectiveRect_ = CGRectMake(std::round(frame.origin.x * s), std::round(frame.origin.y * s), std::round(frame.size.width * s),
                                std::round(frame.size.height * s));
}

void ZBVisualFramedObject::updatePosition()
{
    layer()->setPosition(
        CGPointMake(effectiveRect_.origin.x - effectiveRectHorizontalMargin(), effectiveRect_.origin.y - effectiveRectVerticalMargin()));
}

void ZBVisualFramedObject::updateBounds()
{
    layer()->setBounds(CGRectMake(0, 0, effectiveRect_.size.width + 2 * effectiveRectHorizontalMargin(),
                                  effectiveRect_.size.height + 2 * effectiveRectVerticalMargin()));
}

void ZBVisualFramedObject::updateZPosition()
{
    if (const ZBFramedObjectInterface* object = framedObject())
        layer()->setZPosition(object->zetOrder());
}

void ZBVisualFramedObject::updateAnimatedVisible()
{
    if (auto* animated = dynamic_cast<ZBAnimatedVisibleInterface*>(dataObject()))
        layer()->setHidden(!animated->isAnimatedVisible());
}

void ZBVisualFramedObject::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    ZBVisualProtoObject::setSelected(selected);
    layer()->setNeedsDisplay();
}

void ZBVisualFramedObject::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_ && highlightType_ == 0)
        return;
    highlighted_ = highlighted;
    highlightType_ = 0;
    layer()->setNeedsDisplay();
}

void ZBVisualFramedObject::setDuplicationHightlight(bool highlighted)
{
    if (highlighted == highlighted_ && highlightType_ == kDuplicationHighlight)
        return;
    highlighted_ = highlighted;
    highlightType_ = kDuplicationHighlight;
    layer()->setNeedsDisplay();
}

ZBVisualFramedObject* ZBVisualFramedObject::selectableObjectAtPoint(CGPoint point)
{
    return isPointHitObject(point) ? this : nullptr;
}

bool ZBVisualFramedObject::isPointHitObject(CGPoint point) const { return rectContainsPoint(effectiveRect_, point); }

bool ZBVisualFramedObject::isRectIntersectsObject(CGRect rect) const { return CGRectIntersectsRect(effectiveRect_, rect); }

CGRect ZBVisualFramedObject::rectEffectiveRectIntersection(CGRect rect) const
{
    return CGRectOffset(CGRectIntersection(rect, effectiveRect_), -effectiveRect_.origin.x, -effectiveRect_.origin.y);
}

CGPoint ZBVisualFramedObject::pointInEffectiveRectFromPoint(CGPoint point) const
{
    return CGPointMake(point.x - effectiveRect_.origin.x, point.y - effectiveRect_.origin.y);
}

CGPoint ZBVisualFramedObject::pointInLocalCoordinatesFromPoint(CGPoint point) const
{
    const CGPoint position = layer()->position();
    return CGPointMake(point.x - position.x, point.y - position.y);
}

bool ZBVisualFramedObject::isLocked() const
{
    const ZBFramedObjectInterface* object = framedObject();
    return !object || object->isLocked();
}

CGPoint ZBVisualFramedObject::movedOrigin(CGPoint point) const
{
    const double s = scale();
    return CGPointMake(std::round((point.x + startTrackingEffectiveRect_.origin.x - startTrackingHitPoint_.x) / s),
                       std::round((point.y + startTrackingEffectiveRect_.origin.y - startTrackingHitPoint_.y) / s));
}

void ZBVisualFramedObject::startMovingAtPoint(CGPoint point)
{
    trackingMovement_ = startTrackingAtPoint(point);
    if (trackingMovement_ || isLocked())
        return;
    startTrackingHitPoint_ = point;
    startTrackingEffectiveRect_ = effectiveRect_;
    startTrackingDataObjectFrame_ = framedObject()->frame();
}

void ZBVisualFramedObject::movingAtPoint(CGPoint point)
{
    if (trackingMovement_) {
        continueTrackingAtPoint(point);
        return;
    }
    if (isLocked())
        return;
    beingMoved_ = true;
    framedObject()->setPositionChanging(movedOrigin(point));
}

void ZBVisualFramedObject::endMovingAtPoint(CGPoint point)
{
    if (trackingMovement_) {
        endTrackingAtPoint(point);
        trackingMovement_ = false;
        return;
    }
    if (isLocked())
        return;
    beingMoved_ = false;
    framedObject()->setUserPosition_previousPosition(movedOrigin(point), startTrackingDataObjectFrame_.origin);
}

void ZBVisualFramedObject::endUserMovingAtPoint(CGPoint point)
{
    if (!isLocked())
        endMovingAtPoint(point);
}

void ZBVisualFramedObject::startResizingAtPoint1_point2(CGPoint point1, CGPoint point2)
{
    if (isLocked())
        return;
    startResizingEffectiveRect_ = effectiveRect_;
    startResizingHorizontalDistance_ = std::fabs(point2.x - point1.x);
    startResizingVerticalDistance_ = std::fabs(point2.y - point1.y);
}

CGRect ZBVisualFramedObject::resizedRectWithPoint1_point2(CGPoint point1, CGPoint point2) const
{
    const double s = scale();
    const double dx = std::fabs(point2.x - point1.x) - startResizingHorizontalDistance_;
    const double dy = std::fabs(point2.y - point1.y) - startResizingVerticalDistance_;
    const CGRect start = startResizingEffectiveRect_;
    return CGRectMake((start.origin.x - dx / 2) / s, (start.origin.y - dy / 2) / s, (start.size.width + dx) / s,
                      (start.size.height + dy) / s);
}

void ZBVisualFramedObject::resizingAtPoint1_point2(CGPoint point1, CGPoint point2)
{
    if (!isLocked())
        framedObject()->setFrameResizing(resizedRectWithPoint1_point2(point1, point2));
}

void ZBVisualFramedObject::endResizingAtPoint1_point2(CGPoint point1, CGPoint point2)
{
    if (isLocked())
        return;
    const CGRect resized = resizedRectWithPoint1_point2(point1, point2);
    const double s = scale();
    const CGRect start = startResizingEffectiveRect_;
    framedObject()->setFrameResizing(
        CGRectMake(start.origin.x / s, start.origin.y / s, start.size.width / s, start.size.height / s));
    framedObject()->setUserFrame(resized);
}

void ZBVisualFramedObject::positionDidChange()
{
    updateEffectiveRect();
    updatePosition();
    notifyDidChangeFrame();
}

void ZBVisualFramedObject::positionIsChanging()
{
    updateEffectiveRect();
    updatePosition();
    notifyIsChangingFrame();
}

void ZBVisualFramedObject::boundsDidChange()
{
    updateEffectiveRect();
    updateBounds();
    notifyDidChangeFrame();
}

void ZBVisualFramedObject::boundsIsChanging()
{
    boundsDidChange();
    notifyIsChangingFrame();
}

void ZBVisualFramedObject::frameIsChanging()
{
    updateEffectiveRect();
    updatePosition();
    updateBounds();
    notifyIsChangingFrame();
}

void ZBVisualFramedObject::notifyDidChangeFrame()
{
    if (delegate_ && delegate_->respondsToVisualObjectDidChangeFrame())
        delegate_->visualObjectDidChangeFrame(this);
}

void ZBVisualFramedObject::notifyIsChangingFrame()
{
    if (delegate_ && delegate_->respondsToVisualObjectIsChangingFrame())
        delegate_->visualObjectIsChangingFrame(this);
}

bool ZBVisualFramedObject::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 2> declared{ZBMovableObjectInterfaceRef(), ZBHighlightableObjectInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBVisualProtoObject::conformsToInterface(interface);
}

CFTypeID ZBVisualFramedObject::typeID() const { return kVisualFramedObjectTypeID; }
