// The undo kinds of label edits, as recorded with the application's undo dispatcher; what each
// does is registered by the timeline window side (timeline/window/label_edit_undo.h).
#pragma once

#include "platform/cf/types.h"

namespace timeline {

enum : SInt32 {
    kUndoLabelAdded = 5,
    kUndoLabelsHidden = 6,
    kUndoLabelMoved = 7,
    kUndoLabelsSorted = 8,
    kUndoUntitledLabel = 19,
};

}  // namespace timeline
