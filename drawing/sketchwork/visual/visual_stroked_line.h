// The visual of a straight line: strokes the line with its colour, width and dash pattern, draws
// its two endings, offers a knob at each end, and tests points and rubber bands against the line.
// A model point P lies in the layer at (P − O) × scale plus the margins, O being the corner of the
// line's frame; knob rectangles and hit tests are in the visual drawing's space (model points
// times the scale). An end-knob drag moves its point live and ends with one undoable change from
// where the drag began. The base of the ruler and spline visuals, which reuse its drawing
// operations and hit tests. Main thread only.
#pragma once

#include "drawing/sketchwork/bezier_path.h"
#include "drawing/sketchwork/stroked_line.h"
#include "drawing/sketchwork/visual/visual_object.h"

#include <functional>

// The paths of the catalogue's line-ending shapes, in stroke widths, made on first use and kept
// for the process.
class SKETCHWORK_EXPORT ZBVisualLineEndings {
public:
    // The kept path of a catalogue shape; null for null and for a shape that is not the
    // catalogue's own instance. Not owned by the caller.
    static ZBBezierPath* bezierPathWithLineEndingShape(const ZBLineEndingShape* shape);
    // A new path of the shape (the caller releases it): a circle of the first point's x about the
    // end for a circle shape, else the polyline through the points, closed when the shape is.
    static ZBBezierPath* bezierPathFactoryWithLineEndingShape(const ZBLineEndingShape* shape);
};

class SKETCHWORK_EXPORT ZBVisualStrokedLine : public ZBVisualFramedObject {
public:
    // The data object is a stroked line (or null).
    explicit ZBVisualStrokedLine(ZBQueryableObject* dataObject = nullptr);
    ~ZBVisualStrokedLine() override;

    // Also follows the line's stroke and endings.
    void setDataObject(ZBQueryableObject* dataObject) override;
    ZBStrokedLine* line() const;

    // The margins, bounds and position after a change of stroke or ending, then a redraw.
    virtual void strokeDidChange();
    // The catalogue shapes of the two endings, or null.
    ZBLineEndingShape* originLineEndingShape() const;
    ZBLineEndingShape* destinationLineEndingShape() const;

    // Geometry in the layer.
    CGPoint visualPointFromAbsolutePoint_withOrigin(CGPoint point, CGPoint origin) const;
    CGPoint visualPointFromAbsolutePoint(CGPoint point) const;
    // The shown path in the layer.
    virtual CFRef<ZBBezierPath*> path();
    // How far the endings may reach from the ends: the larger ending radius times (width + scale).
    virtual double effectiveRadius() const;
    CGFloat effectiveRectHorizontalMargin() const override;
    CGFloat effectiveRectVerticalMargin() const override;

    // Drawing operations. Strokes the path with the object's colour, width × scale, round joins
    // and dash pattern.
    void strokeSelfWithstrokeObject_inContext(const ZBStrokeObjectInterface* object, CGContextRef context);
    // Draws a path given in stroke widths at a point, turned by alpha and scaled by width × scale:
    // stroked one stroke width wide, or filled.
    virtual void drawPath_withColor_width_scale_translationX_translationY_rotationAlpha_isStroke_inContext(
        const ZBBezierPath* path, const ZBColor* color, double width, double scale, double x, double y, double alpha,
        bool isStroke, CGContextRef context);
    // Draws a path centred on the point at the scale: filled and then stroked one unit wide, each
    // when its colour is given.
    void drawPath_atPoint_strokeColor_fillColor_scale_inContext(const ZBBezierPath* path, CGPoint point,
                                                                const ZBColor* strokeColor, const ZBColor* fillColor,
                                                                double scale, CGContextRef context);
    // A circle of radius × scale about the point.
    void drawNodePoint_strokeColor_fillColor_scale_radius_inContext(CGPoint point, const ZBColor* strokeColor,
                                                                    const ZBColor* fillColor, double scale,
                                                                    double radius, CGContextRef context);
    void drawInContext(CGContextRef context) override;

    // The head (origin) and tail (destination) knobs, shared by all line visuals.
    static const std::vector<CFRef<ZBKnob*>>& lineKnobs();
    const std::vector<CFRef<ZBKnob*>>& knobs() const override { return lineKnobs(); }
    // The 8 × 8 knob rectangle about a model point at the scale.
    CGRect rectForKnobWithPoint(CGPoint point) const;
    CGRect rectForKnobType(int type) const override;
    void startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;
    void movingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;
    void endMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;

    // Hit tests. The signed distance from P to the infinite line through A and B (single
    // precision); 0 for two equal points.
    static float distanceFromPoint_toLinePoint1_linePoint2(CGPoint point, CGPoint a, CGPoint b);
    // Whether a point of the visual drawing lies within 2 × scale + width / 2 of the segment
    // between two model points, measured across the line and along the detour past its ends.
    bool isPointHitLine_linePoint1_linePoint2_lineWidth(CGPoint point, CGPoint a, CGPoint b, double width) const;
    bool isPointHitObject(CGPoint point) const override;
    // The quick test: an end inside the rectangle, or an upright or level segment across it.
    static bool isRectIntersectsLine_linePoint1_linePoint2(CGRect rect, CGPoint a, CGPoint b);
    // The full test of a rectangle of the visual drawing against the segment between two model
    // points: the quick test, else a line that passes between the corners within the segment's box.
    bool isRectIntersectsModelLine_linePoint1_linePoint2(CGRect rect, CGPoint a, CGPoint b) const;
    bool isRectIntersectsObject(CGRect rect) const override;
    // The knob's cursor, else the crosshair over the line of an unlocked object.
    NSCursor* cursorForPoint(CGPoint point) const override;

    CFTypeID typeID() const override;

protected:
    // Runs a live change of the data object without registering undo.
    void changeLive(const std::function<void()>& change);
    // The knob's end point moved by the drag from the start hit point, in model units.
    CGPoint draggedEndPoint(int knobType, CGPoint point) const;
    // Puts the knob's end point back where the drag began, without undo.
    virtual void restoreTrackingStart(int knobType);

    // Draws the shape's path at a layer point turned outwards by the angle (along x when the
    // angle is not a number).
    void drawEnding(const ZBLineEndingShape* shape, CGPoint at, double angle, CGContextRef context);
    // Sets the selection shadow, or the highlight shadow, for what follows.
    void setShadowInContext(CGContextRef context) const;

private:
    void stopObservingLine();

    CGPoint startTrackingOrigin_{};
    CGPoint startTrackingDestination_{};
    CGPoint startLineTrackingHitPoint_{};
    std::vector<NSNotificationCenter::Token> lineObservations_;
};
