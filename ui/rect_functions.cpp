#include "ui/rect_functions.h"

#include "ui/logging.h"

NSRect q_RECT_set_edge_to_location(NSRect rect, int edge, CGFloat location)
{
    switch (edge) {
    case NSMinXEdge:
        rect.size.width += rect.origin.x - location;
        rect.origin.x = location;
        break;
    case NSMinYEdge:
        rect.size.height += rect.origin.y - location;
        rect.origin.y = location;
        break;
    case NSMaxXEdge:
        rect.size.width = location - rect.origin.x;
        break;
    case NSMaxYEdge:
        rect.size.height = location - rect.origin.y;
        break;
    default:
        XBLogError("%i is not a valid NSRectEdge value", edge);
        break;
    }
    return rect;
}

NSRect q_RECT_set_corner_to_point(NSRect rect, int corner, NSPoint point)
{
    if (corner < q_RECT_corner_MinXMinY || corner > q_RECT_corner_MaxXMaxY) {
        XBLogError("%i is not a valid q_RECT_corner", corner);
        return rect;
    }
    const bool minX = corner == q_RECT_corner_MinXMinY || corner == q_RECT_corner_MinXMaxY;
    const bool minY = corner == q_RECT_corner_MinXMinY || corner == q_RECT_corner_MaxXMinY;
    rect = q_RECT_set_edge_to_location(rect, minX ? NSMinXEdge : NSMaxXEdge, point.x);
    return q_RECT_set_edge_to_location(rect, minY ? NSMinYEdge : NSMaxYEdge, point.y);
}
