// Moving one edge or one corner of a rectangle while the opposite one stays where it is. The
// result may have a negative width or height (an edge moved past the opposite one); normalise it
// with CGRectStandardize.
#pragma once

#include "platform/appkit/geometry.h"

// The corners of a rectangle.
enum q_RECT_corner : int {
    q_RECT_corner_MinXMinY = 0,
    q_RECT_corner_MinXMaxY = 1,
    q_RECT_corner_MaxXMinY = 2,
    q_RECT_corner_MaxXMaxY = 3,
};

// An edge number that is not an NSRectEdge is logged and the rectangle returned unchanged.
NSRect q_RECT_set_edge_to_location(NSRect rect, int edge, CGFloat location);
// A corner number that is not a q_RECT_corner is logged and the rectangle returned unchanged.
NSRect q_RECT_set_corner_to_point(NSRect rect, int corner, NSPoint point);
