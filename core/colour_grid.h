// The colour grid of the colour chooser: columns × rows boxes, counted from 1. Column 1 is a grey
// ramp from white in row 1 to black in the last row; every other column is a hue of the colour
// ring (red first), lightest in row 1 and darkest in the last row.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

// The hue-ring profile at an angle in degrees: 0 up to 60, 1 from 60 to 180, 0 down to 240 and
// after; angles are first brought into 0..360.
double Get_Green_colour_index_01_for_degree(double degrees);
// The fully saturated hue at an angle: 0 red, 60 yellow, 120 green, 240 blue.
RGBColor Get_RGB_Outside_Colour_Ring_from_degree(double degrees);
// The colour at (x, y) of the unit square: x the hue (0..1 of the ring), y the lightness (0 white,
// 0.5 the pure hue, 1 black); values outside 0..1 count as 0 (x above 1 as 0 degrees).
RGBColor Get_Color_in_2D_01_space(double x, double y);
// The colour of box (column, row) of a grid of rows × columns, darkened to 0.7 when dim is not 0.
RGBColor Get_RGBColour_for_box(SInt32 column, SInt32 row, SInt32 rows, SInt32 columns, double dim);
// The box whose colour is nearest to the colour (the smallest sum of the absolute differences of
// the components), rows from 1 and columns from 1 within each, the first on ties. Column and row
// are left as they were for a grid without rows or columns. 0.
SInt32 Get_Box_for_Colour(SInt32& column, SInt32& row, const RGBColor& colour, SInt32 rows, SInt32 columns);
