// The key combinations the program keeps for itself, which no button may take as its hotkey.
// Main thread (it reads the main menu).
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// 1 when the combination is reserved, with *message (when message is not null) set to the
// translated "That keyboard combination is reserved.  Please use another combination."
// (autoreleased); else 0 and an empty message. Reserved: a key equivalent of a main menu item,
// Command-Shift with key code 44 or 46, the key-code remote's keys while it is enabled (the digit
// keys 1 to 7 and 9 with Shift and the physical Control key, which the layer maps to Command;
// other modifiers do not matter), the four arrow keys with any modifiers, and the Command,
// Command-Option and Command-Shift combinations of a fixed list of characters of the layout.
SInt32 Check_for_RESERVED_keyboard_combinations(bool command, bool shift, bool option, bool control, UInt16 keyCode,
                                                CFStringRef* message);

// The key-code remote is enabled: the user default "KQFenwyRemotePreferenceEnabled" is 1.
bool Key_code_remote_enabled();
