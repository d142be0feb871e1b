// The undo kind of timeline edits (kUndoTimelineEdit, ui/undo_dispatcher.h) in the application's
// undo dispatcher, for Edit > Undo reaching a recorded timeline window that is not key: recording
// remembers the row positions; undoing takes back one level of the timeline's own undo, or, when
// that holds nothing, swaps in the times and rows the instances and the undo area keep. One of the
// two runs, never both, so no step is undone twice. Main thread only.
#pragma once

#include "core/undo_record.h"

namespace timeline {

// What kind 39 (kUndoTimelineEdit) does.
Undo_Kinds timelineEditUndoKinds();

}  // namespace timeline
