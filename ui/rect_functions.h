// Rectangles and colours of the Cocoa windows. Moving one edge or one corner of a rectangle while
// the opposite one stays where it is may give a negative width or height (an edge moved past the
// opposite one); q_RECT_normalize makes them positive. Pure: any thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/toolbox/quickdraw.h"

class NSColor;

// QuickDraw to Cocoa: x the left edge, y the top edge when topDown, else the bottom edge; width
// and height the distances between the edges.
NSRect q_RECT_NSRect_from_Rect(const Rect& rect, bool topDown);
// Cocoa to QuickDraw, each edge truncated toward zero to 16 bits: with topDown the top is y and
// the bottom y + height, else the other way round.
Rect q_RECT_Rect_from_NSRect(NSRect rect, bool topDown);
// A negative width or height made positive, the origin moved by it.
inline NSRect q_RECT_normalize(NSRect rect) { return CGRectStandardize(rect); }
// The rectangle spanned by two points.
NSRect q_RECT_rect_between_points(NSPoint a, NSPoint b);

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

// Half the distance of the two colours' red, green, blue and alpha components: 0 for equal
// colours, 1 when either is missing.
float q_COLOR_difference_between_NSColors(const NSColor* a, const NSColor* b);
