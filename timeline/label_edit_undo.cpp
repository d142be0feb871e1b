#include "timeline/label_edit_undo.h"

#include "core/window_types.h"
#include "timeline/label_edit_window.h"
#include "timeline/time_line.h"
#include "ui/undo_flags.h"
#include "ui/window_registry.h"

namespace timeline {

namespace {

SInt32 gLastKind = 0;
WindowRef gLastWindow = nullptr;   // looked up before use

bool isLabelKind(SInt32 kind)
{
    return kind >= kUndoLabelAdded && kind <= kUndoLabelsSorted;
}

Time_Line__* timelineOf(WindowRef window)
{
    return IsValidWindowPtr(window) && windowType_F(window) == TIMELINE_WINDOW ? Class_TiLi(window) : nullptr;
}

}  // namespace

void prepareLabelUndo(SInt32 kind, WindowRef window)
{
    gLastKind = kind;
    gLastWindow = window;
    Time_Line__* timeline = timelineOf(window);
    if (!timeline || !isLabelKind(kind))
        return;
    timeline->UNDO__Turn_Off_All_Undo_VISIBLE_XLabels_flags_otherwise_permanently_undo();
    timeline->Permanently_Delete_Invisible_XLabels_in_Window();
    timeline->changed_since_save = 1;
    if (kind == kUndoLabelMoved || kind == kUndoLabelsSorted) {
        SInt32 row = 0, instance = 0, unused1 = 0, unused2 = 0;
        Get_Undo_Flags(row, instance, unused1, unused2);
        timeline->Remember_position_XLabel_undo_Row_AbsPos(row, instance);
    }
}

void undoLastLabelEdit()
{
    if (!IsValidWindowPtr(gLastWindow)) {
        clearLabelUndo();
        return;
    }
    XLabels_Edit_List_DClass__* editor = nullptr;
    if (windowType_F(gLastWindow) == BW_XLABELS_EDIT_WINDOW && Get_Window_Object_Ptr(gLastWindow, &editor) && editor)
        editor->Handle_Undo();
    if (Time_Line__* timeline = timelineOf(gLastWindow)) {
        SInt32 row = 0, instance = 0, unused1 = 0, unused2 = 0;
        Get_Undo_Flags(row, instance, unused1, unused2);
        if (gLastKind == kUndoLabelAdded || gLastKind == kUndoLabelsHidden) {
            timeline->UNDO__Swap_Visibility_for_All_Undoable_XLabels();
            timeline->Update_window();
        } else if (gLastKind == kUndoLabelMoved || gLastKind == kUndoLabelsSorted) {
            timeline->Restore_XLabels_positions_from_movement(row, instance);
            timeline->Update_window();
        }
    }
    Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
    clearLabelUndo();
}

SInt32 lastLabelUndoKind()
{
    return gLastKind;
}

WindowRef lastLabelUndoWindow()
{
    return gLastWindow;
}

void clearLabelUndo()
{
    gLastKind = 0;
    gLastWindow = nullptr;
}

LabelEditUndoCalls& labelEditUndoCalls()
{
    static LabelEditUndoCalls calls;
    return calls;
}

}  // namespace timeline
