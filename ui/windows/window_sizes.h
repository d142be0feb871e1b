// Window sizes kept by name in the user defaults: the content bounds (global, y down) under the
// keys "<name>_Window_Size_Width", "_Height", "_Left" and "_Top". Main thread.
#pragma once

#include "platform/toolbox/windows/window.h"

// Stores the content bounds of a visible window under the name and writes the defaults out; a
// hidden window is not stored. A null name or window is reported on standard error.
void GUI__saveWindowSize(const char* name, WindowRef window);
// Gives the window the content bounds stored under the name: the size kept within the window's
// minimum and maximum content size; a stored left or top of 0 or less, or a width or height of 0
// or less, leaves that coordinate as it is. Nothing changes unless all four keys hold numbers
// (a key that holds something else is reported).
void GUI__setWindowSize(const char* name, WindowRef window);
