// The angle drawing object: two rays from a common vertex (the middle point) to the line's origin
// and destination, labelled with the size of the angle in degrees. Its frame is the bounding box
// of the three points. Angles are radians inside the model. A ray of no length (the vertex on its
// end) is taken as lying along the other ray, so that a degenerate angle measures 0 and its label
// points stay finite. Main thread only.
#pragma once

#include "drawing/sketchwork/labelled_line.h"

#include <array>

SKETCHWORK_EXPORT extern const CFStringRef ZBAngleTextObjectCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBAngleMiddlePointCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBAngleToolTextObjectCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBAngleArchiveClass;

inline constexpr SInt64 ZBAngleMainPointsMaxCount = 3;
inline constexpr SInt64 ZBAngleMiddlePointIndex = 1;
inline constexpr float ZBAngleDefaultFontSize = 10.0f;
inline constexpr double ZBAngleVeryDefaultFontSize = 16.0;

class SKETCHWORK_EXPORT ZBAngle : public ZBLabelledLine {
public:
    // All points at (0, 0), an empty text of size 10.
    ZBAngle();

    static double radiansToDegree(double radians);

    CFStringRef objectTitle() const override;
    CGRect frame() const override;

    CGPoint middlePoint() const { return middle_; }
    void setMiddlePoint(CGPoint point) { middle_ = point; }
    // Stores a different point and passes the new frame to setFrameResizing.
    void setMiddlePointChanging(CGPoint point);
    // Undoable without action name.
    void setUserMiddlePoint(CGPoint point);
    // Moves the three points by the change of the frame's corner.
    void updateWithNewPosition(CGPoint position);
    void setPosition(CGPoint position) override;

    // Directions of the vectors from the point to the vertex, in [−π/2, 3π/2).
    double alphaWithPoint(CGPoint point) const;
    double alphaOrigin() const;
    double alphaDestination() const;
    // alphaDestination − alphaOrigin.
    double angleRadians() const;
    // The mean of the two alphas; the flag, when asked for, tells whether it exceeds π.
    double bissectriceRadians(bool* beyondPi = nullptr) const;
    bool isToFixSmallAnglePoint() const;
    static CGPoint pointInPolarCoordinatesWithRadius_radians(double radius, double radians);
    // The smaller of the two angles between the rays, 0 to 180.
    double minimalAngleInDegree() const;
    // The directions of the rays that bound the smaller angle.
    std::array<double, 2> minimalAngleRaysAngles() const;
    // The label points of the smaller and of the larger angle.
    std::array<CGPoint, 2> anglePointsWithSmallAngleRadius_bigAngleRadius(double smallRadius, double bigRadius) const;

    // The line's copy, then the points divided by the scale (kept as they are for a scale that is
    // not a finite positive number) and a copy of the text object.
    void setUpObjectWithSelf_scaled(ZBAngle* target, double scale) const;
    void setUpObjectWithSelf(ZBProtoObject* target) const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder) override;

protected:
    ZBProtoObject* newObject() const override;

private:
    struct Bisectors {
        double smaller;   // c: the bisector of the smaller angle, seen from the vertex
        double larger;    // c'
        double size;      // m: the smaller angle
    };
    Bisectors bisectors() const;

    CGPoint middle_{};
};
