#include "timeline/window/timeline_edit_messages.h"

#include "ui/dialogs/messages.h"
#include "ui/translation.h"

void Show_Timeline_Edit_Problem(TimelineEditProblem problem)
{
    switch (problem) {
    case TimelineEditProblem::none: return;
    case TimelineEditProblem::noInstances: Msg(PSTR("No instances.")); return;
    case TimelineEditProblem::noStartInstance: Msg(PSTR("Could not find start instance.")); return;
    case TimelineEditProblem::notOneInstanceSelected: Msg(PSTR("Please select a single instance.")); return;
    case TimelineEditProblem::missingDataNotInserted: MSG_trans(PSTR("Could not correctly insert missing data.")); return;
    case TimelineEditProblem::rowUndoFailed: Msg(PSTR("Error with row undo.")); return;
    }
}
