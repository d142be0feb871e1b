// Label mode of a legacy code window: instances are labelled after coding. A press of a label
// button puts its label, and the labels of the label buttons it activates, in activation order and
// group labels first, on every selected instance of the front timeline, as one undo of labels.
// Code buttons do nothing in this mode. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

// A press in label mode: labels the selected instances, shows the label buttons down for a moment
// (while the mouse button is held, at least 0.2 s) and leaves no labels stored on the button. 0.
SInt32 Handle_Click_or_Key_for_OBJECT_in_LABEL_Mode__with_Activation_LINKS(Code_Input_class__& window, SInt32 number);
SInt32 Handle_Click_or_Key_for_OBJECT_in_LABEL_Mode(Code_Input_class__& window, SInt32 number);

// Stores on the button, in activation order, one label for each visible down label button that an
// activation numbered (c_FIRE_ORDER_Flag__f >= 1), each once. 0; -1 for a missing button.
SInt32 Add_Down_ORDERED_LABELS_to_Button__in_LABEL_MODE(Code_Input_class__& window, SInt32 number, double time);

// Adds the labels stored on the button to every selected, not deleted instance of the timeline of
// the window, undoable as labels added. 0; -1 when the window has no timeline.
SInt32 LABEL_MODE___Add_Labels_Stored_in_click_Object_to_all_selected_instances(WindowRef timelineWindow,
                                                                               const Click_Object_class__& button);
