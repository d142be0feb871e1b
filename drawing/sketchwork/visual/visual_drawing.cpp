#include "drawing/sketchwork/visual/visual_drawing.h"

#include "drawing/sketchwork/angle.h"
#include "drawing/sketchwork/ruler.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/spline.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/visual/text_box_visual.h"
#include "drawing/sketchwork/visual/visual_angle.h"
#include "drawing/sketchwork/visual/visual_ruler.h"
#include "drawing/sketchwork/visual/visual_shaped_object.h"
#include "drawing/sketchwork/visual/visual_spline.h"
#include "platform/appkit/views/clip_bounding_box.h"

#include <algorithm>
#include <array>

namespace {

constexpr CFTypeID kVisualDrawingTypeID = 0x5A425644;   // 'ZBVD'

// What a visual follows of its object so that the knobs follow every geometry change.
std::array<CFStringRef, 4> geometryNotifications()
{
    return {ZBFramedObjectPositionDidChangeNotification, ZBFramedObjectBoundsDidChangeNotification,
            ZBFramedObjectBoundsIsChangingNotification, ZBShapeObjectDidChangeNotification};
}

// The objects of a list, in order.
std::vector<ZBQueryableObject*> objectsIn(CFArrayRef list)
{
    std::vector<ZBQueryableObject*> objects;
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
        if (auto* object = dynamic_cast<ZBQueryableObject*>(static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(list, i)))))
            objects.push_back(object);
    return objects;
}

CFArrayRef listedObjects(const NSNotification& notification)
{
    return notification.userInfo() ? static_cast<CFArrayRef>(CFDictionaryGetValue(notification.userInfo(), ZBDrawingObjectsKey))
                                   : nullptr;
}

}  // namespace

ZBVisualDrawing::ZBVisualDrawing()
    : layer_(CFRef<CALayer*>::adopt(CALayer::layer())), knobsLayer_(CFRef<CALayer*>::adopt(CALayer::layer()))
{
    layer_->setAnchorPoint({0, 0});
    knobsLayer_->setAnchorPoint({0, 0});
    knobsLayer_->setDelegate(this);
    knobsLayer_->setZPosition(knobsLayerZPosition);
    layer_->addSublayer(knobsLayer_.get());
    layoutSublayers();
}

ZBVisualDrawing::~ZBVisualDrawing()
{
    stopObservingDrawing();
    for (const CFRef<ZBVisualFramedObject*>& visual : visualObjects_) {
        stopObservingGeometryOf(visual.get());
        visual->setDelegate(nullptr);
    }
    knobsLayer_->setDelegate(nullptr);
}

void ZBVisualDrawing::setBounds(CGRect bounds)
{
    layer_->setBounds(bounds);
    layoutSublayers();
}

void ZBVisualDrawing::layoutSublayers()
{
    const CGRect bounds = layer_->bounds();
    knobsLayer_->setBounds(CGRectMake(0, 0, bounds.size.width, bounds.size.height));
    knobsLayer_->setPosition(bounds.origin);
    knobsLayer_->setNeedsDisplay();
}

void ZBVisualDrawing::setDrawing(ZBDrawing* drawing)
{
    if (drawing == drawing_.get())
        return;
    stopObservingDrawing();
    removeAllVisualObjects();
    drawing_ = CFRef<ZBDrawing*>::retain(drawing);
    if (!drawing)
        return;
    observeDrawing();
    makeAllVisualObjects();
}

void ZBVisualDrawing::observeDrawing()
{
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    drawingObservations_.push_back(centre->addObserver(
        ZBDrawingDidAddDrawingObjectNotification, drawing_.get(), [this](const NSNotification& notification) {
            for (ZBQueryableObject* object : objectsIn(listedObjects(notification)))
                makeAndPlaceVisualObjectFromDrawingObject(object);
        }));
    drawingObservations_.push_back(centre->addObserver(
        ZBDrawingDidRemoveDrawingObjectNotification, drawing_.get(), [this](const NSNotification& notification) {
            for (ZBQueryableObject* object : objectsIn(listedObjects(notification)))
                removeVisualObjectForDrawingObject(object);
        }));
}

void ZBVisualDrawing::stopObservingDrawing()
{
    for (NSNotificationCenter::Token token : drawingObservations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    drawingObservations_.clear();
}

ZBVisualFramedObject* ZBVisualDrawing::newVisualFramedObjectForFramedObject(ZBQueryableObject* object)
{
    if (auto* spline = dynamic_cast<ZBSpline*>(object))
        return new ZBVisualSpline(spline);
    if (auto* shape = dynamic_cast<ZBShapedObject*>(object))
        return new ZBVisualShapedObject(shape);
    if (auto* textBox = dynamic_cast<ZBTextBox*>(object)) {
        auto* visual = new ZBVisualTextBox();
        visual->setDataObject(textBox);
        return visual;
    }
    if (auto* angle = dynamic_cast<ZBAngle*>(object))
        return new ZBVisualAngle(angle);
    if (auto* ruler = dynamic_cast<ZBRuler*>(object))
        return new ZBVisualRuler(ruler);
    if (auto* line = dynamic_cast<ZBStrokedLine*>(object))
        return new ZBVisualStrokedLine(line);
    return nullptr;
}

void ZBVisualDrawing::makeAllVisualObjects()
{
    for (ZBQueryableObject* object : objectsIn(drawing_ ? drawing_->drawingObjects() : nullptr))
        makeAndPlaceVisualObjectFromDrawingObject(object);
}

void ZBVisualDrawing::removeAllVisualObjects()
{
    const std::vector<CFRef<ZBVisualFramedObject*>> visuals = visualObjects_;
    for (const CFRef<ZBVisualFramedObject*>& visual : visuals)
        removeVisualObject(visual.get());
}

void ZBVisualDrawing::makeAndPlaceVisualObjectFromDrawingObject(ZBQueryableObject* object)
{
    CFRef<ZBVisualFramedObject*> visual = CFRef<ZBVisualFramedObject*>::adopt(newVisualFramedObjectForFramedObject(object));
    if (!visual)
        return;
    observeGeometryOf(visual.get());
    placeVisualObject(visual.get());
    if (delegate_)
        delegate_->visualDrawing_didAddVisualObject(this, visual.get());
}

void ZBVisualDrawing::observeGeometryOf(ZBVisualFramedObject* visual)
{
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    std::vector<NSNotificationCenter::Token>& tokens = geometryObservations_[visual];
    for (CFStringRef name : geometryNotifications())
        tokens.push_back(centre->addObserver(name, visual->dataObject(), [this](const NSNotification&) { updateKnobs(); }));
}

void ZBVisualDrawing::stopObservingGeometryOf(ZBVisualFramedObject* visual)
{
    const auto found = geometryObservations_.find(visual);
    if (found == geometryObservations_.end())
        return;
    for (NSNotificationCenter::Token token : found->second)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    geometryObservations_.erase(found);
}

void ZBVisualDrawing::placeVisualObject(ZBVisualFramedObject* visual)
{
    visual->setDelegate(this);
    visualObjects_.push_back(CFRef<ZBVisualFramedObject*>::retain(visual));
    layer_->addSublayer(visual->layer());
    visual->update();
}

ZBVisualFramedObject* ZBVisualDrawing::visualObjectForDrawingObject(const ZBQueryableObject* object) const
{
    const auto found = std::find_if(visualObjects_.begin(), visualObjects_.end(),
                                    [object](const CFRef<ZBVisualFramedObject*>& visual) { return visual->dataObject() == object; });
    return found == visualObjects_.end() ? nullptr : found->get();
}

void ZBVisualDrawing::removeVisualObjectForDrawingObject(const ZBQueryableObject* object)
{
    if (ZBVisualFramedObject* visual = visualObjectForDrawingObject(object))
        removeVisualObject(visual);
}

void ZBVisualDrawing::removeVisualObject_isSketchObject(ZBVisualFramedObject* visual, bool sketch)
{
    if (delegate_)
        delegate_->visualDrawing_willRemoveVisualObject(this, visual);
    if (!sketch)
        stopObservingGeometryOf(visual);
    visual->setDelegate(nullptr);
    visual->layer()->removeFromSuperlayer();
    // Whoever is handling the current event may still use the visual.
    CFAutorelease(CFRetain(visual));
    const auto found = std::find_if(visualObjects_.begin(), visualObjects_.end(),
                                    [visual](const CFRef<ZBVisualFramedObject*>& listed) { return listed.get() == visual; });
    if (found != visualObjects_.end())
        visualObjects_.erase(found);
}

void ZBVisualDrawing::setScale(double scale)
{
    scale_ = scale;
    for (const CFRef<ZBVisualFramedObject*>& visual : visualObjects_)
        visual->update();
}

void ZBVisualDrawing::drawLayer_inContext(CALayer* layer, CGContextRef context)
{
    if (layer != knobsLayer_.get())
        return;
    const CGRect clip = CGContextGetClipBoundingBox(context);
    for (const CFRef<ZBVisualFramedObject*>& visual : visualObjects_)
        if (visual->isSelected() && CGRectIntersectsRect(visual->layer()->frame(), clip))
            drawKnobsForVisualObject_inContext(visual.get(), context);
}

void ZBVisualDrawing::drawKnobsForVisualObject_inContext(ZBVisualFramedObject* visual, CGContextRef context)
{
    const ZBFramedObjectInterface* object = visual->framedObject();
    const bool locked = object && object->isLocked();
    const std::vector<CFRef<ZBKnob*>>& knobs = visual->knobs();
    for (auto knob = knobs.rbegin(); knob != knobs.rend(); ++knob)
        (*knob)->drawInRect_locked_inContext(visual->rectForKnob(knob->get()), locked, context);
}

void ZBVisualDrawing::displayKnobs()
{
    knobsLayer_->setNeedsDisplay();
    knobsLayer_->setHidden(false);
}

CFTypeID ZBVisualDrawing::typeID() const { return kVisualDrawingTypeID; }
