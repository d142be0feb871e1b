// The left column of a timeline window: each row's name cell, with its numbered move thumb and its
// name on the row's colour, and the backgrounds of the row lines. All draw inside the timeline's
// drawing pass (or begin one); rows out of range are ignored.
#pragma once

#include "model/timeline/time_line.h"

// The row's name cell: its background, thumb and name; 0.
SInt32 Draw_Category(Time_Line__& timeline, SInt32 row);
void ROW_THUMB__Draw(Time_Line__& timeline, SInt32 row, SInt32 selected);
// A row's name cell (name_cell 1, from c_row_name_indent) or instance line (0, one pixel wider) in
// the row's colour, clipped to the rows area; only a name cell shows the selection.
void Draw_Row_or_Category_Inside_Background(Time_Line__& timeline, SInt32 row, const Rect& r, SInt32 selected,
                                            SInt32 name_cell);
void Draw_Category_grey_Background(Time_Line__& timeline, SInt32 row, const Rect& r, SInt32 selected);
void Draw_Row_Name(Time_Line__& timeline, SInt32 row, const Rect& r, SInt32 baseline);
// The row's name with its baseline at (x, y) in port coordinates, in the colour at the size.
void Draw_Name_of_Category(const Time_Line__& timeline, SInt32 row, double x, double y, double size,
                           const RGBColor& colour, CGContextRef context);

// (row_name_column.cpp) The row-number column (the thumbs left of the names) becomes as wide
// as the digits of the row count plus 4, in widths of "0" at the row-number size; the width.
SInt32 ROW_THUMB__Reset_to_Max_Row_Number(Time_Line__& timeline);
// (row_name_column.cpp) Widens the row name column (never narrows it) to the widest of the rows'
// needs, each its name, its number, the row-number column and " 00." at size 12; at most 300.
void Set_Category_list_width_to_max_category_name(Time_Line__& timeline);
