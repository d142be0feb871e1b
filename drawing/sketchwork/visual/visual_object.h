// Visual objects: the layer that shows one model object (its data object) in a drawing, at the
// drawing's scale. ZBVisualProtoObject links layer and data object both ways and renders the layer
// tree into bitmap contexts; ZBVisualFramedObject mirrors a framed object's frame (its effective
// rectangle, in the hosting layer's space: drawing units times the scale, y down, rounded to whole
// pixels), keeps its layer a fixed margin around it, follows the model's notifications, answers
// hit tests and turns drags into moves and two-point resizes of the model that undo in one step.
// A locked data object refuses every move and resize. Layers never animate, so every change shows
// at once. A framed object's layer keeps its drawn content until a change of the object marks it
// for display again, so that moving one object redraws no other. Main thread only.
#pragma once

#include "drawing/sketchwork/interfaces.h"
#include "drawing/sketchwork/knob.h"
#include "drawing/sketchwork/shadow.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/views/layer.h"
#include "platform/appkit/services/notification_center.h"

#include <vector>

SKETCHWORK_EXPORT extern const CGFloat ZBSelectionHighlightRadius;        // 10
SKETCHWORK_EXPORT extern const CGFloat ZBSelectionHighlightStrokeWidth;   // 4

extern "C" {
// The shared blue selection shadow (blur 10, no offset). Not owned by the caller.
SKETCHWORK_EXPORT ZBShadow* ZBSelectionShadow(void);
// The shared highlight shadow, recoloured on each call: orange for type 2 (duplication), else red.
// Not owned by the caller; apply it at once.
SKETCHWORK_EXPORT ZBShadow* ZBHighlightShadow(int highlightType);
}

class ZBVisualFramedObject;
class NSEvent;
class NSView;

// A view whose visual objects lie in another space than the view's own converts its points into
// that space; every other view hands them on unchanged.
class SKETCHWORK_EXPORT ZBVisualContainerSpaceView {
public:
    virtual ~ZBVisualContainerSpaceView() = default;
    virtual CGPoint pointInVisualContainerSpaceFromPointInViewSpace(CGPoint point) const = 0;
};

namespace sketchwork {
// Whether the point lies in the rectangle, its lower edges included and upper ones not.
inline bool rectContainsPoint(CGRect rect, CGPoint point)
{
    return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y < rect.origin.y + rect.size.height;
}
// Whether the rectangles overlap; one without width or height still meets what it crosses.
inline bool rectsOverlap(CGRect a, CGRect b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}
}  // namespace sketchwork

class SKETCHWORK_EXPORT ZBHighlightableObjectInterface {
public:
    virtual ~ZBHighlightableObjectInterface() = default;
    virtual bool isHighlighted() const = 0;
    virtual void setHighlighted(bool highlighted) = 0;
};

class SKETCHWORK_EXPORT ZBMovableObjectInterface {
public:
    virtual ~ZBMovableObjectInterface() = default;
    virtual void startMovingAtPoint(CGPoint point) = 0;
    virtual void movingAtPoint(CGPoint point) = 0;
    virtual void endUserMovingAtPoint(CGPoint point) = 0;
    virtual bool isBeingMoved() const = 0;
    virtual void setIsBeingMoved(bool moved) = 0;
};

// The owner of framed visuals: the scale, and the optional frame callbacks.
class SKETCHWORK_EXPORT ZBVisualFramedObjectDelegate {
public:
    virtual ~ZBVisualFramedObjectDelegate() = default;
    virtual double scale() const = 0;
    virtual bool respondsToVisualObjectDidChangeFrame() const { return false; }
    virtual bool respondsToVisualObjectIsChangingFrame() const { return false; }
    virtual void visualObjectDidChangeFrame(ZBVisualFramedObject*) {}
    virtual void visualObjectIsChangingFrame(ZBVisualFramedObject*) {}
};

class SKETCHWORK_EXPORT ZBVisualProtoObject : public ZBQueryableObject,
                                              public ZBDataContainer,
                                              public ZBSelectableObjectInterface,
                                              public CALayerDelegate {
public:
    // The layer shows dataObject (may be null).
    explicit ZBVisualProtoObject(ZBQueryableObject* dataObject = nullptr);
    ~ZBVisualProtoObject() override;

    CALayer* layer() const { return layer_.get(); }

    // The data object (retained); setting links it back to this visual and unlinks the old one
    // where it still points here.
    ZBQueryableObject* dataObject() override { return dataObject_.get(); }
    void setDataObject(ZBQueryableObject* dataObject) override;

    // The visual when it conforms, else whatever its data object answers.
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

    bool isVisible() const { return !layer_->isHidden(); }
    void setVisible(bool visible) { layer_->setHidden(!visible); }
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override { selected_ = selected; }

    // Layers kept outside the sublayers (none here).
    virtual CFArrayRef layersOutOfTheObjectTree() const { return nullptr; }
    // The visual's own content in its layer's coordinates; nothing here.
    virtual void drawInContext(CGContextRef context);
    void drawLayer_inContext(CALayer* layer, CGContextRef context) override;
    // The visual's content, then each direct sublayer through drawLayer_inContext_ (class form).
    virtual void renderObjectTreeInContext(CGContextRef context);
    // The layer rendered into an image of its bounds size, drawn at its frame; nothing when no
    // image can be made.
    static void drawSublayer_inContext(CALayer* layer, CGContextRef context);

    CFTypeID typeID() const override;

private:
    CFRef<CALayer*> layer_;
    CFRef<ZBQueryableObject*> dataObject_;
    bool selected_ = false;
};

class SKETCHWORK_EXPORT ZBVisualFramedObject : public ZBVisualProtoObject,
                                               public ZBMovableObjectInterface,
                                               public ZBHighlightableObjectInterface {
public:
    // The data object conforms to the framed object interface (or is null). The layer's anchor
    // point is its bottom-left corner.
    explicit ZBVisualFramedObject(ZBQueryableObject* dataObject = nullptr);
    ~ZBVisualFramedObject() override;

    // A new image of the visual's layer size showing renderObjectTreeInContext (caller releases).
    static CGImageRef newCGImageWithVisualFramedObject(ZBVisualFramedObject* visual);

    // Observes the data object's geometry, z-order and visibility notifications.
    void setDataObject(ZBQueryableObject* dataObject) override;
    ZBFramedObjectInterface* framedObject() const;

    ZBVisualFramedObjectDelegate* delegate() const { return delegate_; }
    void setDelegate(ZBVisualFramedObjectDelegate* delegate) { delegate_ = delegate; }
    // The delegate's scale; 1 without delegate.
    double scale() const;

    virtual CGFloat effectiveRectHorizontalMargin() const { return 11.0; }
    virtual CGFloat effectiveRectVerticalMargin() const { return 11.0; }
    CGRect effectiveRect() const { return effectiveRect_; }
    // Where the object lies in the layer: the margins and the effective size.
    CGRect effectiveBounds() const;

    // Brings effective rectangle, layer geometry, z position and visibility up to date.
    virtual void update();
    virtual void updateEffectiveRect();
    void updatePosition();
    void updateBounds();
    void updateZPosition();
    void updateAnimatedVisible();

    void setSelected(bool selected) override;
    bool isHighlighted() const override { return highlighted_; }
    void setHighlighted(bool highlighted) override;
    void setDuplicationHightlight(bool highlighted);
    int hightlightType() const { return highlightType_; }

    // Hit tests in the hosting layer's space.
    ZBVisualFramedObject* selectableObjectAtPoint(CGPoint point);
    virtual bool isPointHitObject(CGPoint point) const;
    virtual bool isRectIntersectsObject(CGRect rect) const;
    // The part of the rectangle within the effective rectangle, relative to its origin.
    CGRect rectEffectiveRectIntersection(CGRect rect) const;
    CGPoint pointInEffectiveRectFromPoint(CGPoint point) const;
    CGPoint pointInLocalCoordinatesFromPoint(CGPoint point) const;

    // Moving the whole object: live changes while dragging, one undoable change at the end.
    void startMovingAtPoint(CGPoint point) override;
    void movingAtPoint(CGPoint point) override;
    void endMovingAtPoint(CGPoint point);
    void endUserMovingAtPoint(CGPoint point) override;
    bool isBeingMoved() const override { return beingMoved_; }
    void setIsBeingMoved(bool moved) override { beingMoved_ = moved; }
    CGPoint startTrackingHitPoint() const { return startTrackingHitPoint_; }
    bool isTrackingMovement() const { return trackingMovement_; }

    // Knobs: the class's shared list (here the eight resize knobs, LeftTop to MiddleTop anticlockwise
    // from the top left) and their 8 × 8 rectangles about the effective rectangle's corners and
    // side middles; the zero rectangle for a kind the class does not place.
    static const std::vector<CFRef<ZBKnob*>>& classKnobs();
    virtual const std::vector<CFRef<ZBKnob*>>& knobs() const { return classKnobs(); }
    virtual CGRect rectForKnobType(int type) const;
    CGRect rectForKnob(const ZBKnob* knob) const { return rectForKnobType(knob->type()); }
    CGRect trackingRectForKnob(const ZBKnob* knob) const { return rectForKnob(knob); }

    // Knob drags, which a move offers its points to first. A drag starts only on a selected,
    // unlocked visual, from a point inside a trackable knob; it changes the frame live and ends
    // with one undoable change from the frame it started with.
    bool startTrackingAtPoint_modifierFlags(CGPoint point, UInt64 flags);
    void continueTrackingAtPoint_modifierFlags(CGPoint point, UInt64 flags);
    void endTrackingAtPoint_modifierFlags(CGPoint point, UInt64 flags);
    bool startTrackingAtPoint(CGPoint point) { return startTrackingAtPoint_modifierFlags(point, 0); }
    void continueTrackingAtPoint(CGPoint point) { continueTrackingAtPoint_modifierFlags(point, 0); }
    void endTrackingAtPoint(CGPoint point) { endTrackingAtPoint_modifierFlags(point, 0); }
    ZBKnob* movingKnob() const { return movingKnob_; }
    // The event's window location in the view, then in the space of the view's visual objects.
    static CGPoint pointFromEvent_inView(const NSEvent* event, const NSView* view);
    // The knob drag of a mouse-down on the view: when the press starts a knob drag, follows the
    // left button's drag events of the view's window until the button goes up (or the window
    // closes, or the button is found up without its release), then ends the drag as one undoable
    // change. Whether a drag took place.
    bool trackMouse_inView(const NSEvent* mouseDown, NSView* view);

    // The cursor over a knob of the kind (resize cursors for the sides and corners, all directions
    // for line and angle points); null for the others. Not owned by the caller.
    virtual NSCursor* cursorForKnobType(int type) const;
    // The cursor of the first knob that holds the point; null when the visual is not selected, its
    // object is locked, or no knob holds the point.
    virtual NSCursor* cursorForPoint(CGPoint point) const;
    NSCursor* cursorForLocalPoint(CGPoint point) const { return cursorForPoint(point); }

    virtual void startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags);
    // The frame, in drawing units, for the knob dragged to the point: the knob's sides follow the
    // drag; with Shift a corner keeps the proportions of a frame that has both sides, its
    // opposite corner staying put. Validated by the object's container, when it has one.
    CGRect validatedFrameKnob_atPoint_modifierFlags(const ZBKnob* knob, CGPoint point, UInt64 flags) const;
    virtual void movingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags);
    virtual void endMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags);

    // Resizing about the centre by two points moving apart or together.
    void startResizingAtPoint1_point2(CGPoint point1, CGPoint point2);
    CGRect resizedRectWithPoint1_point2(CGPoint point1, CGPoint point2) const;
    void resizingAtPoint1_point2(CGPoint point1, CGPoint point2);
    void endResizingAtPoint1_point2(CGPoint point1, CGPoint point2);

    virtual void mouseDoubleClickAtPoint_withModifierFlags(CGPoint, UInt64) {}
    virtual bool mouseMoveAcceptedAtPoint(CGPoint) { return false; }

    bool conformsToInterface(ZBInterfaceRef interface) const override;
    CFTypeID typeID() const override;

protected:
    // For subclasses whose effective rectangle differs from the scaled frame.
    void setEffectiveRectSize(CGSize size) { effectiveRect_.size = size; }
    // Handlers of the model's notifications; subclasses that change the frame themselves call
    // frameIsChanging.
    void positionDidChange();
    void positionIsChanging();
    virtual void boundsDidChange();
    void boundsIsChanging();
    virtual void frameIsChanging();
    void fillDidChange() { layer()->setNeedsDisplay(); }
    bool isLocked() const;

private:
    void stopObserving();
    void notifyDidChangeFrame();
    void notifyIsChangingFrame();
    CGPoint movedOrigin(CGPoint point) const;
    void recordTrackingStart(CGPoint point);

    CGRect effectiveRect_{};
    CGPoint startTrackingHitPoint_{};
    CGRect startTrackingEffectiveRect_{};
    CGRect startTrackingDataObjectFrame_{};
    CGRect startResizingEffectiveRect_{};
    double startResizingHorizontalDistance_ = 0;
    double startResizingVerticalDistance_ = 0;
    bool beingMoved_ = false;
    bool trackingMovement_ = false;
    bool highlighted_ = false;
    ZBVisualFramedObjectDelegate* delegate_ = nullptr;
    ZBKnob* movingKnob_ = nullptr;
    int highlightType_ = 0;
    std::vector<NSNotificationCenter::Token> observations_;
};
