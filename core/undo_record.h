// The application's undo record. The older windows share one single-level undo: before an undoable
// edit the window records an undo kind and itself (Prepare_Undo); Edit > Undo then runs the undo of
// that kind for that window (Undo_last_Thing, ui/undo_dispatcher.h).
//
// - Kind numbers are fixed (other modules write g_last_undo_action themselves); 0 is nothing to
//   undo. Recording a new kind replaces the old one.
// - What each kind does is given by its owner and kept in CoreServices::undoKinds (filled at
//   start-up); a kind without an entry has nothing to prepare or undo here. A kind may be
//   recorded for windows of several types (the labels added in a timeline or in its label edit
//   window, the hidden rows of any list organiser).
// - A recorded window that closed leaves a stale record, which the queries detect.
// Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <utility>
#include <vector>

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
// The kinds an owner gives, with what each does.
using Undo_Kinds = std::vector<std::pair<SInt32, Undo_Kind_Handlers>>;
// The handlers of the kind (CoreServices::undoKinds); empty ones when it has none.
Undo_Kind_Handlers UNDO__Kind_Handlers(SInt32 kind);

// Records kind and window, then runs the kind's preparation.
void Prepare_Undo(SInt32 kind, WindowRef window);
// 1 when a kind is recorded and its window still exists (or none was recorded), else 0.
SInt32 Can_anything_be_undone();
// Forgets the record.
void Zero_flag_for_Undo();
