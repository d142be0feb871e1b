// The line and ruler tools: straight objects dragged from the press to the pointer, their ends
// following it freely. New lines take the template's stroke and line endings; new rulers also take
// its ratio and a copy of its text, so a length given to the template ruler calibrates every ruler
// drawn afterwards. Every stroke change of the template (and text change, for the ruler) is stored
// in the user defaults at once. A click makes nothing. Main thread only.
#pragma once

#include "drawing/sketchwork/ruler.h"
#include "drawing/sketchwork/shape_tools.h"
#include "drawing/sketchwork/spline.h"

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBLineToolModelObjectArchiveClass;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBRulerToolModelObjectArchiveClass;

// The line tool's template: a two-point spline that hides its geometry from inspectors.
class SKETCHWORK_EXPORT ZBLineToolModelObject : public ZBSpline {
public:
    CFStringRef objectTitle() const override;
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    const char* classNameForKeyedArchiver() const override;

protected:
    ZBProtoObject* newObject() const override;
};

// The ruler tool's template: hides its geometry and its text content from inspectors.
class SKETCHWORK_EXPORT ZBRulerToolModelObject : public ZBRuler {
public:
    CFStringRef objectTitle() const override;
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    const char* classNameForKeyedArchiver() const override;

protected:
    ZBProtoObject* newObject() const override;
};

class SKETCHWORK_EXPORT ZBLineTool : public ZBStrokeTool {
public:
    ZBLineTool() = default;
    ~ZBLineTool() override;
    ZBDrawingToolKind kind() const override { return ZBDrawingToolKind::line; }

    ZBFramedObject* newDefaultModelObject() const override;
    ZBStrokedLine* lineToolModelObject() { return dynamic_cast<ZBStrokedLine*>(modelObject()); }
    void setLineToolModelObject(ZBStrokedLine* object) { setModelObject(object); }
    // Also stores the settings at every stroke change of the new template.
    void setModelObject(ZBFramedObject* object) override;
    ZBFramedObject* newDrawingObjectWithHitPoint(CGPoint point) override;
    // Moves the new line's destination to the pointer (divided by the scale).
    void toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64 flags) override;
    NSCursor* cursor() const override;

protected:
    const NSKeyedArchiveClass* modelObjectArchiveClass() const override { return &kZBLineToolModelObjectArchiveClass; }
    // The ending's id; null for no ending.
    static CFStringRef endingId(const ZBLineEnding* ending);
    // Gives the new line the template's stroke colour, width and pattern.
    void takeTemplateStroke(ZBStrokedLine* line);
    void observeTemplate(ZBFramedObject* object, CFStringRef notification);

private:
    std::vector<NSNotificationCenter::Token> observations_;
};

class SKETCHWORK_EXPORT ZBRulerTool : public ZBLineTool {
public:
    ZBDrawingToolKind kind() const override { return ZBDrawingToolKind::ruler; }
    ZBFramedObject* newDefaultModelObject() const override;
    ZBRuler* rulerModelObject() { return dynamic_cast<ZBRuler*>(modelObject()); }
    void setRulerModelObject(ZBRuler* object) { setModelObject(object); }
    // Also stores the settings at every text change of the new template.
    void setModelObject(ZBFramedObject* object) override;
    ZBFramedObject* newDrawingObjectWithHitPoint(CGPoint point) override;

protected:
    const NSKeyedArchiveClass* modelObjectArchiveClass() const override { return &kZBRulerToolModelObjectArchiveClass; }
};
