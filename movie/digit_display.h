// The digit display: times drawn as stroked characters (digits, "+", "-", ".", ":") on a row of
// equal cells, optionally slanted. A cell is (x, y, width, height) with y upwards; line widths are
// in cell widths. Any other character leaves its cell empty. Main thread.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"

#include <vector>

// The strokes of the character in the cell: each stroke a polyline in the cell's coordinates,
// kept inside the cell for the line width (round ends included) and leaning right by slant x the
// height; none for a character outside the table.
std::vector<std::vector<CGPoint>> DIGITAL_NUMBER_DISPLAY__Character_Strokes(UniChar character, double lineWidth,
                                                                           CGRect cell, double slant);
// The cell of each character of the text: one cell width and gap apart, "." and ":" drawn closer
// to their neighbours by 2 x gap / 1.1 cell widths.
std::vector<CGRect> DIGITAL_NUMBER_DISPLAY__Character_Cells(CFStringRef text, double gap, CGRect cell);
// Strokes the character with round ends and joins in the stroke colour. 0.
SInt32 DIGITAL_NUMBER_DISPLAY__Draw_CHARACTER_v2(CGContextRef context, UniChar character, double lineWidth, CGRect cell,
                                                double slant);
// Strokes the text's characters in their cells; nothing for a null text. 0.
SInt32 DIGITAL_NUMBER_DISPLAY__Draw_STRING_v3__805(CGContextRef context, CFStringRef text, double gap, double lineWidth,
                                                  CGRect cell, double slant);
