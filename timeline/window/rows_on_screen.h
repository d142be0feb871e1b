// Where the rows and instances of a timeline lie in its window, which instance a point hits, and
// the order in which rows and their instances are painted.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

#include <vector>

class Time_Line__;
struct Rect_double;

// Rectangles of a row (from 1); all zeros for a row out of range.
void Get_Line_Rect_Instances(const Time_Line__& timeline, SInt32 row, Rect& r);
Rect Get_Full_Row_Rect(const Time_Line__& timeline, SInt32 row);
void Get_Line_Rect_for_Category(const Time_Line__& timeline, SInt32 row, Rect& r);
void ROW_THUMB__Get_Row_Move_Thumb_Rect(const Time_Line__& timeline, SInt32 row, Rect& r);
// The box of an instance from its times (one pixel inside the strip at the top, two at the
// bottom, at least one pixel wide, x clamped to -30000..30000); all zeros when both times are 0.
void Get_Instance_Rect_from_Times(const Time_Line__& timeline, SInt32 row, double start, double end, Rect& r,
                                  Rect_double& rd);
// The instance whose box holds the point (the last painted wins), 0 for none.
void Get_Instance_Clicked_In(const Time_Line__& timeline, SInt32 row, Point where, SInt32& instance);
// The instance near the point (margins of up to 2 pixels into the gaps; the earlier instance
// wins) and its zone: 1 start edge, 2 end edge, 3 middle; 0, 0 for none.
void Get_Instance_Clicked_In_Approximately(const Time_Line__& timeline, SInt32 row, Point where, SInt32& instance,
                                           SInt32& zone);
void Draw_Visible_Code_Rows_and_Categories_row_First(Time_Line__& timeline, SInt32 row);
// Redraws those of the rows that are on screen, in one drawing pass.
void Draw_Row_Instances(Time_Line__& timeline, SInt32 row);
void Draw_Any_Instance_Being_Inserted(Time_Line__& timeline, SInt32 row);
void Draw_Move_INSTANCEs_Blended_if_necessary(Time_Line__& timeline);
void Draw_Darker_Area_Below_Rows(Time_Line__& timeline);
void Get_Visible_Code_Instances_Rows(const Time_Line__& timeline, SInt32& first, SInt32& last);
void Draw_TimeLine_CodeWindow_Area(Time_Line__& timeline, long ignored);
void Draw_Visible_Code_Rows_and_Categories(Time_Line__& timeline);

// Redraws those of the rows that are on screen, in one drawing pass.
void Draw_Rows_on_Screen(Time_Line__& timeline, const std::vector<SInt32>& rows);
void Draw_Row(Time_Line__& timeline, SInt32 row, SInt32 extra_instance);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
void Get_Instance_rect(const Time_Line__& timeline, SInt32 row, SInt32 instance, Rect& r);
bool Scroll_Row_into_View_as_required(Time_Line__& timeline, SInt32 row);
