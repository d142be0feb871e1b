// The application's undo dispatcher over the undo record (core/undo_record.h): Edit > Undo runs the
// undo of the recorded kind for the recorded window. A timeline window that is key takes Undo and
// Redo into its own multi-level undo instead, whatever is recorded.
//
// The window kinds (ui/windows/window_kind.h) add their own: the undo of a recorded window of the
// kind runs first in Undo_last_Thing; a key window whose kind keeps its own undo (as the timeline
// window does) is asked first, whatever is recorded, and the record stays when it takes the undo.
// Main thread only.
#pragma once

#include "core/undo_record.h"
#include "platform/cf/types.h"

// The key timeline window undoes one level (the record stays); so does a key window with its own
// undo when it takes it. Otherwise, when the recorded window
// still exists and has the user focus (a recorded "no window" only while no window has it): the
// window type's own undo, then the kind's undo, then the record is cleared. 0; -1 from the kind's
// undo (record kept).
SInt32 Undo_last_Thing();
// The key timeline window redoes one level; the older windows have no redo. 0.
SInt32 Redo_last_Thing();
