// The Edit menu's Copy, Cut and Paste for the older windows: the key window, else the program's
// front window, does them by its full window type; so far spreadsheets, matrix windows, movie
// segments, the plain-text windows and the older code window do, other windows do nothing. Main
// thread only.
#pragma once

#include "platform/cf/types.h"

SInt32 DoMenu_Copy();
SInt32 DoMenu_Cut();
SInt32 DoMenu_Paste();
