// Titles of the program's windows. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

// 1 when a window of the window list (hidden ones included) has exactly this title (case
// significant); 0 otherwise, also for a null title and while no window is visible.
SInt32 Does_a_Window_Have_this_Name(CFStringRef title);
// Makes the title unique among the windows: the title itself, else the title followed by " [2]",
// " [3]", ... up to " [5000]", the first that no window has. The caller's string is released and
// replaced by a new string that the caller owns; when every candidate is taken it stays as it was.
// A null title is left alone.
void Create_Unique_Window_Name(CFStringRef& title);
// The first program window of the window list (hidden ones included) titled exactly so (case
// significant), or null.
WindowRef Window_With_Title(CFStringRef title);
