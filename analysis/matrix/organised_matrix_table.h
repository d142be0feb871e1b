// The organised code matrix table of the output window: one section whose columns are the active
// rows of a code matrix organiser and whose rows are the rows of its linked timeline, each cell the
// number of the row's instances that the organiser row describes. A click on a cell selects those
// instances in the timeline; a double click also makes and plays a movie of them. Main thread only.
#pragma once

#include "moviemaking/outputs/output_window.h"
#include "platform/toolbox/windows/window.h"

// Records the table of the organiser window's organiser and its linked timeline as a new section
// of the output window. 0; -1 (after the message that says what is missing) when the organiser
// has no active rows or no linked timeline with rows.
SInt32 Do_ORGANISED_Code_Matrix_Plot(OUTPUT_Class__& output, WindowRef organiser_window);
// The menu command: the table of the front code matrix organiser in the front output window.
SInt32 DoMenu_Create_Code_Matrix_Table();

// The organised-table clicks of the output window (MovieMakingServices::organisedTableClick and
// organisedTableDoubleClick).
void Handle_SINGLE_Click_in_CODE_ORGANISED_MATRIX_TABLE_V3(const OutputSection& section, const OutputTableCell& cell,
                                                           NSEventModifierFlags modifiers);
void Handle_DOUBLE_Click_in_CODE_ORGANISED_MATRIX_TABLE_V3(const OutputSection& section, const OutputTableCell& cell,
                                                           NSEventModifierFlags modifiers);
