// Renaming a legacy code button from the labels tree: an Option-Control click on a button shows
// the front labels tree as a menu, and the label chosen becomes the button's second name. Main
// thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

// 0 when no labels tree is open, no button lies under the window point or nothing is chosen; 1
// when the tree gives no menu ("Could not create labels tree.") or a label was chosen.
SInt32 Handle_Click_in_button_to_rename_using_visible_LABELS_TREE(Code_Input_class__& window, Point point);
