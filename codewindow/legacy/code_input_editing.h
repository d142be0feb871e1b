// Edit-mode operations on the buttons of a legacy code window: selection, the rubber band, moving
// with the way back from the origin, resizing the edges of plain buttons, layers, copying buttons
// between windows, new plain buttons, deleting with its undo, renaming, find and replace in names,
// and the duplicate bookkeeping and counts of the live code matrix.
//
// Points and rectangles named "window" are window coordinates (y down, ribbon included); a
// button's c_rect is in content coordinates. Button numbers count from 1; a bad number changes
// nothing. Every change is announced through the window's announceChange. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "core/undo_record.h"
#include "platform/cf/array.h"

#include <string>
#include <vector>

// Undo kinds recorded for a legacy code window.
inline constexpr SInt32 kUndoLegacyDelete = 16;
inline constexpr SInt32 kUndoLegacyMove = 29;
inline constexpr SInt32 kUndoLegacyResize = 30;

// Layer codes: to the back (drawn first), to the front (drawn last), one step either way.
enum : SInt32 {
    kLayerToBack = 10,
    kLayerToFront = -10,
    kLayerBackward = 1,
    kLayerForward = -1,
};

// A button's c_rect placed in the window.
Rect CODE_INPUT__Window_Rect(const Code_Input_class__& window, const Click_Object_class__& button);

// Selection: 0, -1 for a number below 1, -2 above the count; the getter answers the state.
SInt32 Set_Object_Selection(Code_Input_class__& window, SInt32 number, SInt32 value);
SInt32 Get_Object_Selection(const Code_Input_class__& window, SInt32 number);
// In edit mode only: every button selected. 0.
SInt32 Select_All(Code_Input_class__& window);
// The rubber band c_drag_select_Rect applied: unless adding, every button is deselected first;
// every visible button meeting the band is selected.
void Select_and_Deselect_Objects_Inside_Outside_Drag_Select_Rect(Code_Input_class__& window, bool adding);

// Every selected, visible, unlocked button moves by (dh, dv).
void Move_Selected_Objects_POSITION(Code_Input_class__& window, SInt32 dh, SInt32 dv);
// The buttons concerned (selected only: the selected, visible, unlocked ones; else all) move right
// and down together until none lies left of or above the content's origin. 0.
SInt32 Move_Objects_POSITION_back_from_origin(Code_Input_class__& window, bool selectedOnly);
void Memorize_All_Button_Positions(Code_Input_class__& window);
void Restore_All_Button_Positions(Code_Input_class__& window);

// The edge part of the visible, plain, unlocked button (the given one, else the frontmost) that the
// window point is within 3 pixels of; the button's number goes to *number. 0 when none.
SInt32 CODE_INPUT__Edge_Under_Point(const Code_Input_class__& window, Point point, SInt32 only, SInt32* number);
// The window rectangle of a button whose edge part follows the pointer; an edge stops 2 pixels
// from the edge facing it.
Rect CODE_INPUT__Resized_Rect(Rect rect, SInt32 part, Point pointer);
// Gives the button that window rectangle (its c_rect in content coordinates).
void CODE_INPUT__Set_Window_Rect(Code_Input_class__& window, SInt32 number, const Rect& rect);

// One button to another place in the layer order. 0, or -1 for a bad number.
SInt32 Move_Object_to_LAYER(Code_Input_class__& window, SInt32 number, SInt32 code);
// Every selected, visible button, each moved once, keeping their order among themselves.
void Move_Selected_Objects_LAYER(Code_Input_class__& window, SInt32 code);
// The button's rank among the visible buttons from the front (1 frontmost); 0 when the window is
// no live legacy code window holding it.
SInt32 Get_Seen_Object_Layer(WindowRef window, const Click_Object_class__* button);

// Appends a copy of the source button (not its links, stored labels, lock or selection) at the
// same content place; a copy into its own window has no hotkey. The copy's number, or 0 when a
// window is no legacy code window or the number is bad.
SInt32 Copy_Code_Input_Object_between_Windows_v2(WindowRef from, WindowRef to, SInt32 number);
// Every visible selected button of the source copied, moved by (dh, dv), then all buttons of the
// target kept off the negative side. The number of copies.
SInt32 Copy_All_Seclected_Code_Input_Objects_Between_Windows(WindowRef from, WindowRef to, SInt32 dh, SInt32 dv);
// A plain button of the colour at the window rectangle: its number.
SInt32 Add_Simple_Code_Input_Button(Code_Input_class__& window, CFStringRef name, const Rect& windowRect,
                                    RGBColor colour, SInt32 type, SInt32 framed);

// Delete: in edit mode, selected unlocked buttons are hidden (undo kind 16) and locked ones show
// their lock for kLockPictureSeconds. 1 when a button was hidden.
SInt32 Do_Key_Down_DELETE(Code_Input_class__& window);
inline constexpr double kLockPictureSeconds = 1.0;
// Takes the lock pictures off every button of the legacy code window; nothing for other windows.
void CODE_INPUT__Remove_all_lock_drawing_flags_and_redraw(WindowRef window);
// Hidden buttons with zero width: hidden, then all hidden buttons deleted for good. 0.
SInt32 Delete_All_Objects_with_zero_Dimensions(Code_Input_class__& window);
// The undo of kinds 16, 29 and 30: buttons deleted, moved or resized.
Undo_Kinds CODE_INPUT__Edit_Undo_Kinds();

// Name 1 of the button becomes the text; marks the window modified. 0, or -1 for a bad number.
SInt32 CODE_INPUT__Rename_Button(Code_Input_class__& window, SInt32 number, CFStringRef name);
// Development commands on the front legacy code window (nothing without one): every code, label and
// group label button is renamed "Code", "Label" or "Group" (translated) with its number; every
// button gets the display output "testings a long one". 0.
SInt32 Code_Input__Rename_objects_according_to_layer();
SInt32 Add_dummy_outputs_to_code_buttons();
// Shows or hides the front legacy code window's ribbon (nothing without one). 0.
SInt32 Toggle_front_code_input_ribbon();
// The profile of a window's buttons and links: a summary line (buttons by type, hidden buttons,
// activation and exclusive link entries), then one line per button with its number, type, name,
// rectangle and link lists.
std::vector<std::string> CODE_INPUT__Profile_Lines(const Code_Input_class__& window);
// Writes the front legacy code window's profile to the developer log, one entry per line
// (nothing without one). 0.
SInt32 Profile_code_input_objects();
// The rename dialog ("Change button name") over name 1. 0.
SInt32 Do_Simple_Change_Name_Dialog(Code_Input_class__& window, SInt32 number);

// Replaces the find text in every name of every button (whole names, or the first occurrence);
// answers the number of names changed, -1 when the window is no legacy code window. The user is
// told the count, or "No matches found.", unless quiet.
SInt32 Do_Find_and_Replace_for_Code_Input(WindowRef window, CFStringRef find, CFStringRef replacement,
                                          bool caseSensitive, bool wholeWords, bool quiet = false);

// Duplicates among the visible buttons of a type by exact name 1.
void Flag_Duplicates_in_order(Code_Input_class__& window, SInt32 type);
SInt32 Count_Visible_Non_DUPLICATES_Object_Types(const Code_Input_class__& window, SInt32 type);
// The first visible button of the type not yet flagged with that exact name 1 is flagged; its
// number, or 0.
SInt32 Does_a_Non_DUPLICATE_button_TYPE_have_this_name_and_FAKE_flag_as_duplicated(Code_Input_class__& window,
                                                                                   CFStringRef name, SInt32 type);
SInt32 Count_Number_of_Visible_objects_of_Type(const Code_Input_class__& window, SInt32 type);
SInt32 Count_Number_Selected_Visible_objects_of_Type(const Code_Input_class__& window, SInt32 type);
SInt32 Count_Number_Selected_Visible_objects(const Code_Input_class__& window);
// The non-empty names 1 to c_nu_names_in_use of the button, in order, appended to the array. 0.
SInt32 XLABEL_GROUPS__Get_Label_and_Groups_Array_from_CIW_Button(const Code_Input_class__& window, SInt32 number,
                                                                  CFMutableArrayRef array);
