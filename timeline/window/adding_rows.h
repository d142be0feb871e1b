// The commands that add rows to the front timeline window. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;
// "Add row": an empty row below the first selected row, with the row name panel open on it.
// Without a timeline window: the message "There is no Timeline window available.".
void Do_Add_Empty_Row_from_Menu();
// "New merged row": a new last row holding the selected instances, with the row name panel open
// on it; the same message without a timeline window.
void Do_Add_ROW_PLUS_from_Menu();
// Adds a row to the timeline of the window and redraws: 1, or 0 for a window without a timeline.
SInt32 Add_Row_To_Code_Instance_Window(WindowRef window);

// The widest row name in the row-name type (12 points), in whole pixels; 0 without rows.
SInt32 Get_Length_Longest_Category_name(const Time_Line__& timeline);
// Adds an empty row below the first selected row (at the end when none is selected), selects
// it alone, shows it and opens the row name panel on it: the new row's number, 0 when none
// could be added.
SInt32 Add_Empty_Row_below_Selection(Time_Line__& timeline);
// Copies the selected instances into a new last row, selects that row alone, redraws and opens
// the row name panel on it: the new row's number, 0 when none could be added.
SInt32 Add_Row_from_Selected_Instances(Time_Line__& timeline);
