// The application's undo dispatcher. The older windows share one single-level undo: before an
// undoable edit the window records an undo kind and itself (Prepare_Undo); Edit > Undo then runs
// the undo of that kind for that window. A timeline window that is key takes Undo and Redo into
// its own multi-level undo instead, whatever is recorded.
//
// - Kind numbers are fixed (other modules write g_last_undo_action themselves); 0 is nothing to
//   undo. Recording a new kind replaces the old one.
// - The owners of the kinds and windows register what they do (below); a kind or window type that
//   registered nothing has nothing to prepare or undo here.
// - A recorded window that closed leaves a stale record, which the queries detect.
// Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

extern SInt32 g_last_undo_action;        // the kind of the last undoable action; 0 nothing
extern WindowRef g_last_undo_Window;     // the window it happened in; null for no window

// Timeline edits (rows, instances, trims, drags, nudges): kept by the timeline's own undo.
inline constexpr SInt32 kUndoTimelineEdit = 39;

// What a kind does with the recorded window: prepare runs in Prepare_Undo before the edit; undo
// runs in Undo_last_Thing and answers 0, or -1 when the window is not one it can undo (the record
// is then kept). Null members do nothing.
struct Undo_Kind_Handlers {
    void (*prepare)(WindowRef window) = nullptr;
    SInt32 (*undo)(WindowRef window) = nullptr;
};
void UNDO__Set_Kind_Handlers(SInt32 kind, Undo_Kind_Handlers handlers);
// The window kinds (ui/windows/window_kind.h) add their own: the undo of a recorded window of the kind
// runs first in Undo_last_Thing; a key window whose kind keeps its own undo (as the timeline
// window does) is asked first, whatever is recorded, and the record stays when it takes the undo.

// Records kind and window, then runs the kind's preparation.
void Prepare_Undo(SInt32 kind, WindowRef window);
// The key timeline window undoes one level (the record stays); so does a key window with its own
// undo when it takes it. Otherwise, when the recorded window
// still exists and has the user focus (a recorded "no window" only while no window has it): the
// window type's own undo, then the kind's undo, then the record is cleared. 0; -1 from the kind's
// undo (record kept).
SInt32 Undo_last_Thing();
// The key timeline window redoes one level; the older windows have no redo. 0.
SInt32 Redo_last_Thing();
// 1 when a kind is recorded and its window still exists (or none was recorded), else 0.
SInt32 Can_anything_be_undone();
// Forgets the record.
void Zero_flag_for_Undo();
