// The key combinations the program keeps for itself, which no button may take as its hotkey.
// Main thread (it reads the main menu).
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// 1 when the combination is reserved, with *message (when message is not null) set to the
// translated "That keyboard combination is reserved.  Please use another combination."
// (autoreleased); else 0 and an empty message. Reserved: a key equivalent of a main menu item,
// Command-Shift with key code 44 or 46, Shift-Control with
// the digit keys 1 to 7 and 9 while the remote controller is enabled, the four arrow keys with any modifiers, and the Command,
// Command-Option and Command-Shift combinations of a fixed list of characters of the layout.
SInt32 Check_for_RESERVED_keyboard_combinations(bool command, bool shift, bool option, bool control, UInt16 keyCode,
                                                CFStringRef* message);
