// What the timeline model asks of the matrix windows when its rows or instances change: recounts,
// row renames and the markers of the live code matrices. Main thread only. No matrix window
// exists yet, so each request has nothing to reach.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

// Recounts every open matrix window now, or once its running count has finished.
void MATRIX__quickly_update_all_windows();
// Renames the row (found by its unique id, else by its old name) in every matrix of the timeline.
void MATRIX__update_row_name(WindowRef timeline_window, CFStringRef old_name, CFStringRef new_name,
                             ConstStr255Param row_unique_ID);
// Every matrix of the timeline recounts.
void MATRIX__timeline_changed(WindowRef timeline_window);
// Every matrix window rechecks which timelines it is linked to.
void MATRIX__timelines_changed();
// Keeps the time markers of the live code matrices of the timeline at the same proportions when
// its time axis changes length.
void DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(
    WindowRef timeline_window, double old_length, double new_length);
