// The labels tree as a menu on a timeline instance: choosing a label adds it with its groups, or
// hides it when the instance has it already.
#pragma once

#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

class Time_Line__;

// Shows the menu of the labels tree window for the instance of the timeline window and applies
// the choice (XLABEL_GROUPS__Add_xLabels_in__MENU_ARRAY__to_instance_if_necessary__y702). Labels
// the instance has are ticked. A tree without text brings the timeline's labels tree forward
// instead; "Could not create labels tree." when no menu can be made. 0.
SInt32 LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(WindowRef tree, WindowRef timeline_window,
                                                                       SInt32 row, SInt32 instance);
// The same with the front labels tree, else the timeline's own (made from its labels when it has
// none); the timeline is redrawn after. 0; -1 when no labels tree can be had.
SInt32 LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(Time_Line__& timeline, SInt32 row,
                                                                       SInt32 instance);
