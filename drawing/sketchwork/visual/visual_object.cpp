#include "drawing/sketchwork/visual/visual_object.h"

#include "drawing/sketchwork/cursor_controller.h"
#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/quartz_utilities.h"
#include "platform/toolbox/events.h"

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
    layer()->setCachesContent(true);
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

bool ZBVisualFramedObject::isPointHitObject(CGPoint point) const { return sketchwork::rectContainsPoint(effectiveRect_, point); }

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

void ZBVisualFramedObject::recordTrackingStart(CGPoint point)
{
    startTrackingHitPoint_ = point;
    startTrackingEffectiveRect_ = effectiveRect_;
    startTrackingDataObjectFrame_ = framedObject()->frame();
}

void ZBVisualFramedObject::startMovingAtPoint(CGPoint point)
{
    trackingMovement_ = startTrackingAtPoint(point);
    if (trackingMovement_ || isLocked())
        return;
    recordTrackingStart(point);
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

const std::vector<CFRef<ZBKnob*>>& ZBVisualFramedObject::classKnobs()
{
    static const std::vector<CFRef<ZBKnob*>> knobs = [] {
        std::vector<CFRef<ZBKnob*>> made;
        for (int type : {ZBKnobShapeLeftTop, ZBKnobShapeLeftMiddle, ZBKnobShapeLeftBottom, ZBKnobShapeMiddleBottom,
                         ZBKnobShapeRightBottom, ZBKnobShapeRightMiddle, ZBKnobShapeRightTop, ZBKnobShapeMiddleTop})
            made.push_back(CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(type)));
        return made;
    }();
    return knobs;
}

CGRect ZBVisualFramedObject::rectForKnobType(int type) const
{
    const CGFloat x = effectiveRect_.origin.x;
    const CGFloat y = effectiveRect_.origin.y;
    const CGFloat w = effectiveRect_.size.width;
    const CGFloat h = effectiveRect_.size.height;
    CGPoint centre;
    switch (type) {
    case ZBKnobShapeLeftTop: centre = {x, y}; break;
    case ZBKnobShapeLeftMiddle: centre = {x, y + std::round(h / 2)}; break;
    case ZBKnobShapeLeftBottom: centre = {x, y + h}; break;
    case ZBKnobShapeMiddleBottom: centre = {x + std::round(w / 2), y + h}; break;
    case ZBKnobShapeRightBottom: centre = {x + w, y + h}; break;
    case ZBKnobShapeRightMiddle: centre = {x + w, y + std::round(h / 2)}; break;
    case ZBKnobShapeRightTop: centre = {x + w, y}; break;
    case ZBKnobShapeMiddleTop: centre = {x + std::round(w / 2), y}; break;
    default: return CGRectZero;
    }
    return CGRectMake(std::round(centre.x - ZBKnobDefaultHalfWidth), std::round(centre.y - ZBKnobDefaultHalfHeight),
                      ZBKnobDefaultWidth, ZBKnobDefaultHeight);
}

bool ZBVisualFramedObject::startTrackingAtPoint_modifierFlags(CGPoint point, UInt64 flags)
{
    if (isLocked() || !isSelected())
        return false;
    for (const CFRef<ZBKnob*>& knob : knobs()) {
        if (knob->isTrackableInHostObject() && sketchwork::rectContainsPoint(rectForKnob(knob.get()), point)) {
            startMovingKnob_atPoint_modifierFlags(knob.get(), point, flags);
            movingKnob_ = knob.get();
            return true;
        }
    }
    return false;
}

void ZBVisualFramedObject::continueTrackingAtPoint_modifierFlags(CGPoint point, UInt64 flags)
{
    if (movingKnob_)
        movingKnob_atPoint_modifierFlags(movingKnob_, point, flags);
}

void ZBVisualFramedObject::endTrackingAtPoint_modifierFlags(CGPoint point, UInt64 flags)
{
    if (!movingKnob_)
        return;
    endMovingKnob_atPoint_modifierFlags(movingKnob_, point, flags);
    movingKnob_ = nullptr;
}

NSCursor* ZBVisualFramedObject::cursorForKnobType(int type) const
{
    const ZBCursorController* cursors = ZBCursorController::sharedController();
    switch (type) {
    case ZBKnobLineHead:
    case ZBKnobLineTail:
    case ZBKnobAnglePoint: return cursors->allDirectionsResizeCursor();
    case ZBKnobShapeLeftTop:
    case ZBKnobShapeRightBottom: return cursors->leftDiagonalResizeCursor();
    case ZBKnobShapeLeftBottom:
    case ZBKnobShapeRightTop: return cursors->rightDiagonalResizeCursor();
    case ZBKnobShapeLeftMiddle:
    case ZBKnobShapeRightMiddle: return cursors->horizontalResizeCursor();
    case ZBKnobShapeMiddleBottom:
    case ZBKnobShapeMiddleTop: return cursors->verticalResizeCursor();
    default: return nullptr;
    }
}

NSCursor* ZBVisualFramedObject::cursorForPoint(CGPoint point) const
{
    if (!isSelected() || isLocked())
        return nullptr;
    for (const CFRef<ZBKnob*>& knob : knobs())
        if (sketchwork::rectContainsPoint(rectForKnob(knob.get()), point))
            return cursorForKnobType(knob->type());
    return nullptr;
}

void ZBVisualFramedObject::startMovingKnob_atPoint_modifierFlags(ZBKnob*, CGPoint point, UInt64)
{
    recordTrackingStart(point);
}

CGRect ZBVisualFramedObject::validatedFrameKnob_atPoint_modifierFlags(const ZBKnob* knob, CGPoint point, UInt64 flags) const
{
    const CGFloat dx = point.x - startTrackingHitPoint_.x;
    const CGFloat dy = point.y - startTrackingHitPoint_.y;
    const CGRect start = startTrackingEffectiveRect_;
    const int type = knob->type();
    struct Change {
        CGFloat x, y, width, height;
    };
    Change change{0, 0, 0, 0};
    switch (type) {
    case ZBKnobShapeLeftTop: change = {dx, dy, -dx, -dy}; break;
    case ZBKnobShapeLeftMiddle: change = {dx, 0, -dx, 0}; break;
    case ZBKnobShapeLeftBottom: change = {dx, 0, -dx, dy}; break;
    case ZBKnobShapeMiddleBottom: change = {0, 0, 0, dy}; break;
    case ZBKnobShapeRightBottom: change = {0, 0, dx, dy}; break;
    case ZBKnobShapeRightMiddle: change = {0, 0, dx, 0}; break;
    case ZBKnobShapeRightTop: change = {0, dy, dx, -dy}; break;
    case ZBKnobShapeMiddleTop: change = {0, dy, 0, -dy}; break;
    default: break;
    }
    CGRect frame = CGRectMake(start.origin.x + change.x, start.origin.y + change.y, start.size.width + change.width,
                              start.size.height + change.height);
    const bool corner = type == ZBKnobShapeLeftTop || type == ZBKnobShapeLeftBottom || type == ZBKnobShapeRightBottom ||
                        type == ZBKnobShapeRightTop;
    // A frame without width or height has no proportions to keep.
    if ((flags & NSEventModifierFlagShift) && corner && start.size.width != 0 && start.size.height != 0) {
        const float factor = (static_cast<float>(frame.size.width / start.size.width) +
                              static_cast<float>(frame.size.height / start.size.height)) /
                             2.0f;
        frame.size = CGSizeMake(factor * start.size.width, factor * start.size.height);
        if (type == ZBKnobShapeLeftTop || type == ZBKnobShapeLeftBottom)
            frame.origin.x = start.origin.x + start.size.width - frame.size.width;
        if (type == ZBKnobShapeLeftTop || type == ZBKnobShapeRightTop)
            frame.origin.y = start.origin.y + start.size.height - frame.size.height;
    }
    const double s = scale();
    frame = CGRectMake(std::round(frame.origin.x / s), std::round(frame.origin.y / s), std::round(frame.size.width / s),
                       std::round(frame.size.height / s));
    auto* object = dynamic_cast<ZBFramedObject*>(const_cast<ZBVisualFramedObject*>(this)->dataObject());
    // A free object (a tool's sketch) keeps the frame as dragged rather than collapsing to zero.
    return object && object->container() ? object->container()->validateFrame_forObject(frame, object) : frame;
}

void ZBVisualFramedObject::movingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    framedObject()->setFrameResizing(validatedFrameKnob_atPoint_modifierFlags(knob, point, flags));
}

void ZBVisualFramedObject::endMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags)
{
    framedObject()->setUserFrame_previousFrame(validatedFrameKnob_atPoint_modifierFlags(knob, point, flags),
                                              startTrackingDataObjectFrame_);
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
    static const std::array<ZBInterfaceRef, 3> declared{ZBMovableObjectInterfaceRef(), ZBHighlightableObjectInterfaceRef(),
                                                        &sketchwork::kZBCursorHandlerInterface};
    return sketchwork::declares(declared, interface) || ZBVisualProtoObject::conformsToInterface(interface);
}

CFTypeID ZBVisualFramedObject::typeID() const { return kVisualFramedObjectTypeID; }
