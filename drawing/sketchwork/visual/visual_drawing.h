// The layer that shows a whole drawing: one visual per drawing object, chosen by the object's kind
// and kept in step with the drawing's add and remove notifications, the scale at which all of
// them are shown, the sketch visuals of a tool while it drags, and one knobs layer above every
// object where the knobs of the selected visuals are drawn. Main thread only.
#pragma once

#include "drawing/sketchwork/drawing.h"
#include "drawing/sketchwork/visual/visual_object.h"

#include <unordered_map>

class ZBVisualDrawing;

// The drawing view's side: told of each visual placed for a drawing object, and of each visual
// (sketches included) before it is taken out.
class SKETCHWORK_EXPORT ZBVisualDrawingDelegate {
public:
    virtual ~ZBVisualDrawingDelegate() = default;
    virtual void visualDrawing_didAddVisualObject(ZBVisualDrawing* visualDrawing, ZBVisualFramedObject* visual) = 0;
    virtual void visualDrawing_willRemoveVisualObject(ZBVisualDrawing* visualDrawing, ZBVisualFramedObject* visual) = 0;
};

class SKETCHWORK_EXPORT ZBVisualDrawing : public NSObject, public ZBVisualFramedObjectDelegate, public CALayerDelegate {
public:
    // z position of the knobs layer, above every drawing object.
    static constexpr CGFloat knobsLayerZPosition = 10000;

    // Empty, scale 1, with its knobs layer.
    ZBVisualDrawing();
    ~ZBVisualDrawing() override;

    CALayer* layer() const { return layer_.get(); }
    CALayer* knobsLayer() const { return knobsLayer_.get(); }
    // Sets the bounds and lays the knobs layer over them.
    void setBounds(CGRect bounds);
    void layoutSublayers();

    ZBVisualDrawingDelegate* delegate() const { return delegate_; }
    void setDelegate(ZBVisualDrawingDelegate* delegate) { delegate_ = delegate; }

    // Retained. Setting another drawing takes out every visual and makes one for each object of
    // the new drawing, which is then followed; setting the same one changes nothing.
    ZBDrawing* drawing() const { return drawing_.get(); }
    void setDrawing(ZBDrawing* drawing);

    // The visuals in the order placed, sketches included; the list itself.
    const std::vector<CFRef<ZBVisualFramedObject*>>& visualDrawingObjects() const { return visualObjects_; }
    const std::vector<CFRef<ZBVisualFramedObject*>>& visualObjects() const { return visualObjects_; }
    // The first visual showing the object; null when none.
    ZBVisualFramedObject* visualObjectForDrawingObject(const ZBQueryableObject* object) const;

    // A new visual of the class that suits the object (the caller releases it); null for a kind
    // without visual. Splines, shapes, text boxes, angles and rulers are tested before the plain
    // stroked line that most of them derive from.
    static ZBVisualFramedObject* newVisualFramedObjectForFramedObject(ZBQueryableObject* object);

    void makeAllVisualObjects();
    void removeAllVisualObjects();
    void makeAndPlaceVisualObjectFromDrawingObject(ZBQueryableObject* object);
    void placeVisualObject(ZBVisualFramedObject* visual);
    void removeVisualObjectForDrawingObject(const ZBQueryableObject* object);
    void removeVisualObject(ZBVisualFramedObject* visual) { removeVisualObject_isSketchObject(visual, false); }
    void removeVisualObject_isSketchObject(ZBVisualFramedObject* visual, bool sketch);
    // A tool's sketch: placed without observation and without telling the delegate.
    void addSketchVisualObject(ZBVisualFramedObject* visual) { placeVisualObject(visual); }
    void removeSketchVisualObject(ZBVisualFramedObject* visual) { removeVisualObject_isSketchObject(visual, true); }

    // Drawing units to layer points; every visual is brought up to date on a change.
    double scale() const override { return scale_; }
    void setScale(double scale);
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double contentsScale) { contentsScale_ = contentsScale; }

    // The knobs of every selected visual whose layer meets the context's clip, in list order.
    void drawLayer_inContext(CALayer* layer, CGContextRef context) override;
    // The visual's knobs from the last to the first, locked when its object is.
    void drawKnobsForVisualObject_inContext(ZBVisualFramedObject* visual, CGContextRef context);
    void updateKnobs() { knobsLayer_->setNeedsDisplay(); }
    void displayKnobs();
    void hideKnobs() { knobsLayer_->setHidden(true); }
    // The whole tree, objects and knobs, into the context (y up, one point per layer unit).
    void renderInContext(CGContextRef context) { layer_->renderInContext(context); }

    CFTypeID typeID() const override;

private:
    void observeDrawing();
    void stopObservingDrawing();
    void observeGeometryOf(ZBVisualFramedObject* visual);
    void stopObservingGeometryOf(ZBVisualFramedObject* visual);

    CFRef<CALayer*> layer_;
    CFRef<CALayer*> knobsLayer_;
    CFRef<ZBDrawing*> drawing_;
    std::vector<CFRef<ZBVisualFramedObject*>> visualObjects_;
    double scale_ = 1.0;
    double contentsScale_ = 1.0;
    ZBVisualDrawingDelegate* delegate_ = nullptr;
    std::vector<NSNotificationCenter::Token> drawingObservations_;
    std::unordered_map<const ZBVisualFramedObject*, std::vector<NSNotificationCenter::Token>> geometryObservations_;
};
