// The labels tree as a menu on a timeline instance: choosing a label adds it with its groups, or
// hides it when the instance has it already.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class NSMenu;
class NSMenuItem;
class POPUP_MENU_class__;
class Time_Line__;

// Shows the menu of the labels tree window for the instance of the timeline window and applies
// the choice (XLABEL_GROUPS__Add_xLabels_in__MENU_ARRAY__to_instance_if_necessary__y702), marked
// as Mark_Labels_Tree_Menu says. While the menu is open a timer (TimerAction__popUp_Menus) lets a
// press of Command add or hide the label under the pointer at once, one label per press, Escape
// close the menu, Tab close it (g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = 82653) and Command-Q close
// it and quit. A tree without text brings the timeline's labels tree forward instead; "Could not
// create labels tree." when no menu can be made. 0.
SInt32 LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(WindowRef tree, WindowRef timeline_window,
                                                                       SInt32 row, SInt32 instance);
// What the timer of that menu works on: the instance, the root menu and the item highlighted now.
struct Popup_Menus_Timer_Record {
    WindowRef window = nullptr;
    SInt32 row = 0;
    SInt32 instance = 0;
    NSMenu* root = nullptr;
    NSMenuItem* highlighted = nullptr;
    bool command_down = false;   // so that one press toggles one label
};
// Set when the timer is installed; its first firing clears it and undoes the disabled screen updates.
extern SInt32 g_POPUP_MENU_CUSTOM_first_time_Timer_is_called;
// One firing of the timer.
void TimerAction__popUp_Menus(Popup_Menus_Timer_Record& record);
// Marks the labels tree menu for the instance of the timeline window: a label the instance has
// visibly gets "dot_blue.png", any other label and every group "dot_blank.png", and the groups on
// the way to a label it has get triangles (red on the label's own active groups, green above).
void Mark_Labels_Tree_Menu(NSMenu* root, WindowRef window, SInt32 row, SInt32 instance);
// The same with the front labels tree, else the timeline's own (made from its labels when it has
// none); the timeline is redrawn after. 0; -1 when no labels tree can be had.
SInt32 LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(Time_Line__& timeline, SInt32 row,
                                                                       SInt32 instance);

// The instance menu on an instance of the timeline, in the drawn form (ui/controls/instance_popup_menu.h):
// "Edit master list" (the labels master list text editor), "Edit this instance" (the label edit
// window), "Edit instance note" (the instance's free text), then the labels of the front labels
// master list spreadsheet (objects/label_popup_menus.h: every one with Option, the timeline's menu
// list text with F1) and, after "------", the instance's visible labels the menu lacks. Labels the
// instance has are marked (once or more often); choosing a label adds it to the instance as a text
// label, or hides the first visible one with that text (Shift adds it all the same), as one undo
// step; with control held, label after label while the menu stays open. The menu opens with the
// last choice under the mouse. While a capture records the first two items are dimmed. 0; -1
// with "Please open or create a labels tree." while no labels tree editor is open, nothing shown
// for an instance number below 1.
SInt32 Do_Custom_PopUpMenu_In_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance);
// Applies item `choice` (from 1) of the instance menu; 0 (no choice) brings the last choice back to
// the one before. 0.
SInt32 Respond_To_Custom_PopUpMenu_In_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 choice,
                                               CFStringRef itemText);
// Marks the label items of the menu from item `first` on by the instance's visible labels of their
// text. 0, -1 for a first item below 1.
SInt32 Mark_Existing_Labels_In_Custom_Popup_Menu(Time_Line__& timeline, SInt32 row, SInt32 instance,
                                                 POPUP_MENU_class__& menu, SInt32 first);
