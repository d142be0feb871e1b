// The actions of the remote buttons: a Code button sends its recorded key press into the program as
// if typed, a Movie button drives the front movie (the stepping commands step it about 30 times a
// second until another key arrives, the marker changes or a movie key is typed), a Drawing button
// only redraws. Synthetic key presses go through the application's event sending, marked as
// repeats. Main thread only; stepping processes events, so further keys run inside it.
#pragma once

#include "platform/cf/types.h"

// The Tab key's virtual key code.
inline constexpr UInt16 kRemoteTabKeyCode = 48;
// The remote controls' source for the sheet row steps (SPREADSHEET__Up_Down_one_row).
inline constexpr long kRemoteRowSource = 123454;

// Runs the action configured for button n (1 to 9 keypad, 10 and above Apple Remote). 0.
SInt32 Palisade_do_button_action(SInt32 button);
// Runs a command (0 Code with the button's key, 100 to 122 Movie, 201 to 208 Drawing). 0.
SInt32 Palisade_do_command(SInt32 command, SInt32 button);
// A key-down of the character and virtual key code with the classic modifiers (Command 256,
// Shift 512, Option 2048, Control 4096; other bits dropped), sent to the key window. 0.
SInt32 Simulate_Keypress(UInt16 character, UInt16 keyCode, UInt32 modifiers);
SInt32 Simulate_Keypress(UInt16 character, UInt16 keyCode);
// Asks a running full-screen presentation to end, else presents the front movie full screen.
void Remote_toggle_full_screen();
