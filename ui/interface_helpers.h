// Small helpers that several windows share: the up-arrow key, the translation of a Carbon-style
// window and numbers as exports write them. Main thread only, except the number text (any thread).
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/controls.h"
#include "platform/toolbox/windows/window.h"

// 1 while the up-arrow key (virtual key code 126) is held down, else 0.
Boolean Up_Arrow_Key();

// Translates the texts of a view tree (the first view and its siblings, recursively), answering
// 0 or the failure it met. The preference windows' layer sets it at start-up; until then view
// trees are left as they are.
using GUI__View_Tree_Translator = OSStatus (*)(HIViewRef firstView);
void GUI__set_view_tree_translator(GUI__View_Tree_Translator translator);

// Translates every control under the window's root view (a failure is only logged), then the
// window's title. A null window logs "Cannot translate NULL window" and answers 0; a title that
// cannot be read or set logs "Cannot get window title err=%d" and answers that code. Else 0.
OSStatus GUI__translate_and_resize(WindowRef window);

// A new string that the caller releases: the number with at most 7 decimals, "." as separator,
// no grouping and no trailing zeros.
CFStringRef double_to_CFStr_removing_trailing_zeros(double number);
