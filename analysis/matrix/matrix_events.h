// What reaches a matrix window as a whole: the four-character commands of its menus and toolbar,
// keys, focus changes and the end of an edit of the name field; the matrix window calls these.
// Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

class MATRIX__View;
class NSEvent;

// Carries out a command; true only for "REMO" and "SWAP", which end there. Every other command
// of the window answers false after its action so that it goes on; unknown commands do nothing.
bool MATRIX__handle_command(MATRIX__View& matrix, UInt32 command);
// Delete (key code 51) removes what "REMO" removes; every other key is consumed without effect.
bool MATRIX__handle_key(MATRIX__View& matrix, UInt16 key_code);
// The window gained (true) or lost the focus.
void MATRIX__window_activated(MATRIX__View& matrix, bool active);
// The name field's edit ended: a non-empty text names the current column; an empty one renames
// nothing and the field shows the last accepted name again.
void MATRIX__name_edited(MATRIX__View& matrix, CFStringRef text);
// Registers the window kind of the matrix windows (ui/windows/window_kind.h): their undo.
void MATRIX__register_window_kind();
