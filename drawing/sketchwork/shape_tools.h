// The shape tools: rectangles, rounded rectangles and ellipses dragged out from a template whose
// fill and stroke the user sets in advance (saved in the user defaults at every change; an image
// that a non-image fill still holds is dropped first). A click makes nothing; no key constrains
// the shape. The rounded rectangle tool gives the object the template's corner radius at every
// step of the drag, so the radius grows back as soon as the rectangle is large enough for it.
// The stroke tool is the base of the tools whose objects have a stroke. Main thread only.
#pragma once

#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/tool.h"
#include "platform/appkit/services/notification_center.h"

SKETCHWORK_EXPORT extern const SInt32 ZBShapeToolDefaultShape;        // 0, the rectangle
SKETCHWORK_EXPORT extern const float ZBStrokeToolStrokeWidthDefault;   // 3
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBShapedToolModelObjectArchiveClass;

// A shape tool's template. Interface lookup hides its geometry and shape from inspectors.
class SKETCHWORK_EXPORT ZBShapedToolModelObject : public ZBShapedObject {
public:
    using ZBShapedObject::ZBShapedObject;
    CFStringRef objectTitle() const override;
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    const char* classNameForKeyedArchiver() const override;

protected:
    ZBProtoObject* newObject() const override;
};

// The object a shape tool drags out: a frame of negative width or height turns into the positive
// frame over the same area, then is kept finite and inside the field as every frame is.
class SKETCHWORK_EXPORT ZBShapedDrawingObject : public ZBShapedObject {
public:
    using ZBShapedObject::ZBShapedObject;
    void validatePosition() override {}
    void validateBounds() override;
};

class SKETCHWORK_EXPORT ZBStrokeTool : public ZBDrawingTool {
public:
    // A new colour (0.6, 1, 0) for every call; the caller releases it.
    static ZBColor* defaultStrokeColor();
};

class SKETCHWORK_EXPORT ZBShapeTool : public ZBStrokeTool {
public:
    ZBShapeTool() = default;
    ~ZBShapeTool() override;

    ZBFramedObject* newDefaultModelObject() const override;
    ZBShapedToolModelObject* shapeModelObject() { return static_cast<ZBShapedToolModelObject*>(modelObject()); }
    void setShapeModelObject(ZBShapedToolModelObject* object) { setModelObject(object); }
    // Also stores the settings at every fill or stroke change of the new template.
    void setModelObject(ZBFramedObject* object) override;
    void storeSettings() override;
    ZBFramedObject* newDrawingObjectWithHitPoint(CGPoint point) override;

protected:
    virtual SInt32 defaultShape() const { return ZBShapeRectangle; }
    const NSKeyedArchiveClass* modelObjectArchiveClass() const override { return &kZBShapedToolModelObjectArchiveClass; }

private:
    std::vector<NSNotificationCenter::Token> observations_;
};

class SKETCHWORK_EXPORT ZBRectangleTool : public ZBShapeTool {
public:
    ZBDrawingToolKind kind() const override { return ZBDrawingToolKind::rectangle; }
};

class SKETCHWORK_EXPORT ZBEllipseTool : public ZBShapeTool {
public:
    ZBDrawingToolKind kind() const override { return ZBDrawingToolKind::ellipse; }

protected:
    SInt32 defaultShape() const override { return ZBShapeEllipse; }
};

class SKETCHWORK_EXPORT ZBRoundedRectangleTool : public ZBShapeTool {
public:
    ZBDrawingToolKind kind() const override { return ZBDrawingToolKind::roundedRectangle; }
    void toolDraggingDidStartAtPoint_withModifierFlags(CGPoint point, UInt64 flags) override;
    void toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64 flags) override;
    void toolDraggingDidEndAtPoint(CGPoint point) override;

protected:
    SInt32 defaultShape() const override { return ZBShapeRoundedRectangle; }

private:
    void takeTemplateCornerRadius();
};
