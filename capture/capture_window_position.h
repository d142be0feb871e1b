// Where the oldest capture window last stood: its rectangle in global screen coordinates, kept in
// the preferences folder as the file "GZ record window 4" (type 'pref', the program's creator):
// top, left, bottom and right in decimal, each followed by a carriage return. The file is written
// whole to a fresh file that replaces the old one, so a failed write keeps the previous position.
// Main thread.
#pragma once

#include "platform/toolbox/quickdraw.h"

// The rectangle to remember of a window whose content stands at the global rectangle and shows
// its preview at the preview rectangle: a window parked off screen (left at -2000 or less) is
// moved back 5000 points right and down; a 385- or 321-wide preview takes 1 from the right edge,
// a 289- or 241-high one 1 from the bottom.
Rect capturingWindowPositionToRemember(Rect globalContent, Rect preview);
// 1 when written, 0 when not.
SInt32 Save_capturing_Window_Rect_Position_To_File(const Rect& rect);
// Sets the rectangle to zeros, then reads it: 0 when the file held four numbers (a fraction is cut
// off), -1 otherwise (a missing folder or file, a short or damaged file: the rectangle stays zero).
SInt32 Get_capturing_Window_Position_from_File(Rect* rect);
