// The layer of one angle, a line visual whose path runs through the vertex: the two rays stroked
// with the angle's stroke, the sizes of the smaller and
// of the larger angle in whole degrees on two label layers beside the vertex (pushed apart by half
// their sizes), and, while selected or highlighted, the smaller angle as a closed wedge and the
// larger as an open arc. Three point knobs move the rays' ends and the vertex live; a drag ends
// with one undoable change. Points of the model are drawn at (P − frame origin) × scale plus the
// margins; knob rectangles and hit points are in the hosting layer's space. Main thread only.
#pragma once

#include "drawing/sketchwork/angle.h"
#include "drawing/sketchwork/bezier_path.h"
#include "drawing/sketchwork/visual/visual_stroked_line.h"

#include <array>
#include <memory>

SKETCHWORK_EXPORT extern const double ZBVisualAngleSmallAngleRadius;   // 3.5
SKETCHWORK_EXPORT extern const double ZBVisualAngleBigAngleRadius;     // 2.5
SKETCHWORK_EXPORT extern const double ZBVisualAngleDefaultFontSize;    // 8
SKETCHWORK_EXPORT extern const CFStringRef ZBVisualAngleDefaultFontName;   // "Helvetica"
// Radii of the sketch's dots, writable by the host.
SKETCHWORK_EXPORT extern double ZBVisualSketchAnglePointOfInterestRadius;   // 0.25
SKETCHWORK_EXPORT extern double ZBVisualSketchAngleOriginPointRadius;       // 2.25
SKETCHWORK_EXPORT extern double ZBVisualSketchAngleMiddlePointRadius;       // 2
SKETCHWORK_EXPORT extern double ZBVisualSketchAngleDestinationPointRadius;  // 2.25
inline constexpr SInt64 ZBVisualSketchAngleMainPointsMaxCount = 3;
inline constexpr SInt64 ZBVisualSketchAngleMiddlePointIndex = 1;

class ZBAngleLabel;

class SKETCHWORK_EXPORT ZBVisualAngle : public ZBVisualStrokedLine {
public:
    // The layer's anchor point is (0, 0); the two label layers are its sublayers, small first.
    explicit ZBVisualAngle(ZBAngle* dataObject = nullptr);
    ~ZBVisualAngle() override;

    ZBAngle* angle() const;
    // Also follows the angle's text changes.
    void setDataObject(ZBQueryableObject* dataObject) override;

    // The largest of the line margin (stroke width + scale, at least 11), (strokeWidth + 8) × scale
    // and strokeWidth × scale.
    CGFloat effectiveRectHorizontalMargin() const override;
    CGFloat effectiveRectVerticalMargin() const override;

    void update() override;
    // Texts ("%d" of the smaller angle rounded, and 360 minus it), fonts, colours, sizes and places
    // of both labels.
    void updateAngleTextLayers();
    CALayer* smallAngleLayer() const;
    CALayer* bigAngleLayer() const;
    // The text a label shows; null before the first update.
    CFStringRef labelText(const CALayer* label) const;

    // The labels follow a change of stroke too.
    void strokeDidChange() override;
    // The label points of the smaller and of the larger angle in the layer's coordinates.
    std::array<CGPoint, 2> anglePoints() const;
    // The polyline origin → vertex → destination in the layer's coordinates.
    CFRef<ZBBezierPath*> path() override;

    void drawInContext(CGContextRef context) override;
    void drawAngleArcWithRadius_firstAngle_secondAngle_pied_inContext(double radius, double firstAngle,
                                                                      double secondAngle, bool pied,
                                                                      CGContextRef context) const;

    // Head, tail and vertex.
    static const std::vector<CFRef<ZBKnob*>>& classKnobs();
    const std::vector<CFRef<ZBKnob*>>& knobs() const override { return classKnobs(); }
    CGRect rectForKnobType(int type) const override;
    void startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;
    void movingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;
    void endMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;

    // Whether the point lies within the stroke's reach of either ray, or the rectangle meets one.
    bool isPointHitObject(CGPoint point) const override;
    bool isRectIntersectsObject(CGRect rect) const override;

    CFTypeID typeID() const override;

protected:
    void boundsDidChange() override;

private:
    void stopObservingText();
    void updateAngleLayer_withString(ZBAngleLabel* label, CFStringRef text);
    // The vertex moved by the drag, in drawing units.
    CGPoint draggedMiddlePoint(CGPoint point) const;

    std::unique_ptr<ZBAngleLabel> smallLabel_;
    std::unique_ptr<ZBAngleLabel> bigLabel_;
    CGPoint startTrackingMiddlePoint_{};
    std::vector<NSNotificationCenter::Token> textObservations_;
};

// What the angle tool asks of the sketch of an angle being drawn (positions in the drawing
// view's coordinates).
class SKETCHWORK_EXPORT ZBAngleSketchInterface {
public:
    virtual ~ZBAngleSketchInterface() = default;
    virtual void addPointOfInterest(CGPoint point) = 0;
};

// The angle being drawn by one free-hand drag, in the drawing view's coordinates: the points
// sampled so far as grey dots, the origin as a green dot and, from three samples on, the rays to
// the farthest sample (the vertex, yellow) and the last sample (the destination, red).
class SKETCHWORK_EXPORT ZBVisualSketchAngle : public ZBVisualStrokedLine, public ZBAngleSketchInterface {
public:
    // The angle starts at the point. The caller releases the sketch.
    static ZBVisualSketchAngle* visualSketchAngleWithStartPoint_dataObject(CGPoint point, ZBAngle* angle);
    ZBVisualSketchAngle(CGPoint startPoint, ZBAngle* angle);

    ZBAngle* angle() const;
    const std::vector<CGPoint>& pointsOfInterest() const { return pointsOfInterest_; }
    void addPointOfInterest(CGPoint point) override;
    // Distance to the angle's origin plus distance to its destination.
    double combinedDistanceForPoint(CGPoint point) const;
    // The last sample becomes the destination and the earliest sample before it farthest from
    // both ends the vertex; nothing before three samples. Posts nothing.
    void updateMainPoints();

    CGFloat effectiveRectHorizontalMargin() const override { return 0; }
    CGFloat effectiveRectVerticalMargin() const override { return 0; }
    // The rays through the points as they are: the sketch works in the drawing view's space.
    CFRef<ZBBezierPath*> path() override;
    void drawInContext(CGContextRef context) override;

private:
    std::vector<CGPoint> pointsOfInterest_;
};

