// The keypad and Apple Remote tabs of the older preferences window: per button n (1 to 9 keypad,
// 10 to 15 Apple Remote) a type pop-up `SEL1` (1 Code, 2 Movie, 3 Drawing), a movie pop-up `MOVI`
// (command 100 + value), a drawing pop-up `DRAW` (command 200 + value) and a test button `BUTN`
// titled with the command's name. The window's own copy of each button's command is the
// application preference "Palisade_Button_" + n; the remote actions read the store's panes.
// Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"

// Whether the Apple Remote tab's buttons may be changed; on when the program starts.
extern bool g_apple_remote_customization_enabled;

// Fills both tabs from the stored commands (the keypad defaults first when none is stored).
void PALISADE__Button_Configuration(NSWindow* window);
// `SEL1` n chose a type; `MOVI` or `DRAW` n chose a command.
void Preferences_Remote_Type_Changed(NSWindow* window, SInt32 button);
void Preferences_Remote_Command_Changed(NSWindow* window, SInt32 button);
// `BUTN` n: performs the button's action, or, pressed again, queues the release key 11.
void Preferences_Remote_Test_Button(SInt32 button);
// `disa` 0: switches the Apple Remote customisation.
void Preferences_Apple_Remote_Toggle(NSWindow* window);
// The tabs' defaults; 0, or -1 at the first missing control.
SInt32 Palisade_Reset_Default_Values(NSWindow* window);
SInt32 Apple_Remote_Preferences_Reset_Default_Values(NSWindow* window);
