// Window sizes kept by name in the user defaults: the content bounds (global, y down) under the
// keys "<name>_Window_Size_Width", "_Height", "_Left" and "_Top". Main thread.
#pragma once

#include "platform/toolbox/windows/window.h"

// Stores the content bounds of a visible window under the name; a hidden window is not stored.
void GUI__saveWindowSize(const char* name, WindowRef window);
// Gives the window the content bounds stored under the name, no smaller than its minimum content
// size; nothing when none are stored.
void GUI__setWindowSize(const char* name, WindowRef window);
