#include "timeline/window/label_edit_undo.h"

#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/timeline_window.h"
#include "ui/undo_dispatcher.h"
#include "core/undo_flags.h"
#include "ui/windows/window_registry.h"

namespace timeline {

namespace {

void endPendingLabelUndo(WindowRef window)
{
    if (Time_Line__* timeline = timelineOfWindow(window, TimelineReach::partners)) {
        timeline->UNDO__Turn_Off_All_Undo_VISIBLE_XLabels_flags_otherwise_permanently_undo();
        timeline->Permanently_Delete_Invisible_XLabels_in_Window();
        timeline->set_changed_since_save(1);
    }
}

void rememberPositions(WindowRef window)
{
    endPendingLabelUndo(window);
    if (Time_Line__* timeline = timelineOfWindow(window, TimelineReach::partners)) {
        SInt32 row = 0, instance = 0, unused1 = 0, unused2 = 0;
        Get_Undo_Flags(row, instance, unused1, unused2);
        timeline->Remember_position_XLabel_undo_Row_AbsPos(row, instance);
    }
}

SInt32 swapHiddenLabels(WindowRef window)
{
    Time_Line__* timeline = timelineOfWindow(window, TimelineReach::partners);
    if (!timeline)
        return -1;
    timeline->UNDO__Swap_Visibility_for_All_Undoable_XLabels();
    Update_window(*timeline);
    Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
    return 0;
}

SInt32 restorePositions(WindowRef window)
{
    Time_Line__* timeline = timelineOfWindow(window, TimelineReach::partners);
    if (!timeline)
        return -1;
    SInt32 row = 0, instance = 0, unused1 = 0, unused2 = 0;
    Get_Undo_Flags(row, instance, unused1, unused2);
    timeline->Restore_XLabels_positions_from_movement(row, instance);
    Update_window(*timeline);
    Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
    return 0;
}

}  // namespace

Undo_Kinds labelUndoKinds()
{
    return {{kUndoLabelAdded, {endPendingLabelUndo, swapHiddenLabels}},
            {kUndoLabelsHidden, {endPendingLabelUndo, swapHiddenLabels}},
            {kUndoLabelMoved, {rememberPositions, restorePositions}},
            {kUndoLabelsSorted, {rememberPositions, restorePositions}}};
}

}  // namespace timeline
