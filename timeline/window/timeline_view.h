// The view of a timeline window (start, play-head and end in seconds), its conversions between
// times and pixels, the layout of the window's areas and the hit test over them.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

// The whole movie in view, play-head 0; movie_duration becomes the movie's duration.
void MOVIE__Reset_Active_Movie_Segment_if_required(Time_Line__& timeline);
// Time <-> x over the usable width of the time bar (the play-head's half width kept free at
// both ends). fraction is the time's place in the view, 0 at the start and 1 at the end.
double Get_Timeline_Cursor_X_Position_given_Time(const Time_Line__& timeline, double time, double& fraction);
double Get_Time_on_TimeBar_for_Point(const Time_Line__& timeline, Point where);
// Areas of the window, each from the port rectangle.
void Get_Code_Wind_Ribbon_Rect(const Time_Line__& timeline, Rect& r);
void Get_Code_Wind_Message_Rect(const Time_Line__& timeline, Rect& r);
void Get_Category_List_Header_Rect(const Time_Line__& timeline, Rect& r);
void Get_Time_Bar_Rect(const Time_Line__& timeline, Rect& r);
void Get_Tab_Strip_Rect(const Time_Line__& timeline, Rect& r);
void Get_Category_List_Rect(const Time_Line__& timeline, Rect& r);
void Get_Category_List_and_Code_rows_Rect(const Time_Line__& timeline, Rect& r);
void Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(const Time_Line__& timeline, Rect& r);
void Get_Vertical_Horizontal_scroll_bar_Rects(const Time_Line__& timeline, Rect& vertical, Rect& horizontal);
SInt32 Get_Overall_Height_of_Output_Display(const Time_Line__& timeline);
SInt32 Get_Height_of_Content_Display_Rect(const Time_Line__& timeline);
SInt32 Get_Gap_Between_Bottom_Row_and_Bottom_of_Content(Time_Line__& timeline);
// row from 1 (0 above the rows or past the last, then below = 1); part 1 the move thumb,
// 2 the rest of the name cell, 3 the rows area.
void Get_Row_Point_Is_In(const Time_Line__& timeline, Point where, SInt32& row, SInt32& part, SInt32& below);
// 6 divider, 2 ribbon, 1 time bar, 3 row-name column, 5 rows, 4 row-name header, 7 zoom
// control, 8 tab strip, 0 elsewhere; the first match wins.
SInt32 Get_the_Content_Area_Point_Is_In(const Time_Line__& timeline, Point where);

// The whole movie in view, play-head 0; movie_duration becomes the movie's duration.
void Initialise_Code_Instance_Attached_Movie_Times(Time_Line__& timeline);
void Limit_Minimum_Vertical_Scroll_Offset(Time_Line__& timeline);

class Source_Movie_Class__;
struct MovieRecord;
using Movie = MovieRecord*;

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
Source_Movie_Class__* Get_Source_Movie_Class(const Time_Line__& timeline);
Movie Get_Source_QuickTime_Movie(const Time_Line__& timeline);
SInt32 Get_Movie_Times(Time_Line__& timeline, double& start, double& play, double& end);
SInt32 Set_Movie_Times(Time_Line__& timeline, double& start, double& play, double& end, SInt32 keep_span);
