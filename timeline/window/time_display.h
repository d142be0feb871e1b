// The current time display in the row-name header of a timeline window, and its popup menu.
// Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

class Time_Line__;

// Draws the movie's time (or timecode) there: at most once every 4 ticks and only when the movie
// moved, unless forced or the mouse button is down. The rectangle is cleared.
void Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window(Time_Line__& timeline, Rect& out, SInt32 force);
void Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window__Part_2__805(Time_Line__& timeline,
                                                                                 CFStringRef text, const Rect& r,
                                                                                 long negative);
// The popup of the time display at a local point: movie time or timecode, the time offset, the
// timecode sheet, removing the timecode track, frames or hundredths. 0.
SInt32 Do_PopUp_Menu__in_Timeline_TIME_Display(Time_Line__& timeline, Point where);
