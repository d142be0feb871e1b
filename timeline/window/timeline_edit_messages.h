// The messages of the timeline edits' problems (model/timeline_edit_problem.h). Main thread.
#pragma once

#include "model/timeline_edit_problem.h"

// Shows the problem's message with OK; nothing for none.
void Show_Timeline_Edit_Problem(TimelineEditProblem problem);
