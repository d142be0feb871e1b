// The freehand line: a stroked line whose origin is its first point and whose destination its
// last, with any number of points between, drawn smooth or as a polyline. The points after the
// first are kept relative to the origin and multiplied by two scale factors, so that a move moves
// one point and a resize changes two numbers. The frame is a cache of the bounding box of the
// points, computed when asked while it is null; the box of the relative points is kept as they
// are added, so that adding a point or resizing costs the same at any length. Points arrive in
// view units with the view's scale.
// Main thread only.
#pragma once

#include "drawing/sketchwork/stroked_line.h"
#include "platform/appkit/path.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBSplineSmoothnessChangedNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBSplineAddedPointNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBSplineScaleFactorXCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBSplineScaleFactorYCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBSplinePointsCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBSplineSmoothnessCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBSplineArchiveClass;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBFreehandToolModelObjectArchiveClass;

SKETCHWORK_EXPORT extern const double ZBSplineUndefinedScaleFactor;
SKETCHWORK_EXPORT extern const NSInteger ZBSplineMinPointsCount;
SKETCHWORK_EXPORT extern const double ZBSplineSmoothLineMinimalDistance;
SKETCHWORK_EXPORT extern const bool ZBSplineSmoothnessDefaultValue;

// The operations of the spline interface.
class SKETCHWORK_EXPORT ZBSplineInterface {
public:
    virtual ~ZBSplineInterface() = default;
    virtual bool smooth() const = 0;
    virtual void setSmooth(bool smooth) = 0;
    virtual void setUserSmooth(bool smooth) = 0;
};

class SKETCHWORK_EXPORT ZBSpline : public ZBStrokedLine, public ZBSplineInterface {
public:
    // Scale factors 1, not smooth, no points after the origin, frame null.
    ZBSpline() = default;

    // A new spline of the kind asked (the caller releases it) with all points set from the values
    // at the scale, then the endings, the stroke and the smoothness.
    template <typename Kind = ZBSpline>
    static Kind* splineWithPointsValues_originLineEnding_destinationLineEnding_stroke_smooth_scaled(
        const std::vector<CGPoint>& values, ZBLineEnding* originEnding, ZBLineEnding* destinationEnding,
        ZBStroke* stroke, bool smooth, double scale)
    {
        auto* spline = new Kind();
        spline->setUpWithPointsValues(values, originEnding, destinationEnding, stroke, smooth, scale);
        return spline;
    }
    template <typename Kind = ZBSpline>
    static Kind* splineWithPointsValues_originLineEndingId_destinationLineEndingId_stroke_smooth_scaled(
        const std::vector<CGPoint>& values, CFStringRef originId, CFStringRef destinationId, ZBStroke* stroke,
        bool smooth, double scale)
    {
        auto* spline = new Kind();
        spline->setUpWithPointsValues_endingIds(values, originId, destinationId, stroke, smooth, scale);
        return spline;
    }

    // Point lists.
    static CGPoint deScaledPointWithPointValue_scaled(CGPoint value, double scale);
    static CGPoint deScaledPointValueWithPointValue_scaled_relativeToPoint(CGPoint value, double scale, CGPoint point);
    static std::vector<CGPoint> deScaledPointValuesWithPointValues_scaled(const std::vector<CGPoint>& values, double scale);
    // The bounding box of the points; CGRectNull for none.
    static CGRect frameWithPointsValues(const std::vector<CGPoint>& values);
    // The first value unchanged, then each further point less the first.
    static std::vector<CGPoint> relativePointsValuesFromPointsValues(const std::vector<CGPoint>& values);
    // The size of the box of (0, 0) and the relative points; the origin's and the last point's
    // offsets from the box's least corner when asked.
    static CGSize boundsSizeWithRelativePoints_deltaOrigin_deltaDestination(const std::vector<CGPoint>& relative,
                                                                            CGPoint* deltaOrigin,
                                                                            CGPoint* deltaDestination);

    CFStringRef objectTitle() const override;

    // Points, in view units at the scale (a scale that is not a positive finite number, and values
    // that are not finite, are refused). The first values of a spline without a frame make its
    // origin.
    void addPoints_scaled(const std::vector<CGPoint>& values, double scale);
    void setAllPoints_scaled(const std::vector<CGPoint>& values, double scale);
    // addPoints_scaled, then the resizing frame setter and ZBSplineAddedPointNotification.
    void addContinuousPoints_scaled(const std::vector<CGPoint>& values, double scale);
    // Appends an offset from the origin as it is.
    void addPoint(CGPoint offset);
    void setPoints(const std::vector<CGPoint>& values);
    void setNormalizedPoints_scaleFactorX_scaleFactorY(const std::vector<CGPoint>& relative, double factorX,
                                                       double factorY);
    // The origin, then each relative point scaled by the factors.
    std::vector<CGPoint> normalizedPointsScaleFactorX_scaleFactorY(double factorX, double factorY) const;
    std::vector<CGPoint> normalizedPoints() const { return normalizedPointsScaleFactorX_scaleFactorY(1, 1); }
    std::vector<CGPoint> absolutePoints() const { return normalizedPointsScaleFactorX_scaleFactorY(scaleX_, scaleY_); }
    std::vector<CGPoint> points() const { return absolutePoints(); }
    const std::vector<CGPoint>& relativePoints() const { return relative_; }
    // The number of points after the first.
    std::size_t count() const { return relative_.size(); }
    double scaleFactorX() const { return scaleX_; }
    double scaleFactorY() const { return scaleY_; }

    // Frame: the cached bounding box of the points.
    CGRect frame() const override;
    CGPoint position() const override { return frame().origin; }
    CGRect bounds() const override { return {{0, 0}, frame().size}; }
    void updateFrameWithSelfPoints();
    // Moves to the rectangle's corner, then rescales to its size.
    void setFrame(CGRect frame) override;
    void setPosition(CGPoint position) override;
    // Rescales to the rectangle's size, keeping the frame's corner in place; negative sizes count as 0.
    void setBounds(CGRect bounds) override;
    CGRect validFrameWithFrame(CGRect frame) const;
    void setUserPosition_previousPosition(CGPoint position, CGPoint previous) override;

    bool smooth() const override { return smooth_; }
    void setSmooth(bool smooth) override { smooth_ = smooth; }
    // Undoable; posts ZBSplineSmoothnessChangedNotification.
    void setUserSmooth(bool smooth) override;

    void setUpObjectWithSelf(ZBProtoObject* target) const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

    void setUpWithPointsValues(const std::vector<CGPoint>& values, ZBLineEnding* originEnding,
                               ZBLineEnding* destinationEnding, ZBStroke* stroke, bool smooth, double scale);
    void setUpWithPointsValues_endingIds(const std::vector<CGPoint>& values, CFStringRef originId,
                                         CFStringRef destinationId, ZBStroke* stroke, bool smooth, double scale);

protected:
    ZBProtoObject* newObject() const override;

private:
    // The least and greatest corner of (0, 0) and the relative points.
    struct RelativeBox {
        CGPoint least{};
        CGPoint greatest{};
        void include(CGPoint offset);
    };
    static CGSize boundsSizeOfBox(const RelativeBox& box, const std::vector<CGPoint>& relative, CGPoint* deltaOrigin,
                                  CGPoint* deltaDestination);
    void replaceRelativePoints(std::vector<CGPoint> relative);
    void appendRelativePoint(CGPoint offset);

    std::vector<CGPoint> relative_;
    RelativeBox relativeBox_;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    bool smooth_ = false;
    mutable CGRect frameCache_ = CGRectNull;
};

// The spline that keeps the spline tool's settings; offers no frame editing.
class SKETCHWORK_EXPORT ZBFreehandToolModelObject : public ZBSpline {
public:
    CFStringRef objectTitle() const override;
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    const char* classNameForKeyedArchiver() const override;

protected:
    ZBProtoObject* newObject() const override;
};
