// Value types of the Cocoa and Core Graphics side: the integer types, and points, sizes and
// rectangles in floating point in the bottom-left system (y grows upwards; screen frames have
// their origin at the bottom-left corner of screen 0). One set of types serves both names
// (CGRect is NSRect).
#pragma once

using NSInteger = long;
using NSUInteger = unsigned long;
using CGFloat = double;

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
};

using NSPoint = CGPoint;
using NSSize = CGSize;
using NSRect = CGRect;

// The edges of a rectangle.
enum NSRectEdge : int { NSMinXEdge = 0, NSMinYEdge = 1, NSMaxXEdge = 2, NSMaxYEdge = 3 };

inline constexpr CGRect CGRectZero{};
inline constexpr NSRect NSZeroRect{};

inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
inline CGSize CGSizeMake(CGFloat width, CGFloat height) { return {width, height}; }
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) { return {{x, y}, {width, height}}; }
inline NSPoint NSMakePoint(CGFloat x, CGFloat y) { return {x, y}; }
inline NSSize NSMakeSize(CGFloat width, CGFloat height) { return {width, height}; }
inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height) { return CGRectMake(x, y, width, height); }

inline bool operator==(const CGPoint& a, const CGPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const CGSize& a, const CGSize& b) { return a.width == b.width && a.height == b.height; }
inline bool operator==(const CGRect& a, const CGRect& b) { return a.origin == b.origin && a.size == b.size; }

inline bool NSEqualRects(const NSRect& a, const NSRect& b) { return a == b; }
inline bool CGRectEqualToRect(const CGRect& a, const CGRect& b) { return a == b; }

// The smallest rectangle of whole numbers that contains the rectangle (a negative size first
// turned positive).
CGRect CGRectIntegral(CGRect rect);
// The rectangle with a negative width or height made positive, its origin moved by it.
CGRect CGRectStandardize(CGRect rect);
// Whether the standardized rectangle has no area.
bool CGRectIsEmpty(CGRect rect);
// The smallest rectangle that holds both; a rectangle without area counts as absent.
CGRect CGRectUnion(CGRect a, CGRect b);
// The smallest rectangle that holds both, a rectangle without area counting as its corner points
// (the union of the drawing objects' frames, which reaches the origin from the zero rectangle).
CGRect CGRectSpanning(CGRect a, CGRect b);
// The area both share; CGRectZero when none.
CGRect CGRectIntersection(CGRect a, CGRect b);
// Whether the two share some area.
bool CGRectIntersectsRect(CGRect a, CGRect b);
// The rectangle moved, or grown by dx and dy on each side (shrunk for negative values).
CGRect CGRectOffset(CGRect rect, CGFloat dx, CGFloat dy);
CGRect CGRectInset(CGRect rect, CGFloat dx, CGFloat dy);
inline NSRect NSUnionRect(NSRect a, NSRect b) { return CGRectUnion(a, b); }
inline bool NSIntersectsRect(NSRect a, NSRect b) { return CGRectIntersectsRect(a, b); }
inline NSRect NSOffsetRect(NSRect rect, CGFloat dx, CGFloat dy) { return CGRectOffset(rect, dx, dy); }
inline NSRect NSInsetRect(NSRect rect, CGFloat dx, CGFloat dy) { return CGRectInset(rect, dx, dy); }
inline CGFloat NSMinX(NSRect rect) { return rect.origin.x; }
inline CGFloat NSMinY(NSRect rect) { return rect.origin.y; }
inline CGFloat NSMaxX(NSRect rect) { return rect.origin.x + rect.size.width; }
inline CGFloat NSMaxY(NSRect rect) { return rect.origin.y + rect.size.height; }
inline CGFloat NSMidX(NSRect rect) { return rect.origin.x + rect.size.width / 2; }
inline CGFloat NSMidY(NSRect rect) { return rect.origin.y + rect.size.height / 2; }
inline bool NSIsEmptyRect(NSRect rect) { return CGRectIsEmpty(rect); }
