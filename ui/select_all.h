// Edit > Select all: the key window's own select-all, by the kind of its window type
// (ui/windows/window_kind.h); a window without an object is left alone. Main thread only.
#pragma once

// Selects everything in the key window; nothing without a key window or its reference.
void DoMenu_Select_All();
