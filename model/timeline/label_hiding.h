// Label edits are undone through visibility: an edit hides labels (or adds them) with undo state
// 1, an undo or redo swaps the visibility of every label in that state, and the next edit first
// ends the pending undo (hidden labels get state 2, shown ones 0) and deletes the hidden labels
// for good. Moves and sorts are undone by putting the labels back at the positions remembered
// before them. The Time_Line__ operations are declared in timeline/time_line.h and defined in
// label_hiding.cpp; the list operations here serve every owner of a label list. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "labels.h"

namespace timeline {

// Labels already hidden get undo state 2; then the labels selected in the edit window are hidden
// with undo state 1 (so an undo shows only the labels this hid).
void hideSelectedLabelsForUndo(xLabels_list& labels);
// Swaps the visibility of every label of undo state 1.
void swapUndoableLabels(xLabels_list& labels);
// Ends the pending undo: every label of a non-zero undo state gets 2 when hidden, 0 when shown.
void finaliseLabelUndo(xLabels_list& labels);
// Takes the label at from (from 1) out and puts it at to; the labels between shift by one towards
// from. False, nothing moved, when either position lies outside the list.
bool moveLabel(xLabels_list& labels, SInt32 from, SInt32 to);
// Puts the labels back in the order of their remembered positions (undo_position): exact for a
// permutation of 1..n; a label without one (0) is moved behind the remembered ones.
void restoreRememberedLabelPositions(xLabels_list& labels);
// A stable selection sort by byte text, ignoring case and diacritical marks. Labels that are not
// text labels or have no byte text sort as "zzzzzzzzzz"; texts that compare at or above sixteen
// "z" are never picked and stay behind the others.
void sortLabelsByText(xLabels_list& labels);

}  // namespace timeline
