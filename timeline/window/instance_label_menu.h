// The labels tree as a menu on a timeline instance: choosing a label adds it with its groups, or
// hides it when the instance has it already.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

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

// The instance menu on an instance of the timeline: "Edit master list" (the labels master list
// text editor), "Edit this instance" (the label edit window), "Edit instance note" (the instance's
// free text), then the labels of the timeline's master list and, after "------", the instance's
// visible labels the list lacks. Labels the instance has are ticked (twice or more: the mixed
// mark); choosing a label adds it to the instance as a text label, or hides the first visible one
// with that text (Shift adds it all the same), as one undo step. While a capture records the first
// two items are dimmed. 0; -1 with "Please open or create a labels tree." while no labels tree
// editor is open, nothing shown for an instance number below 1.
SInt32 Do_Custom_PopUpMenu_In_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance);
// Applies item `choice` (from 1) of the instance menu. 0.
SInt32 Respond_To_Custom_PopUpMenu_In_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 choice,
                                               CFStringRef itemText);
// The number of items above the first label of the instance menu.
inline constexpr SInt32 g_num_menu_items_before_labels = 4;
