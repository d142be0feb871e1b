// The angle tool: one free-hand drag makes an angle. The drag starts at the first ray's end; the
// sketch that shows the angle being drawn takes each drag position and places the vertex and the
// second ray's end from them; the finished angle is the sketch's angle in drawing units, with a
// copy of the template's text, added in one undoable step. The template's text and stroke changes
// are stored in the user defaults at once. A click makes nothing. Main thread only.
#pragma once

#include "drawing/sketchwork/angle.h"
#include "drawing/sketchwork/line_tools.h"
#include "drawing/sketchwork/visual/visual_angle.h"

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBAngleToolModelObjectArchiveClass;

// The angle tool's template: hides its geometry from inspectors.
class SKETCHWORK_EXPORT ZBAngleToolModelObject : public ZBAngle {
public:
    CFStringRef objectTitle() const override;
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    const char* classNameForKeyedArchiver() const override;

protected:
    ZBProtoObject* newObject() const override;
};

class SKETCHWORK_EXPORT ZBAngleTool : public ZBLineTool {
public:
    ZBDrawingToolKind kind() const override { return ZBDrawingToolKind::angle; }
    ZBFramedObject* newDefaultModelObject() const override;
    ZBAngle* angleModelObject() { return dynamic_cast<ZBAngle*>(modelObject()); }
    void setAngleModelObject(ZBAngle* object) { setModelObject(object); }
    // Also stores the settings at every text change of the new template.
    void setModelObject(ZBFramedObject* object) override;
    // A new angle with the template's stroke and a copy of its text; the point is not used.
    ZBFramedObject* newDrawingObjectWithHitPoint(CGPoint point) override;
    // The sketch of the angle being drawn, from the start point.
    ZBVisualFramedObject* newVisualObjectWithDrawingObject(ZBFramedObject* object) override;
    void setMaxBounds(CGSize size) override;

    // The start point and every drag position stay in the drawing view's coordinates.
    void toolDraggingDidStartAtPoint_withModifierFlags(CGPoint point, UInt64 flags) override;
    void toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64 flags) override;
    void toolDraggingDidEndAtPoint(CGPoint point) override;

protected:
    const NSKeyedArchiveClass* modelObjectArchiveClass() const override { return &kZBAngleToolModelObjectArchiveClass; }
};
