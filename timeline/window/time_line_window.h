// The window side of the timeline object: closing it with everything linked to its window, and
// the view geometry its window asks for.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

// The row name column's width: the setting, never below kMinimumRowNameColumnWidth.
SInt32 row_name_column_width(const Time_Line__& timeline);
// Where the rows are drawn, in window coordinates (all from the window's port size), and its width.
SInt32 Get_Width_of_Content_Display_Rect(const Time_Line__& timeline);
// The grip between the row name column and the rows, in the header band.
void Get_Code_Instance_Dividor_Rect(const Time_Line__& timeline, Rect& r);
// A timeline being deleted (see window_closing and window_closed of ModelServices::TimelineWindow):
// what is linked to its window lets go before its rows are freed; then its controls and the window
// go.
void Close_Timeline_Window(Time_Line__& timeline);
void Dispose_Timeline_Window(Time_Line__& timeline);
// Empties the window's ribbon button slots (the window defines none). 0.
SInt32 Initialise_Buttons(Time_Line__& timeline);
// Releases the zoom buttons and the controller (the window stays).
void Release_Window_Controls(Time_Line__& timeline);

// Keeps the rows from being scrolled further up than the last row needs.
void UpdateOffsetContentOfCodeArea(Time_Line__& timeline);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
void Get_Content_Display_Rect(const Time_Line__& timeline, Rect& r);
