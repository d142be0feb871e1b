// What the find window's text mode makes of the cells it found: a new sheet of their rows, and
// clearing the find marks from the shown sheets. Main thread only.
#pragma once

#include "platform/toolbox/windows/window.h"

#include <vector>

class SpreadsheetCell_XB;

// Clears the play marks of every sheet holding one of the cells, marks the cells, widens the marks
// of each sheet by the rows before and after, and copies every marked row, sheet by sheet in the
// order the cells name them, to a new shown sheet of the first giving sheet's kind (statistical
// when no row is marked). Cells of closed sheets are left out. The new window.
WindowRef SPREADSHEET__New_Sheet_from_Found_Cells(const std::vector<SpreadsheetCell_XB*>& cells, SInt32 before, SInt32 after);
// The find colour, underline and bold leave every cell of every shown sheet; each is marked changed
// and redrawn. Play marks stay.
void SPREADSHEET__Clear_Find_Formatting_of_Shown_Sheets();
