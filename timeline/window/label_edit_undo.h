// The undo kinds of label edits (model/timeline/label_undo_kinds.h) in the application's undo
// dispatcher (ui/undo_dispatcher.h): 5 a label added, 6 labels hidden (undone by swapping the
// visibility of the undoable labels), 7 a label moved, 8 labels sorted (undone by putting the labels back at the positions remembered
// before), each recorded on a timeline window or on a label edit window (which stands for its
// linked timeline); 19 an untitled label added through a label edit window, undone by that
// window itself. Recording 5 to 8 first ends the timeline's pending label undo and deletes its
// hidden labels; 7 and 8 then remember the label positions of the instance named by the first
// two undo values (core/undo_flags.h). Main thread only.
#pragma once

#include "core/undo_record.h"
#include "model/timeline/label_undo_kinds.h"

namespace timeline {

// What the kinds above do.
Undo_Kinds labelUndoKinds();

}  // namespace timeline
