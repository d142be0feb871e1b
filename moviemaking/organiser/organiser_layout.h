// The geometry of an organiser window's rows: where the clips of a row stand, the main picture of a
// picture row, the tick box, and whether a row colour is dark. Plain arithmetic on window-local
// rectangles (top, left, bottom, right); no state.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <vector>

// The clip area of a row: the row rectangle from the title list's right-hand side on, inset by 10
// pixels left and right and 3 at the top and bottom, then one pixel taller.
Rect Organiser_Clip_Area(const Rect& row, SInt16 titleListRHS);

// The rectangles of clips of the given lengths (seconds) laid out in the area, where the area's
// width stands for maximum seconds: each clip as wide as its share, one pixel less for the gap to
// the next. All empty when maximum is not above 0.
std::vector<Rect> Organiser_Clip_Rects(const Rect& area, const std::vector<double>& lengths, double maximum);

// The main picture of a picture row: from 4 pixels below the row's top to 3 above its bottom, 1.5
// times as wide as high, centred between the clip area's left edge and the row's right edge but
// kept 6 pixels inside both.
Rect Organiser_Main_Pict_Rect(const Rect& row, SInt16 clipAreaLeft);

// The 10 x 10 tick box centred at the row's vertical middle and at x = separator - icon column -
// tick column / 2.
Rect Organiser_Tick_Box_Rect(const Rect& row, SInt32 separator, SInt32 iconColumnWidth, SInt32 tickColumnWidth);

// Whether text on the colour should be light: red + green + blue below 60000.
bool Organiser_Colour_Is_Dark(const RGBColor& colour);

// Whether the point lies in the rectangle (right and bottom edges excluded).
bool Organiser_Point_In(const Rect& r, Point p);

// The rectangle moved in by d on every side.
Rect Organiser_Inset(const Rect& r, SInt16 d);
// The colour darkened or lightened by the fraction (core/row_colours.h).
RGBColor Organiser_Darker(double fraction, const RGBColor& colour);
RGBColor Organiser_Lighter(double fraction, const RGBColor& colour);

// The vertical scroll offset (0 or below) that brings a row into the content: unchanged when the
// row lies inside, else the least change that shows its bottom, then its top.
SInt32 Organiser_Scroll_Offset_Showing(const Rect& row, const Rect& content, SInt32 offset);
