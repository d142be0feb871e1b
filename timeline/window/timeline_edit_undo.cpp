#include "timeline/window/timeline_edit_undo.h"

#include "model/timeline/time_line.h"
#include "model/timeline/timeline_undo.h"
#include "ui/windows/window_timeline.h"
#include "ui/undo_dispatcher.h"

namespace timeline {

namespace {

void rememberRowPositions(WindowRef window)
{
    if (Time_Line__* timeline = timelineOfWindow(window))
        timeline->Remember_Row_Positions();
}

SInt32 undoTimelineEdit(WindowRef window)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return 0;   // nothing left to undo there: the record goes
    if (timeline->undo_manager() && timeline->undo_manager()->entryCount() > 0)
        return timeline->UNDO_or_REDO__from_dictionary_Item(0) == 0 ? 0 : -1;
    timeline->UNDO__Restore_undo_Instances();
    timeline->Restore_Undone_Rows();
    timeline->set_changed_since_save(1);
    timeline->Note_Change(kTimelineChangeInstances);
    return 0;
}

}  // namespace

Undo_Kinds timelineEditUndoKinds()
{
    return {{kUndoTimelineEdit, {rememberRowPositions, undoTimelineEdit}}};
}

}  // namespace timeline
