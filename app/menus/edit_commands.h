// The Edit menu's Copy, Cut and Paste for the older windows: the key window, else the program's
// front window, does them by its full window type; so far spreadsheets, matrix windows, movie
// segments, the plain-text and styled-text windows, the find window (on its active field), the text
// find window and the older code window do, other windows do nothing. Main thread only.
#pragma once

#include "platform/cf/types.h"

class NSWindow;

SInt32 DoMenu_Copy();
SInt32 DoMenu_Cut();
SInt32 DoMenu_Paste();

// True when Cut, Copy and Paste for that key window go to its first responder and the responder
// chain: a window that is none of the older windows (made through the Carbon calls, their host
// window, or registered with an older window object), and a floating dialog other than the row-name
// editor; false for none, the movie display window and the other older windows, whose commands are
// the three above.
bool EVENTS_COCOA__do_CUT_COPY_PASTE_using_first_responser_for_this_Window(NSWindow* window);
