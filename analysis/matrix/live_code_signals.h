// What the live code matrices of a timeline must follow while a capture lengthens it. Main thread
// only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Keeps the time markers of the live code matrices of the timeline at the same times when its
// time axis changes length; there are no live code matrices to adjust.
void DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(
    WindowRef timeline_window, double old_length, double new_length);
