// The commands of cell scripts over other cells of their sheet: CELL and CELL_STRING, SUM, LARGE,
// SMALL, RANK, UNIQUE RANK, INDEX, LOOKUP, and CELL_COLOR and ROW_COLOR for the running cell.
// A cell is named by column and row (a column also by its title) or by a cell title; an area by
// two such corners in any order.
#pragma once

#include "script_instance_commands.h"
#include "script_values.h"

// The command of that rule name, or null.
KQScriptCommandFunction cellScriptCommand(std::u16string_view rule);

// The node's value from values read of a cell or button: its number, else its text, else its
// instance set, else the empty text; with textFirst the text before the number.
void setScriptValue(KQScriptParserWrapper& w, const KQScriptValues& values, bool textFirst);
