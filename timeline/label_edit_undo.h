// The undo record of label edits: the kind and window of the last label edit, for the Edit
// menu's undo and the label edit window's undo button. Kinds: 5 a label added, 6 labels hidden,
// 7 a label moved, 8 labels sorted (all on the timeline window; undone through visibility and
// remembered positions), 19 an untitled label added through a label edit window (on that
// window). Recording a kind on a timeline first ends its pending label undo and deletes its
// hidden labels; 7 and 8 then remember the label positions of the instance named by the first
// two undo values (ui/undo_flags.h). The calls go through labelEditUndoCalls(), which the
// program's undo may take over. Main thread only.
#pragma once

#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

namespace timeline {

enum : SInt32 {
    kUndoLabelAdded = 5,
    kUndoLabelsHidden = 6,
    kUndoLabelMoved = 7,
    kUndoLabelsSorted = 8,
    kUndoUntitledLabel = 19,
};

// Records the kind and window of the next undo.
void prepareLabelUndo(SInt32 kind, WindowRef window);
// Undoes the last recorded label edit while its window exists: a label edit window first takes
// its own undo, then the timeline's labels are swapped back (5, 6) or put back in place (7, 8);
// every label edit window is redrawn and the record cleared.
void undoLastLabelEdit();
// The last recorded kind (0 when none) and its window.
SInt32 lastLabelUndoKind();
WindowRef lastLabelUndoWindow();
void clearLabelUndo();

struct LabelEditUndoCalls {
    void (*prepare)(SInt32 kind, WindowRef window) = prepareLabelUndo;
    void (*undoLast)() = undoLastLabelEdit;
};
LabelEditUndoCalls& labelEditUndoCalls();

}  // namespace timeline
