// What a legacy code window adds to a timeline when a coding mode starts: the labels and groups of
// its label buttons to the timeline's labels master list, and a row for every code button that
// auto-populates. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

// Every label button (not group labels) with a name 1 adds its label-and-groups path to the
// timeline window's labels master list (made when it has none) unless a row matches it; the list
// is sorted when a row was added. 0, or -1 when the window is no timeline window.
SInt32 LABELS_TREE__MASTER_LIST___Add_LABELS_and_GROUPS_to_Window_from_CIW__y703(const Code_Input_class__& window,
                                                                                WindowRef timelineWindow);
// The front timeline gets a row of that name and colour for every auto-populating code button
// with a name; the rows are sorted by colour when rows were added. 0, -1 without a front timeline
// window, -2 without its timeline.
SInt32 Add_Codes_Objects_as_rows_to_Timeline_if_necessary(const Code_Input_class__& window);
