// The freehand tool: a drag draws a spline through the pointer's positions, each appended as it
// comes (no whole-curve work per point), from the template's stroke, endings and smoothness; its
// sketch is a spline visual that grows with each point. A click makes nothing. Main thread only.
#pragma once

#include "drawing/sketchwork/line_tools.h"

class SKETCHWORK_EXPORT ZBSplineTool : public ZBLineTool {
public:
    ZBDrawingToolKind kind() const override { return ZBDrawingToolKind::spline; }
    ZBFramedObject* newDefaultModelObject() const override;
    ZBFreehandToolModelObject* freehandToolModelObject()
    {
        return dynamic_cast<ZBFreehandToolModelObject*>(modelObject());
    }
    void setFreehandToolModelObject(ZBFreehandToolModelObject* object) { setModelObject(object); }
    ZBFramedObject* newDrawingObjectWithHitPoint(CGPoint point) override;
    ZBVisualFramedObject* newVisualObjectWithDrawingObject(ZBFramedObject* object) override;
    void toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64 flags) override;
    // Appends the drag position (view units) to the spline being drawn when it lies far enough
    // from the last one appended.
    void addPointOfInterestIfNeed(CGPoint point);
    void setMaxBounds(CGSize size) override;
    CGPoint lastPointOfInterest() const { return lastPointOfInterest_; }

protected:
    const NSKeyedArchiveClass* modelObjectArchiveClass() const override { return &kZBFreehandToolModelObjectArchiveClass; }

private:
    CGPoint lastPointOfInterest_{};
};
