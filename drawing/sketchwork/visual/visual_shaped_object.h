// The layer of one shaped object: its outline (rectangle, rounded rectangle, ellipse) filled with a
// colour, a two-colour gradient or an image placed by its image fill type, stroked with the
// object's stroke pattern, and glowing while selected or highlighted; a picture-shaped object
// draws its image stretched over the object and is hit only on its opaque pixels. A selected
// rounded rectangle offers a corner-radius knob: its drag changes the radius live and ends with
// one undoable change. Outline paths and the gradient are cached until the object changes.
// Main thread only.
#pragma once

#include "drawing/sketchwork/bezier_path.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/visual/visual_object.h"

#include <memory>

class SKETCHWORK_EXPORT ZBVisualShapedObject : public ZBVisualFramedObject {
public:
    // The layer's anchor point is (0, 0).
    explicit ZBVisualShapedObject(ZBShapedObject* dataObject = nullptr);
    ~ZBVisualShapedObject() override;

    ZBShapedObject* shapedObject() const;
    // Also follows the object's fill, stroke and shape notifications.
    void setDataObject(ZBQueryableObject* dataObject) override;

    // ceil(strokeWidth / 2 + ZBSelectionHighlightRadius) + 1 on both axes.
    CGFloat effectiveRectHorizontalMargin() const override;
    CGFloat effectiveRectVerticalMargin() const override;

    void update() override;
    void fillDidChange();
    void strokeDidChange();

    // The outline in the layer's coordinates, and the outline of the selection glow of an object
    // without stroke width; built on first use after a change. Null for a picture shape.
    ZBBezierPath* shapePath();
    ZBBezierPath* selectionHighlightPath();
    // The fill gradient (fill colour to gradient end colour); built on first use after a fill
    // change. Not owned by the caller.
    CGGradientRef gradientRef();

    // Hidden visuals are never hit; a picture shape is hit inside the object where its image is
    // opaque enough, the others inside their outline.
    bool isPointHitObject(CGPoint point) const override;
    // Whether the fill image is opaque enough (alpha above 0.2) at the point in drawing units; YES
    // without an image or where the image has no colour.
    bool filledImageContainsPoint(CGPoint point) const;

    void drawInContext(CGContextRef context) override;
    void drawPathFillInContext(CGContextRef context);
    void drawPathGradientFillInContext(CGContextRef context);
    void drawFillImageInContext(CGContextRef context);
    void drawCustomImageShapeFillingInContext(CGContextRef context);
    void drawPathStrokeInContext(CGContextRef context);
    void strokeSelectionHighlightPathInContext(CGContextRef context);
    void drawBevelInContext(CGContextRef) {}

    // The corner-radius knob first, then the framed visual's knobs.
    static const std::vector<CFRef<ZBKnob*>>& classKnobs();
    const std::vector<CFRef<ZBKnob*>>& knobs() const override { return classKnobs(); }
    // The corner-radius knob sits on the top edge at the corner radius (drawing units) from the
    // left of a rounded rectangle; other shapes have none (the zero rectangle).
    CGRect rectForKnobType(int type) const override;
    NSCursor* cursorForKnobType(int type) const override;
    void startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;
    void movingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;
    void endMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;

    CFTypeID typeID() const override;

protected:
    void boundsDidChange() override;
    void frameIsChanging() override;

private:
    struct GradientRelease {
        void operator()(CGGradientRef gradient) const { CGGradientRelease(gradient); }
    };

    void stopObservingShape();
    void dropPaths();
    ZBBezierPath* newOutlineInRect(CGRect rect) const;
    double draggedCornerRadius(CGPoint point) const;

    CFRef<ZBBezierPath*> shapePath_;
    CFRef<ZBBezierPath*> selectionHighlightPath_;
    std::unique_ptr<CGGradient, GradientRelease> gradient_;
    double startTrackingCornerRadius_ = 0;
    std::vector<NSNotificationCenter::Token> shapeObservations_;
};
