// Hiding the pointer until the mouse moves: it shows again at the next movement of the mouse over
// any window of the program, or when asked. Apart from the nested hide and unhide of cursor.h.
// Without an application nothing is hidden. Main thread only.
#pragma once

void NSCursor_setHiddenUntilMouseMoves(bool hidden);
bool NSCursor_isHiddenUntilMouseMoves();
