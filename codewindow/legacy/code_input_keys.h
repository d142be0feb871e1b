// The keyboard of legacy code windows: button hotkeys, Tab, Esc and the window's own keys (the
// "Default lead" text and the edit-mode keys that move and delete the selected buttons).
// - A hotkey matches a key when the key code is equal and Command, Shift, Option and Control are
//   each held exactly as stored; Caps Lock and the other modifiers do not count.
// Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

class NSWindow;

// Carbon key codes and characters the legacy window reads by name.
inline constexpr UInt16 kCodeInputTabKeyCode = 48;
inline constexpr UInt8 kCodeInputEscapeCharacter = 27;
// The answer of the key-down handler when it took a Tab.
inline constexpr SInt32 kCodeInputTabHandled = 1234567890;
// The upper bound of the "Default lead" box, in seconds.
inline constexpr double kCodeInputMaximumLead = 300;

// The classic modifier bits (cmdKey, shiftKey, optionKey, controlKey) of Cocoa modifier flags.
UInt32 CODE_INPUT__Classic_Modifiers(NSUInteger flags);

// The first visible button of the window whose hotkey matches the key (classic modifiers), or 0.
SInt32 CODE_INPUT__Button_for_Key(const Code_Input_class__& window, UInt16 keyCode, UInt32 modifiers);

// A hotkey of a legacy window: in edit mode (and while not capturing) the first matching button
// is selected or deselected, in code, label and capture coding mode it is pressed. The button's
// number, or 0 when no visible button has the hotkey.
SInt32 CODE_INPUT__Handle_Hotkey(Code_Input_class__& window, UInt16 keyCode, UInt32 modifiers);

// Tab. With the front legacy window in label mode, the front timeline selects its next instance in
// its selected rows (Shift without Option: the one before) and plays it, and nothing else. Otherwise in every legacy window
// (Control held: nothing): windows that code release their buttons making instances, the others
// clear them without coding.
void CODE_INPUT__Do_TAB_All_Objects_Up(UInt32 modifiers);
// The same release in this window alone.
void Do_TAB_All_Objects_Up_Single(Code_Input_class__& window);
// Label mode's Tab in the front timeline; 1 when an instance was selected. Without force it acts
// only while the Tab key is down.
SInt32 TAB__in_front_Timeline__to_next_instance_in_selected_row_and_start_Attached_Movie(UInt32 modifiers, bool force);

// Esc: the first legacy window in window order clears its down buttons without coding. 1 when
// handled or no legacy window exists, 0 when a floating dialog stands in front of it.
SInt32 CLEAR_All_Objects__to_Up_for_Front_CODE_INPUT_Window_with_ESC_KEY();

// The "Default lead" box takes a typed key: digits, Backspace, one point and any Command key;
// at most 5 characters (Backspace always), and a value above 300 becomes "300". True when the key
// changed the text.
bool CODE_INPUT__Type_in_Default_Lead(Code_Input_class__& window, UInt8 character, UInt32 modifiers);

// Registers the window kind of legacy code windows (type 119): its keys go to Do_Key_Down.
void CODE_INPUT__Register_Window_Kind();
