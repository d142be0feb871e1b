// The menu command "Remove duplicate labels from selected instances". Main thread.
#pragma once

#include "platform/cf/types.h"

class Time_Line__;

// Asks, centred on the timeline's window, whether to delete the duplicated labels of the selected
// instances ("Please select an instance." without any, a note when there are no duplicates); on
// Yes deletes them as one undo step: 0 when removed, -1 when nothing was done.
SInt32 XLABELS__Remove_duplicate_labels_from_selected_instances(Time_Line__& timeline);
// The same on the front timeline window; "Please select an instance." when it has no selected
// instance.
SInt32 XLABELS__Remove_duplicate_labels_from_selected_instances();
