// Plane geometry of the drawing objects: functions on pairs of points, the archivable point
// (ZBPoint) in which objects store points, and the segment (ZBLine) with its distance, containment
// and intersection tests. Model coordinates; nothing here knows about scale or undo.
// Points pass through 32-bit floats in archives. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/geometry.h"
#include "platform/cf/keyed_archive.h"

#include <vector>

SKETCHWORK_EXPORT extern const CFStringRef ZBPointXCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBPointYCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBLineOriginPointObjectCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBLineDestinationPointObjectCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBPointArchiveClass;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBLineArchiveClass;

extern "C" {
SKETCHWORK_EXPORT double ZBLineDistanceBetween2Points(CGPoint p1, CGPoint p2);
// The direction of the vector from p2 to p1, in (−π/2, 3π/2); not a number for equal points.
SKETCHWORK_EXPORT double ZBLineAngleRadiansBetween2Points(CGPoint p1, CGPoint p2);
SKETCHWORK_EXPORT CGRect frameWith2Points(CGPoint p1, CGPoint p2);
SKETCHWORK_EXPORT CGPoint ZBLineMiddlePointBetween2Points(CGPoint p1, CGPoint p2);
}

class SKETCHWORK_EXPORT ZBPoint : public NSObject, public NSCoding {
public:
    ZBPoint() = default;
    ZBPoint(double x, double y) : x_(x), y_(y) {}
    explicit ZBPoint(CGPoint point) : ZBPoint(point.x, point.y) {}

    // New points; the caller releases them.
    static ZBPoint* pointWithCGPoint(CGPoint point) { return new ZBPoint(point); }
    static ZBPoint* valueWithPoint(CGPoint point) { return pointWithCGPoint(point); }
    static ZBPoint* pointWithX_withY(double x, double y) { return new ZBPoint(x, y); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double x) { x_ = x; }
    void setY(double y) { y_ = y; }
    CGPoint pointValue() const { return {x_, y_}; }

    // A new list of new points in the order of the values; null for no values.
    static CFArrayRef ZBpointsFromNSValuePoints(const std::vector<CGPoint>& values);
    // The points of a list of ZBPoint objects (members of another class are skipped); empty for null.
    static std::vector<CGPoint> NSValuePointsFromZBPoints(CFArrayRef points);

    NSString* copyDescription() const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder);
    CFTypeID typeID() const override;

private:
    double x_ = 0;
    double y_ = 0;
};

class SKETCHWORK_EXPORT ZBLine : public NSObject, public NSCoding {
public:
    // Two new points at (0, 0).
    ZBLine();
    // Keeps the given point objects (retained, not copied): moving them moves the line. Null
    // points are taken as new points at (0, 0).
    ZBLine(ZBPoint* origin, ZBPoint* destination);
    // A new line; the caller releases it.
    static ZBLine* lineWithOriginPoint_destinationPoint(ZBPoint* origin, ZBPoint* destination);

    ZBPoint* originPoint() const { return origin_.get(); }
    ZBPoint* destinationPoint() const { return destination_.get(); }
    void setOrigin(ZBPoint* origin);
    void setDestination(ZBPoint* destination);

    // The distance from the point to the segment; the largest double when the point's
    // perpendicular foot lies beyond either end or the segment has no length.
    double distanceFromPoint(const ZBPoint* point) const;
    bool containsPoint_withLineWidth(const ZBPoint* point, double width) const;
    // Where the two segments cross (ends included), rounded to whole numbers; null when they do
    // not, or are parallel. The caller releases the point.
    ZBPoint* intersectionPointWithLine(const ZBLine* other) const;
    // The crossings with the left, lower, right and upper edges in that order, each set exactly
    // onto its edge; a corner counts for both its edges. A new list; the caller releases it.
    CFMutableArrayRef intersectionPointsWithRect(CGRect rect) const;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder);
    CFTypeID typeID() const override;

private:
    CFRef<ZBPoint*> origin_;
    CFRef<ZBPoint*> destination_;
};
