// What reaches a matrix window as a whole: the four-character commands of its menus and toolbar,
// keys, wheel turns, focus changes and the end of an edit of the name field. Installed into every
// matrix window (matrixWindowHooks) by MATRIX__install_window_handlers. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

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
// Installs the handlers above, the menus and the matrix undo into the matrix windows.
void MATRIX__install_window_handlers();
