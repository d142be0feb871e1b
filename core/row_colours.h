// The fixed palette of colours shared by code buttons and timeline rows, numbered from 1 to 20.
// No state: any thread.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

// colour = the palette's colour of that number; any other number gives grey 30000, 30000, 30000.
void Get_RTC_Button_or_TiLi_row_Color_by_Number(SInt32 number, RGBColor& colour);

// Shades of a 16-bit colour, each component truncated. Darker: c x fraction. Lighter:
// c + (65535 - c) x (1 - fraction), so that fraction 1 keeps the colour and 0 gives white.
void Get_RGB_Darker_Colour_by_fraction(double fraction, const RGBColor& colour, RGBColor& out);
void Get_RGB_Lighter_Colour_by_fraction(double fraction, const RGBColor& colour, RGBColor& out);
