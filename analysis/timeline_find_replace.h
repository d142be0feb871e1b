// Find and replace over the labels and row names of one timeline window, for the find and replace
// window.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Replaces the find text in the timeline's label paths and row names as one undo step
// (Time_Line__::Replace_Text_in_Labels_and_Row_Names), redraws the rows and tells the analyst the
// number of replacements or "No matches found.". 0; -1 for a window that is not a timeline window
// or has no timeline. A null find or replacement text does nothing.
SInt32 Do_Find_and_Replace_for_Timeline__708(WindowRef window, CFStringRef find, CFStringRef replace, SInt32 match_case,
                                            SInt32 whole_text);
