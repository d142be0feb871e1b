// Boxed values: a point kept as an object, so that lists of points can live in arrays.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/base.h"

class NSValue : public NSObject {
public:
    // Autoreleased.
    static NSValue* valueWithCGPoint(CGPoint point);
    CGPoint CGPointValue() const { return point_; }

    // Equal to another value of the same point.
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    explicit NSValue(CGPoint point) : point_(point) {}
    CGPoint point_;
};
