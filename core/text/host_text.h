// Text drawn and measured at QuickDraw positions on the host windows: one line with its baseline at
// (x, y) from the top of a target of flip height H, or a text wrapped in a box (bottom-left
// rectangles). The NQD__ calls draw into the current Cocoa graphics context in a named font
// ("Geneva" for none; the system font stands in for a font that is not installed); the QDX_ calls
// into a given Core Graphics context in the system font. Sizes are points; a colour of none is
// black. Measure non-zero measures without drawing. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"

// The box of the text laid out in an area 5,000 wide and 500 high; 0 for no text.
CGFloat NQD__StringWidth(CFStringRef text, CFStringRef font, float size);
CGFloat NQD__String_Height(CFStringRef text, CFStringRef font, float size);
// One line with its baseline origin at (x, H - y - 1). box = the line's inked bounds widened by
// 0.4 × size per leading and per trailing space and 0.2 × size; an empty text leaves it. Return 0.
SInt32 NQD__Print_CG(CFStringRef text, double x, double y, CGFloat H, NSRect& box, CFStringRef font, float size,
                     const NSColor* colour, SInt32 measure);
SInt32 NQD__Print(CFStringRef text, double x, double y, CGFloat H, NSRect& box, CFStringRef font, float size,
                  const NSColor* colour, SInt32 measure);
// The text in the colour at the eight positions one pixel around (x, y), a halo for the caller's
// own text on top; box = the bounds of the last copy.
void NQD__Print_Shadow(CFStringRef text, double x, double y, CGFloat H, NSRect& box, CFStringRef font, float size,
                       const NSColor* colour);
// Wrapped in the box from its top, left-aligned or each line centred; the box then keeps its top
// edge and takes the laid-out width and height. Return 0.
SInt32 NQD__Print(CFStringRef text, NSRect& box, CFStringRef font, float size, const NSColor* colour, SInt32 measure);
SInt32 NQD__Print_centered(CFStringRef text, NSRect& box, CFStringRef font, float size, const NSColor* colour,
                           SInt32 measure);

// One line in the system font into the context, its baseline origin at (x - 0.5, H - y); as
// NQD__Print_CG otherwise. Returns 0.
SInt32 QDX_Print(CFStringRef text, double x, double y, CGFloat H, NSRect& box, float size, const NSColor* colour,
                 SInt32 measure, CGContextRef context);
// The measured box of QDX_Print and its width and height; zero for no text.
NSRect QDX_Print_Get_Text_Box(CFStringRef text, float size, CGContextRef context);
CGFloat QDX_StringWidth(CFStringRef text, float size, CGContextRef context);
CGFloat QDX_Font_Height(CFStringRef text, float size, CGContextRef context);
