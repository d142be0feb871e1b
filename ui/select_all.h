// Edit > Select all: the key window's own select-all, by its window type. The owner of each window
// type registers what its windows do; a type without one, or a window without an object, is left
// alone. Main thread only.
#pragma once

#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

using WINDOW__Select_All_Handler = void (*)(WindowRef window);
// Registers (null: removes) the select-all of the windows of a full type.
void WINDOW__Set_Select_All(SInt32 type, WINDOW__Select_All_Handler handler);
// Selects everything in the key window; nothing without a key window or its reference.
void DoMenu_Select_All();
