// Developer displays that reach the windows: a value drawn quickly into the front window, and the
// list of registered windows written to the diagnostic console. Main thread.
#pragma once

#include "platform/cf/types.h"

// Draws the value (3 decimals; 1 decimal after moving the pen `offset` pixels right) or the byte
// string at 10, 10 of the front window, clipped to it, in copy mode; the previous port is current
// again afterwards. Nothing without a front window.
void TmpDisplay(double value);
void TmpDisplay(double value, SInt32 offset);
void TmpDisplay(ConstStr255Param text);
// Writes "----- Window definition List -----" and, for each registered window, its position from
// 1, its Carbon window's title and "(Cocoa)" with its Cocoa window's title, with the console
// unmuted meanwhile. 0.
SInt32 Show_Definition_Window_List();
