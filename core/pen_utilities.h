// Pen, colour and rectangle utilities of the older windows: text lines laid out with the pen of the
// current port, shades of colours (each 16-bit component apart, truncated toward zero), shaded
// frames and small rectangle operations. The drawing calls act on the current port. Main thread
// for those; the colour arithmetic and rectangle operations are pure.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/printing.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/controls.h"
#include "platform/toolbox/windows/window.h"

// Text lines: the left margin is h = 6 unless given; the line height is ascent + descent + leading.
inline constexpr SInt16 kTextLineMargin = 6;
SInt32 Get_Line_Height();
void DL(double lines);
void DL(double lines, SInt16 h);
void DownLi(double lines);
void DownLi(double lines, SInt16 h);
// To (h, pen v) when h is not left of the pen.
void Tab(SInt16 h);
void DS(ConstStr255Param text);
// The text stretched to the width drawn 21 times around the pen in the foreground colour (a halo
// two pixels wide for the caller's own text on top); the pen comes back where it was.
void Draw_Text_Background_Shading(ConstStr255Param text, double width);
void Bold();
void Plain();

// Colours.
void Grey(UInt16 level);
void Set_RGB_ForeColor(UInt16 red, UInt16 green, UInt16 blue);
void Set_RGB_BackColor(UInt16 red, UInt16 green, UInt16 blue);
void Set_Grey_RGB_BackColor(UInt16 level);
void RGB_Fore_and_Back_Colour(const RGBColor& colour);
SInt32 Set_Background_Colour_to_Foreground_Colour();
void Set_Random_RGB_ForeColor();
void Set(RGBColor& colour, UInt16 red, UInt16 green, UInt16 blue);
void Copy_RGB(const RGBColor& colour, RGBColor& out);
// out = colour × fraction.
void Get_RGB_Darker_Colour_by_fraction(double fraction, const RGBColor& colour, RGBColor& out);
// out = colour + (65535 - colour) × (1 - fraction): 1 keeps the colour, 0 gives white.
void Get_RGB_Lighter_Colour_by_fraction(double fraction, const RGBColor& colour, RGBColor& out);
void Set_RGBForeColor_Darker(const RGBColor& colour, double fraction);
void Set_RGBForeColor_Lighter(const RGBColor& colour, double fraction);
// The rectangle's outline one pixel wide, from the pen at its top left; and its inside filled, as
// an integer rectangle, with the pen.
void FrameHIRect(CGRect rect);
void PaintHIRect(CGRect rect);
// The older ribbon shading: nothing is drawn.
void Draw_Shaded_Ribbon_background(WindowRef window);
void Draw_Shaded_Ribbon_background(const Rect& r);
// Ends blended drawing: the port's normal pen (size 1, copy mode).
void Blend_Off();
// Has no effect: what follows is drawn opaque.
void Blend_On(double opacity);
// Blends what follows with the opacity (kept to 0..1; 1 gives the largest component value).
void Blend_On_Intel_OK(double opacity);

// Frames and shapes.
// A sunken frame: left and top edges darker, right and bottom lighter than the foreground colour,
// which comes back afterwards. Nothing without a front window.
void FrameRect_depressed(const Rect& r);
void Line(SInt16 ha, SInt16 va, SInt16 hb, SInt16 vb);
// A triangle n lines high with its point at (h, v). Returns 0.
SInt32 Draw_Arrow_Head___pointing_down(SInt16 h, SInt16 v, SInt32 n);
// Horizontal lines from both edges towards the middle, c2 at the edges shading to c1. Returns 0.
SInt32 Draw_OSX_Rect(const Rect& r, const RGBColor& c1, const RGBColor& c2);
// The current clip intersected with r. Returns 0.
SInt32 Intersect_Current_Clip_with_Rect(const Rect& r);
// A new region (the caller disposes of it) w either side of the segment from a to b.
RgnHandle Get_Region_Surrounding_Line(Point a, Point b, SInt16 w);

// The right edge of the control's bounds.
double CONTROL__RHS(HIViewRef control);

// Rectangles.
void Zero_Rect(Rect& r);
void Zero_Rect(PMRect& r);
void Offset_PMRect(PMRect& r, double dh, double dv);
void SetRect_(PMRect& r, double left, double top, double right, double bottom);
void ClipRect_PMRect(const PMRect& r);
void Zero_CGSize(CGSize& size);
void Zero_CGRect(CGRect& rect);
void Zero_NSRect(NSRect& rect);
double q_POINT_distance_between_points(NSPoint a, NSPoint b);
void Centre_Rect_within_Rect(const Rect& outer, Rect& r);
// Centred by the middles of both (the two forms can differ by one pixel). Returns 0.
SInt32 Centre_Rect_within_Rect_v2(const Rect& outer, Rect& r);
SInt32 Centre_Rect_about_Point(Rect& r, Point p);
// Shifted left, up, right, then down as needed to lie in outer; for an r larger than outer the
// top-left corner wins. Returns 0.
SInt32 Move_Rect_Inside_Rect_if_necessary(const Rect& outer, Rect& r);
// Scaled down (never up) to fit in outer and centred in it; returns the scale.
double Shrink_Rect_To_Fit_Inside_Rect(Rect& r, const Rect& outer);
// {0, 0, 0, 0} when they do not overlap; touching rectangles give an empty rectangle.
Rect Get_Rect_Intersection(const Rect& a, const Rect& b);
