// What stopped a timeline edit in a way the analyst is told about. The model answers it, or tells
// it through modelServices().timelineWindow.tell_problem where it stops deep inside an edit; the
// window layer shows its message (Show_Timeline_Edit_Problem, timeline/window/timeline_edit_messages.h).
// A problem answered is never dropped unread.
#pragma once

enum class [[nodiscard]] TimelineEditProblem {
    none,
    noInstances,                // "No instances."
    noStartInstance,            // "Could not find start instance."
    notOneInstanceSelected,     // "Please select a single instance."
    missingDataNotInserted,     // "Could not correctly insert missing data."
    rowUndoFailed,              // "Error with row undo."
};
