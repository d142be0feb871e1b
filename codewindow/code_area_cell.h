// The base of the cells of a code window's button area: one cell per object shown (a button or a
// link), drawing it and answering hit tests in the area view's coordinates. The highlighted state
// of the cell is the object's selection. The cell retains its object and keeps its view without
// retaining it; the view outlives its cells. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"

#include <memory>

class NSCursor;

class CodeAreaControlCell_XB : public NSCell {
public:
    ~CodeAreaControlCell_XB() override;

    NSView* controlView() const { return m_controlView; }
    // The view is fixed at creation: logged as an error, nothing changes.
    void setControlView(NSView* view);
    // Not owned by the caller.
    NSObject* objectValue() const { return m_objectValue.get(); }
    // Retains the new object and releases the old one.
    virtual void setObjectValue(NSObject* object);

    // The rectangle the cell paints, in view coordinates. Subclasses answer; the base reports a
    // failed assertion and answers the zero rectangle.
    virtual NSRect p_drawingRect() const;
    NSRect drawingRectForBounds(NSRect) const { return p_drawingRect(); }
    // Subclasses answer; the base reports a failed assertion and answers false.
    virtual bool f_hitTestAtPoint(NSPoint point) const;
    virtual bool f_hitTestWithRect(NSRect rect) const;
    // The cursor over the cell; null in the base. Not owned by the caller.
    virtual NSCursor* p_hoverCursor() const { return nullptr; }
    // Whether the view must redraw the cell on its timer; false in the base.
    virtual bool p_needsConstantRedraw() const { return false; }

    // Whether the cell shows itself through a layer of its own; the view sets it before drawing.
    bool useLayers() const { return _useLayers; }
    virtual void setUseLayers(bool useLayers);
    // The stacking position of the cell's layer: 0 and no effect without one.
    float zPosition() const;
    void setZPosition(float position);

    // Draws the cell at its object's place on the current graphics context (the frame is not
    // used); nothing in the base.
    virtual void drawWithFrame_inView(NSRect frame, NSView* view);

    // By identity.
    bool isEqual(const NSObject* other) const override { return other == this; }
    CFTypeID typeID() const override;

protected:
    CodeAreaControlCell_XB(NSObject* object, NSView* view);

    // The cell's layer while it draws with layers: where it stands, how opaque it is and its
    // stacking position. The drawing itself goes to the view's context.
    struct Layer {
        float zPosition = 0;
        float opacity = 1;
        NSRect frame{};
    };
    Layer* layer() const { return _layer.get(); }
    // Makes the layer (none: a new one) or drops it.
    Layer& makeLayer();
    void dropLayer() { _layer.reset(); }

private:
    NSView* m_controlView;
    CFRef<NSObject*> m_objectValue;
    std::unique_ptr<Layer> _layer;
    bool _useLayers = false;
};
