#include "ui/rect_functions.h"

#include "core/cocoa_support.h"
#include "platform/appkit/color.h"
#include "core/logging.h"

#include <algorithm>
#include <cmath>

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

NSRect q_RECT_NSRect_from_Rect(const Rect& rect, bool topDown)
{
    return NSMakeRect(rect.left, topDown ? rect.top : rect.bottom, std::abs(rect.right - rect.left),
                      std::abs(rect.bottom - rect.top));
}

Rect q_RECT_Rect_from_NSRect(NSRect rect, bool topDown)
{
    const auto edge = [](CGFloat value) { return static_cast<SInt16>(std::trunc(value)); };
    const SInt16 low = edge(rect.origin.y);
    const SInt16 high = edge(rect.origin.y + rect.size.height);
    return Rect{topDown ? low : high, edge(rect.origin.x), topDown ? high : low, edge(rect.origin.x + rect.size.width)};
}

NSRect q_RECT_rect_between_points(NSPoint a, NSPoint b)
{
    return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

float q_COLOR_difference_between_NSColors(const NSColor* a, const NSColor* b)
{
    if (!a || !b)
        return 1.0f;
    if (a == b || a->isEqual(b))
        return 0.0f;
    const auto squared = [](CGFloat x, CGFloat y) { return static_cast<float>((x - y) * (x - y)); };
    const float sum = squared(a->redComponent(), b->redComponent()) + squared(a->greenComponent(), b->greenComponent()) +
                      squared(a->blueComponent(), b->blueComponent()) + squared(a->alphaComponent(), b->alphaComponent());
    const auto difference = static_cast<float>(0.5 * std::sqrt(static_cast<double>(sum)));
    if (!(difference >= 0.0f && difference <= 1.0f))
        core::cocoa::assertionFailed("diff >= 0.0 && diff <= 1.0");
    return difference;
}
