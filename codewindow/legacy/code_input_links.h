// Links between the buttons of a legacy code window: exclusive links (buttons that exclude each
// other, kept symmetric by the editor) and activation links (buttons that go down together,
// stored on the button they start from), each a list of button numbers on a button.
//
// Walks list the start button first, then depth first, the links of each button from its last
// entry to its first; every button is listed once (cycles end at the visited mark, c_object_flag),
// hidden buttons are walked like visible ones. Out-of-range numbers are ignored quietly.
// Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

#include <vector>

enum class LinkKind { exclusive, activation };

// The walks; the out lists are appended to. The depth list receives 0 for the start, 1 for a
// direct link, and so on.
SInt32 Get_List_of_direct_and_Indirect_ACTIVATE_LINKED_Button_Objects(Code_Input_class__& window, SInt32 number,
                                                                      std::vector<SInt32>& list,
                                                                      std::vector<SInt32>* depths = nullptr);
SInt32 Get_List_of_direct_and_Indirect_EXCLUSIVE_LINKED_Button_Objects(Code_Input_class__& window, SInt32 number,
                                                                       std::vector<SInt32>& list);
// 0 when the button has no links of that kind of its own, else the length of its walk.
SInt32 Get_Number_of_DIRECT_and_INDIRECT_ACTIVATE_LINKS_for_Object(Code_Input_class__& window, SInt32 number);
SInt32 Get_Number_of_DIRECT_and_INDIRECT_EXCLUSIVE_LINKS_for_Object(Code_Input_class__& window, SInt32 number);
// 1 when the activation walk reaches another button that is a code button.
SInt32 Is_this_Button_ACTIVELY_LINKED_to_a_CODE_button(Code_Input_class__& window, SInt32 number);
// 1 when the exclusive walk reaches another code button that is down or after the fact.
SInt32 Is_this_Button_EXCLUSIVE_LINKED_to_a_DOWN_or_RECENTLY_down_CODE_button(Code_Input_class__& window,
                                                                             SInt32 number);
// 1 when the exclusive walk from a reaches b (b not a).
SInt32 Are_Buttons_LINKED_somehow(Code_Input_class__& window, SInt32 a, SInt32 b);
// The first visible button whose own activation list holds the number, or 0.
SInt32 Is_a_another_Button_Actively_linked_to_this_button(const Code_Input_class__& window, SInt32 number);

// Appends one link; 0, or -1 for a missing button.
SInt32 Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(Click_Object_class__* button, SInt32 number);
SInt32 Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(Click_Object_class__* button, SInt32 number);
// Rebuilds the links of that kind of the edited button from the marks (marked[i - 1]: button i is
// linked now) with the chosen button toggled; exclusive links are kept symmetric. 0, or -1 for a
// missing edited button; nothing for a chosen number out of range.
SInt32 Store_Link_Choice_in_Button(Code_Input_class__& window, LinkKind kind, SInt32 edited,
                                   const std::vector<bool>& marked, SInt32 chosen);
// Remove every link to the number from every button: -1 for a number below 1, else 0.
SInt32 Remove_all_EXCLUSIVE_LINKS_for_this_object_Number(Code_Input_class__& window, SInt32 number);
SInt32 Remove_all_ACTIVATE_BUTTON_links_for_this_object_Number(Code_Input_class__& window, SInt32 number);
SInt32 Delete_EXCLUSIVE_LINKS_between(Code_Input_class__& window, SInt32 from, SInt32 to);
SInt32 Delete_ACTIVATE_LINKS_between(Code_Input_class__& window, SInt32 from, SInt32 to);
// After a reorder: every entry naming an old number (c_last_number) names that button's present
// number. 0.
SInt32 Adjust_LINK_and_ACTIVATE_references_after_an_object_is_moved_or_deleted(Code_Input_class__& window);
