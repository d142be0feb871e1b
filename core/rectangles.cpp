#include "core/rectangles.h"

#include "core/text/bytestrings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr SInt16 kLargestEdge = 32000;
constexpr int kMostRescaleSteps = 1000;

SInt16 edge(double value)
{
    return static_cast<SInt16>(std::trunc(value));
}

CGRect flipped(const Rect& rect, CGFloat height)
{
    return CGRectMake(rect.left, height - rect.bottom, rect.right - rect.left, rect.bottom - rect.top);
}

// Whether lower <= value < lower + 2 * margin around centre.
bool near(SInt32 value, SInt32 centre, SInt32 margin)
{
    return value >= centre - margin && value < centre + margin;
}

bool within(SInt32 value, SInt32 low, SInt32 high)
{
    return value >= low && value < high;
}

}  // namespace

void Copy_Rect_to_HIRect(CGRect& out, const Rect& rect)
{
    out = CGRectMake(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void Copy_PMRect_to_HIRect(CGRect& out, const PMRect& rect)
{
    out = CGRectMake(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

SInt32 Copy_Rect_to_NSRect_with_flip(const Rect& rect, NSRect& out, CGFloat height)
{
    out = flipped(rect, height);
    return 0;
}

SInt32 Copy_Rect_to_CGRect_with_FLIP(const Rect& rect, CGRect& out, CGFloat height)
{
    out = flipped(rect, height);
    return 0;
}

SInt32 Copy_Rect_to_CGRect(const Rect& rect, CGRect& out, const Rect& reference)
{
    out = flipped(rect, reference.bottom);
    return 0;
}

SInt32 Copy_Rect_to_HIRect_with_window_flip(CGRect& out, const Rect& rect, const Rect& window)
{
    out = flipped(rect, window.bottom - window.top);
    return 0;
}

SInt32 Copy_NSRect_to_Rect_with_flip(NSRect rect, Rect& out, CGFloat height)
{
    out.left = edge(rect.origin.x);
    out.top = edge(height - rect.origin.y - rect.size.height);
    out.bottom = edge(height - rect.origin.y);
    out.right = edge(out.left + rect.size.width);
    return 0;
}

void Copy_HIRect_to_Rect(Rect& out, CGRect rect)
{
    const auto limited = [](double value) { return edge(std::min<double>(value, kLargestEdge)); };
    out.left = limited(rect.origin.x);
    out.top = limited(rect.origin.y);
    out.right = limited(rect.origin.x + rect.size.width);
    out.bottom = limited(rect.origin.y + rect.size.height);
}

void Copy_PMRect_to_Rect(Rect& out, const PMRect& rect)
{
    out = Rect{edge(rect.top), edge(rect.left), edge(rect.bottom), edge(rect.right)};
}

void Copy_Rect_to_PMRect(PMRect& out, const Rect& rect)
{
    out = PMRect{double(rect.top), double(rect.left), double(rect.bottom), double(rect.right)};
}

double Get_Rect_width_to_height_ratio(const Rect& rect)
{
    return double(rect.right - rect.left) / double(rect.bottom - rect.top);
}

Rect& Sort_out_Rect(Rect& rect)
{
    if (rect.right < rect.left)
        std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top)
        std::swap(rect.top, rect.bottom);
    return rect;
}

SInt32 Equal_Rect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

SInt32 Equal(const Rect& a, const Rect& b)
{
    return Equal_Rect(a, b);
}

SInt32 Equal(long a, long b)
{
    return a == b;
}

SInt32 Equal(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

SInt32 Equal_pStr(ConstStr255Param a, ConstStr255Param b)
{
    return EqualString_(a, b, true);
}

Rect Get_Bounding_Rect(const Rect& a, const Rect& b)
{
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

SInt32 Move_Rect_Inside_Rect_If_Necessary(Rect& rect, const Rect& bounds, SInt16 margin)
{
    const Rect b{SInt16(bounds.top + margin), SInt16(bounds.left + margin), SInt16(bounds.bottom - margin),
                 SInt16(bounds.right - margin)};
    const Rect before = rect;
    const auto shift = [&rect](SInt32 dv, SInt32 dh) {
        rect = Rect{SInt16(rect.top + dv), SInt16(rect.left + dh), SInt16(rect.bottom + dv), SInt16(rect.right + dh)};
    };
    if (rect.right > b.right)
        shift(0, b.right - rect.right);
    if (rect.left < b.left)
        shift(0, b.left - rect.left);
    if (rect.top < b.top)
        shift(b.top - rect.top, 0);
    if (rect.bottom > b.bottom)
        shift(b.bottom - rect.bottom, 0);
    const SInt32 moved = !Equal_Rect(before, rect);
    rect = Rect{std::max(rect.top, b.top), std::max(rect.left, b.left), std::min(rect.bottom, b.bottom),
                std::min(rect.right, b.right)};
    return moved;
}

SInt32 Rect_rescale_to_Get_Closest_to_height(Rect& rect, SInt32 height)
{
    double width = std::max(1, rect.right - rect.left);
    double tall = std::max(1, rect.bottom - rect.top);
    double bestWidth = width, bestHeight = tall;
    const auto consider = [&] {
        if (std::abs(tall - height) < std::abs(bestHeight - height)) {
            bestWidth = width;
            bestHeight = tall;
        }
    };
    int steps = 0;
    for (; tall > height && steps < kMostRescaleSteps; ++steps) {
        width /= 2;
        tall /= 2;
        consider();
    }
    for (; tall < height && steps < kMostRescaleSteps; ++steps) {
        width *= 2;
        tall *= 2;
        consider();
    }
    rect.right = edge(rect.left + bestWidth);
    rect.bottom = edge(rect.top + bestHeight);
    return 0;
}

SInt32 Point_Near_Rect_Part(Point point, const Rect& r, SInt16 margin)
{
    const SInt32 v = point.v, h = point.h, m = margin;
    if (!within(v, r.top - m, r.bottom + m) || !within(h, r.left - m, r.right + m))
        return kEdgeNone;
    const std::pair<bool, SInt32> parts[] = {
        {near(v, r.top, m) && near(h, r.left, m), kCornerTopLeft},
        {near(v, r.bottom, m) && near(h, r.left, m), kCornerBottomLeft},
        {near(v, r.bottom, m) && near(h, r.right, m), kCornerBottomRight},
        {near(v, r.top, m) && near(h, r.right, m), kCornerTopRight},
        {near(v, r.top, m) && within(h, r.left, r.right), kEdgeTop},
        {near(v, r.bottom, m) && within(h, r.left, r.right), kEdgeBottom},
        {near(h, r.left, m) && within(v, r.top, r.bottom), kEdgeLeft},
        {near(h, r.right, m) && within(v, r.top, r.bottom), kEdgeRight},
    };
    for (const auto& [hit, part] : parts)
        if (hit)
            return part;
    return kEdgeNone;
}

SInt32 NSPoint_in_NSRect(NSPoint point, NSRect rect)
{
    return point.x >= rect.origin.x && point.x <= rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y <= rect.origin.y + rect.size.height;
}

double NSPoints__distance_between(NSPoint a, NSPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

SInt32 Point_in_HIRect(CGRect rect, Point point)
{
    const double x = std::trunc(rect.origin.x), y = std::trunc(rect.origin.y);
    return point.h >= x && point.h <= x + rect.size.width && point.v >= y && point.v <= y + rect.size.height;
}

SInt32 NSRect__isEqual(NSRect a, NSRect b)
{
    return a == b;
}

void NSRect__centre_in_Rect(NSRect outer, NSRect& inner)
{
    inner.origin.x = outer.origin.x + outer.size.width * 0.5 - inner.size.width * 0.5;
    inner.origin.y = outer.origin.y + outer.size.height * 0.5 - inner.size.height * 0.5;
}

SInt32 NSRect__Shrink_Rect_to_fit(NSRect& rect, CGFloat width, CGFloat height)
{
    if (rect.size.width > width) {
        rect.origin.x += (rect.size.width - width) / 2;
        rect.size.width = width;
    }
    if (rect.size.height > height) {
        rect.origin.y += (rect.size.height - height) / 2;
        rect.size.height = height;
    }
    return 0;
}

SInt32 CGRect__Set_rect_to_this_proportion_by_reducing_longest_proportion_side(CGRect& rect, CGFloat proportion)
{
    if (proportion <= 0)
        return -1;
    const double ratio = rect.size.height / rect.size.width;
    if (ratio > proportion)
        rect.size.height = rect.size.width * proportion;
    else if (ratio < proportion)
        rect.size.width = rect.size.height / proportion;
    return 0;
}

void Limit_Rect_To_Rect(CGRect& rect, CGRect bounds)
{
    const double left = std::max(std::trunc(rect.origin.x), std::trunc(bounds.origin.x));
    const double top = std::max(std::trunc(rect.origin.y), std::trunc(bounds.origin.y));
    const double right =
        std::min(std::trunc(rect.origin.x + rect.size.width), std::trunc(bounds.origin.x + bounds.size.width));
    const double bottom =
        std::min(std::trunc(rect.origin.y + rect.size.height), std::trunc(bounds.origin.y + bounds.size.height));
    rect = right < left || bottom < top ? CGRectZero : CGRectMake(left, top, right - left, bottom - top);
}

void Limit_Rect_To_Rect(CGRect& rect, const Rect& bounds)
{
    CGRect floating;
    Copy_Rect_to_HIRect(floating, bounds);
    Limit_Rect_To_Rect(rect, floating);
}

CGRect& OffsetHIRect(CGRect& rect, CGFloat dx, CGFloat dy)
{
    rect.origin.x += dx;
    rect.origin.y += dy;
    return rect;
}

void InsetHIRect(CGRect& rect, CGFloat dx, CGFloat dy)
{
    OffsetHIRect(rect, dx, dy);
    rect.size.width -= 2 * dx;
    rect.size.height -= 2 * dy;
}

void Copy_NSRect_to_CGRect(NSRect rect, CGRect& out)
{
    out = rect;
}

void Copy_CGRect_to_NSRect(CGRect rect, NSRect& out)
{
    out = rect;
}

CGRect KQCGRect(NSRect rect)
{
    return rect;
}

CGRect KQNSRectToCGRect(NSRect rect)
{
    return rect;
}

void Copy_HIRect_to_HIRect(CGRect rect, CGRect& out)
{
    out = rect;
}

void Copy_Rects(Rect& out, const Rect& rect)
{
    out = rect;
}

void Copy_PMRect_to_PMRect(PMRect& out, const PMRect& rect)
{
    out = rect;
}

SInt32 Do_Regions_Overlap(RgnHandle a, RgnHandle b)
{
    if (!a || !b)
        return 0;
    RgnHandle both = NewRgn();
    SectRgn(a, b, both);
    Rect bounds{};
    GetRegionBounds(both, &bounds);
    DisposeRgn(both);
    return bounds.right - bounds.left != 0 || bounds.bottom - bounds.top != 0 ? 1 : 0;
}
