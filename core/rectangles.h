// Rectangles and points of both kinds that the window code mixes: QuickDraw's integer Rect (top,
// left, bottom, right; y downwards; a point is inside when left <= h < right and top <= v <
// bottom), the floating CGRect (also NSRect and HIRect; never normalised here) and the print
// manager's PMRect. Conversions truncate floating values toward zero. Pure: any thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/printing.h"
#include "platform/toolbox/quickdraw.h"

// The centre point of the rectangle.
inline NSPoint q_RECT__Get_Centre(NSRect rect)
{
    return NSMakePoint(rect.origin.x + rect.size.width * 0.5, rect.origin.y + rect.size.height * 0.5);
}

// Conversions. "flip" forms turn top-left coordinates into bottom-left ones of the given height.
// Plain copies between the floating kinds of one layout; Copy_Rects and Copy_PMRect_to_PMRect take
// the output first.
void Copy_NSRect_to_CGRect(NSRect rect, CGRect& out);
void Copy_CGRect_to_NSRect(CGRect rect, NSRect& out);
CGRect KQCGRect(NSRect rect);
CGRect KQNSRectToCGRect(NSRect rect);
void Copy_HIRect_to_HIRect(CGRect rect, CGRect& out);
void Copy_Rects(Rect& out, const Rect& rect);
void Copy_PMRect_to_PMRect(PMRect& out, const PMRect& rect);
void Copy_Rect_to_HIRect(CGRect& out, const Rect& rect);
void Copy_PMRect_to_HIRect(CGRect& out, const PMRect& rect);
SInt32 Copy_Rect_to_NSRect_with_flip(const Rect& rect, NSRect& out, CGFloat height);
SInt32 Copy_Rect_to_CGRect_with_FLIP(const Rect& rect, CGRect& out, CGFloat height);
// Flipped within the reference rectangle's bottom.
SInt32 Copy_Rect_to_CGRect(const Rect& rect, CGRect& out, const Rect& reference);
// Flipped within the window rectangle's height.
SInt32 Copy_Rect_to_HIRect_with_window_flip(CGRect& out, const Rect& rect, const Rect& window);
SInt32 Copy_NSRect_to_Rect_with_flip(NSRect rect, Rect& out, CGFloat height);
// Each edge beyond 32,000 becomes 32,000.
void Copy_HIRect_to_Rect(Rect& out, CGRect rect);
void Copy_PMRect_to_Rect(Rect& out, const PMRect& rect);
void Copy_Rect_to_PMRect(PMRect& out, const Rect& rect);

// Integer rectangles.
double Get_Rect_width_to_height_ratio(const Rect& rect);
// Left and right, top and bottom exchanged where reversed.
Rect& Sort_out_Rect(Rect& rect);
SInt32 Equal_Rect(const Rect& a, const Rect& b);
SInt32 Equal(const Rect& a, const Rect& b);
SInt32 Equal(long a, long b);
SInt32 Equal(const RGBColor& a, const RGBColor& b);
// Byte strings equal with case and diacritics.
SInt32 Equal_pStr(ConstStr255Param a, ConstStr255Param b);
// The smallest rectangle holding both, an empty one counting with its coordinates.
Rect Get_Bounding_Rect(const Rect& a, const Rect& b);
// Moves the rectangle into the bounds inset by margin (right, left, top, bottom in that order),
// then clamps it into them: wider than the bounds ends on the left edge, taller on the bottom one.
// 1 when it was moved, else 0.
SInt32 Move_Rect_Inside_Rect_If_Necessary(Rect& rect, const Rect& bounds, SInt16 margin);
// Scales width and height together by a power of two so that the height comes closest to the
// target, keeping top and left. Returns 0.
SInt32 Rect_rescale_to_Get_Closest_to_height(Rect& rect, SInt32 height);

// The handle of the rectangle that the point is near within margin, corners first.
enum : SInt32 {
    kEdgeNone = 0,
    kEdgeTop = 1,
    kEdgeLeft = 2,
    kEdgeBottom = 3,
    kEdgeRight = 4,
    kCornerTopLeft = 5,
    kCornerBottomLeft = 6,
    kCornerBottomRight = 7,
    kCornerTopRight = 8,
};
SInt32 Point_Near_Rect_Part(Point point, const Rect& rect, SInt16 margin);
// 1 when the intersection of the regions has a bounding rectangle of some width or height, else 0.
SInt32 Do_Regions_Overlap(RgnHandle a, RgnHandle b);

// Floating rectangles and points; edges count as inside.
SInt32 NSPoint_in_NSRect(NSPoint point, NSRect rect);
double NSPoints__distance_between(NSPoint a, NSPoint b);
// Against the rectangle's origin truncated to whole numbers.
SInt32 Point_in_HIRect(CGRect rect, Point point);
SInt32 NSRect__isEqual(NSRect a, NSRect b);
// Moves inner so that its centre lies on outer's; its size stays.
void NSRect__centre_in_Rect(NSRect outer, NSRect& inner);
// Cuts a side beyond its maximum, keeping the centre. Returns 0.
SInt32 NSRect__Shrink_Rect_to_fit(NSRect& rect, CGFloat width, CGFloat height);
// Shortens the side that makes height / width exceed or fall short of the proportion. -1 for a
// proportion <= 0 (nothing changes), else 0.
SInt32 CGRect__Set_rect_to_this_proportion_by_reducing_longest_proportion_side(CGRect& rect, CGFloat proportion);
// The intersection on whole numbers; all zero when the two do not touch.
void Limit_Rect_To_Rect(CGRect& rect, CGRect bounds);
void Limit_Rect_To_Rect(CGRect& rect, const Rect& bounds);
CGRect& OffsetHIRect(CGRect& rect, CGFloat dx, CGFloat dy);
void InsetHIRect(CGRect& rect, CGFloat dx, CGFloat dy);
