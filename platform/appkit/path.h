// Quartz paths as lists of elements: subpaths of moves, lines, quadratic and cubic curves and
// closes, in user units; the affine transformations that move them; and the context calls that
// draw them. The caller keeps the list; these calls only read it.
#pragma once

#include "platform/appkit/geometry.h"

#include <array>
#include <vector>

struct CGContext;
using CGContextRef = CGContext*;

// An affine transformation: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct CGAffineTransform {
    CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};
inline constexpr CGAffineTransform CGAffineTransformIdentity{};
inline CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty)
{
    return {a, b, c, d, tx, ty};
}
inline CGPoint CGPointApplyAffineTransform(CGPoint point, CGAffineTransform t)
{
    return {t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty};
}

// The rectangle that stands for no rectangle (the bounds of nothing): infinite origin, no size.
inline constexpr CGRect CGRectNull{{__builtin_inf(), __builtin_inf()}, {0, 0}};
inline bool CGRectIsNull(CGRect rect) { return rect.origin.x == __builtin_inf() && rect.origin.y == __builtin_inf(); }

enum CGPathElementType : int {
    kCGPathElementMoveToPoint = 0,
    kCGPathElementAddLineToPoint = 1,
    kCGPathElementAddQuadCurveToPoint = 2,   // points: control, end
    kCGPathElementAddCurveToPoint = 3,       // points: control 1, control 2, end
    kCGPathElementCloseSubpath = 4,
};

struct CGPathElement {
    CGPathElementType type;
    std::array<CGPoint, 3> points;   // the first 1, 2 or 3 are used as the type says
};

// Whether the point lies inside the filled path, by the non-zero winding rule or, with evenOdd,
// the even-odd rule; open subpaths count as closed.
bool CGPathElementsContainPoint(const std::vector<CGPathElement>& path, CGPoint point, bool evenOdd);

// Adds the subpaths to the context's current path (graphics.h), through its transformation.
void CGContextAddPathElements(CGContextRef context, const std::vector<CGPathElement>& path);
// Fills the current path by the even-odd rule with the fill colour and empties it.
void CGContextEOFillPath(CGContextRef context);
