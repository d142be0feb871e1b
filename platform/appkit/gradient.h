// Linear gradients of the Cocoa drawing calls: colours at locations from 0 to 1, drawn into a
// rectangle of the current graphics context along an angle (degrees, counter-clockwise from the
// positive x axis of the user space, so that 90 runs from the bottom to the top of an unflipped
// view and from the top to the bottom of a flipped one). Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/geometry.h"
#include "platform/cf/base.h"

#include <utility>
#include <vector>

class NSGradient : public NSObject {
public:
    // The creator holds one reference; the colours are retained. Locations outside 0 to 1 are
    // taken to the nearest end.
    NSGradient(NSColor* start, NSColor* end);
    explicit NSGradient(const std::vector<std::pair<NSColor*, CGFloat>>& stops);
    ~NSGradient() override;
    CFTypeID typeID() const override;

    // Fills the rectangle, the first colour at the edge the angle starts from; nothing without a
    // current context or stops.
    void drawInRect_angle(NSRect rect, CGFloat angle) const;
    // The colours with their locations, in order.
    const std::vector<std::pair<NSColor*, CGFloat>>& colorStops() const { return stops_; }

private:
    std::vector<std::pair<NSColor*, CGFloat>> stops_;
};
