// Cells show what their scripts gave: after every run of all scripts, each cell of an open sheet
// whose script record holds a text result takes it as its text (a movie reference becomes plain
// text); a cell whose script gave nothing (a blank or failing script) keeps its content. Sheets
// that changed are marked changed and redrawn. Main thread only.
#pragma once

// Every cell of an open sheet that has a script gets its script record, placed at the cell's
// current row and column, so that a run takes every cell's script (before each run).
void SPREADSHEET__Prepare_Cell_Script_Records();
// Writes the results of the last run into the cells.
void SPREADSHEET__Show_Script_Results();
// Writes them after every run from now on (once).
void registerCellScriptResults();
