// Drawing tools: a tool turns mouse input on a drawing into a new drawing object. ZBTool holds the
// settings object (model object) whose attributes every new object starts with, keeps it in the
// user defaults under "<class name>ModelObjectKey", and shows it in a thumbnail for the palette.
// ZBDrawingTool adds the click and drag protocol that the drawing view drives: a click adds the
// tool's default object for the point (if it makes one); a drag creates the object at the start
// point above every other object, spans its frame between the start point and each drag point, and
// at the end adds it to the drawing in one undoable step, unless the delegate takes it over.
// Points handed in are in the visual drawing's space; they are divided by the tool's scale.
// Main thread only.
#pragma once

#include "drawing/sketchwork/proto_object.h"
#include "drawing/sketchwork/visual/visual_object.h"
#include "platform/cf/keyed_archive.h"

#include <cstddef>

class NSCursor;
class ZBColor;
class ZBDrawing;
class ZBDrawingTool;
class ZBFramedObject;

SKETCHWORK_EXPORT extern const CGFloat ZBToolThumbnailWidth;              // 44
SKETCHWORK_EXPORT extern const CGFloat ZBToolThumbnailHeight;             // 44
SKETCHWORK_EXPORT extern const double ZBToolObjectZPozition;              // 1,000,000
SKETCHWORK_EXPORT extern const double ZBDrawingObjectDefaultZPosition;    // 0
// Posted by no part of the library; ZBVisualTool redraws on it.
SKETCHWORK_EXPORT extern const CFStringRef ZBToolDidChangeNotification;

// The drawing tools, one kind per tool class; the drawing tool kit holds one tool of each kind.
enum class ZBDrawingToolKind { line, text, angle, ruler, spline, ellipse, rectangle, roundedRectangle };
inline constexpr std::size_t ZBDrawingToolKindCount = 8;

class SKETCHWORK_EXPORT ZBDrawingToolDelegate {
public:
    virtual ~ZBDrawingToolDelegate() = default;
    // False when the delegate has dealt with the object itself: the tool then adds nothing.
    virtual bool drawingTool_shouldAddObjectToDrawing(ZBDrawingTool* tool, ZBFramedObject* object) = 0;
};

class SKETCHWORK_EXPORT ZBTool : public ZBProtoObject,
                                 public ZBVisualFramedObjectDelegate,
                                 public ZBSelectableObjectInterface {
public:
    ZBTool() = default;
    ~ZBTool() override;

    // The settings object, made by defaultModelObject on first use (after the stored settings were
    // tried). Not owned by the caller.
    ZBFramedObject* modelObject();
    // Nothing when unchanged; the thumbnail, when made, shows the new object.
    virtual void setModelObject(ZBFramedObject* object);
    ZBQueryableObject* dataObject() override;
    // A new settings object with the tool's default attributes inside the 44 × 44 thumbnail; the
    // caller releases it. Null here.
    virtual ZBFramedObject* newDefaultModelObject() const { return nullptr; }

    // The user-defaults key of the settings: the class name followed by "ModelObjectKey".
    CFRef<CFStringRef> toolModelObjectKey() const;
    // Writes an archive of the settings to the user defaults and writes the defaults at once.
    virtual void storeSettings();
    // Takes the stored settings as the model object when they read as one of the tool's settings
    // class; damaged or foreign data is logged and leaves the model object as it was.
    void restoreSettings();

    // The tool's picture in the palette, made on first use; the tool is its delegate. Null for a
    // tool without a thumbnail class. Not owned by the caller.
    ZBVisualFramedObject* visualToolThumbnail();

    virtual void toolDraggingDidStartAtPoint_withModifierFlags(CGPoint, UInt64) {}
    virtual void toolDraggingAtPoint_withModifierFlags(CGPoint, UInt64) {}
    virtual void toolDraggingDidEndAtPoint(CGPoint) {}
    virtual void toolDraggingDidCancelAtPoint_withModifierFlags(CGPoint, UInt64) {}

    // The cross-hair cursor. Not owned by the caller.
    virtual NSCursor* cursor() const;

    double scale() const override { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    CGPoint toPoint() const { return toPoint_; }
    void setToPoint(CGPoint point) { toPoint_ = point; }
    CGPoint fromPoint() const { return fromPoint_; }
    void setFromPoint(CGPoint point) { fromPoint_ = point; }
    bool isDragging() const { return dragging_; }
    void setDragging(bool dragging) { dragging_ = dragging; }
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override { selected_ = selected; }

    bool conformsToInterface(ZBInterfaceRef interface) const override;

protected:
    // The model object as stored, without making one.
    ZBFramedObject* storedModelObject() const { return modelObject_.get(); }
    // The class that stored settings must decode as; null: settings are never restored.
    virtual const NSKeyedArchiveClass* modelObjectArchiveClass() const { return nullptr; }
    // A new visual of the tool's object kind (the caller releases it); null here.
    virtual ZBVisualFramedObject* newVisualToolThumbnail() const { return nullptr; }

private:
    CFRef<ZBFramedObject*> modelObject_;
    CFRef<ZBVisualFramedObject*> thumbnail_;
    bool settingsRestored_ = false;
    bool selected_ = false;
    bool dragging_ = false;
    double scale_ = 1.0;
    CGPoint toPoint_{};
    CGPoint fromPoint_{};
};

class SKETCHWORK_EXPORT ZBDrawingTool : public ZBTool {
public:
    ZBDrawingTool() = default;
    ~ZBDrawingTool() override;

    // The default colour of the tools' settings: opaque yellow, one shared object.
    static ZBColor* defaultColor();
    // Each tool class states its own kind.
    virtual ZBDrawingToolKind kind() const = 0;

    // A new object of the tool's kind set up from the settings (the caller releases it); null here.
    virtual ZBFramedObject* newDrawingObjectWithHitPoint(CGPoint point);
    // A new complete object placed at the point, for a single click (the caller releases it); null
    // for tools that make objects only by dragging.
    virtual ZBFramedObject* newDefaultDrawingObjectWithHitPoint(CGPoint point);
    // A new sketch visual that shows the object while it is drawn (the caller releases it); null here.
    virtual ZBVisualFramedObject* newVisualObjectWithDrawingObject(ZBFramedObject* object);
    virtual void setMaxBounds(CGSize) {}

    void toolSingleMouseDownAtPoint(CGPoint point);
    void toolDraggingDidStartAtPoint_withModifierFlags(CGPoint point, UInt64 flags) override;
    void toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64 flags) override;
    void toolDraggingDidEndAtPoint(CGPoint point) override;
    // Asks the delegate, then adds the object to the drawing as one undoable step.
    void addDrawnObjectToDrawing(ZBFramedObject* object);
    static CGRect frameWithPoint1_point2(CGPoint point1, CGPoint point2);

    CGPoint startPoint() const { return startPoint_; }
    // The object being drawn and its sketch visual; null outside a drag. Not owned by the caller.
    ZBFramedObject* drawingObject() const { return drawingObject_.get(); }
    ZBVisualFramedObject* sketchVisualObject() const { return sketchVisualObject_.get(); }
    ZBDrawing* drawing() const { return drawing_.get(); }
    void setDrawing(ZBDrawing* drawing);
    ZBDrawingToolDelegate* delegate() const { return delegate_; }
    void setDelegate(ZBDrawingToolDelegate* delegate) { delegate_ = delegate; }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale; }

protected:
    // Holds the object being drawn from the start point on, above every other object, with the
    // sketch that newVisualObjectWithDrawingObject makes for it.
    void beginDrawing(CGPoint startPoint, ZBFramedObject* object);
    // Lets go of the object and the sketch, whose data object is cleared.
    void endDrawing();
    // Gives the sketch's layer the frame (0, 0) and the size, for sketches that cover the drawing.
    void coverWithSketch(CGSize size);

private:
    CGPoint startPoint_{};
    double contentsScale_ = 1.0;
    CFRef<ZBDrawing*> drawing_;
    CFRef<ZBFramedObject*> drawingObject_;
    CFRef<ZBVisualFramedObject*> sketchVisualObject_;
    ZBDrawingToolDelegate* delegate_ = nullptr;
};
