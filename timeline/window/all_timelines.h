// One timeline operation applied to every open timeline window, front to back, for callers outside
// the timeline window.
#pragma once

#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"

// Shows every timeline window with its source movie window when it has one. 0.
SInt32 Show_All_Timelines();
// Adds every label of every timeline to that timeline's menu list text. 0.
SInt32 Update_Menu_list_To_Include_All_XLabels_for_ALL_Timelines();
// Deselects every instance of every timeline. 0.
SInt32 Deselect_All_Instances_in_ALL_TIMELINES();
// Sorts out every row that needs it in every timeline (main thread only); with redraw, a timeline
// that changed redraws its rows. 0.
SInt32 Completely_Sort_out_All_instances_with_Rationalisation_ALL_Timelines_if_FLAG_is_set(SInt32 redraw);
// Sends every timeline with a source movie that lies in front of the window, with its movie window,
// behind it: 0, or -1 when it kept finding one.
SInt32 Send_All_Timelines_with_source_movies_behind_this_window(WindowRef window);
// The message bar of every visible timeline follows the mouse, front to back; a timeline lying
// behind a window (not an overlay) that holds the mouse is told it is covered and clears its
// text. With ticks not 0, nothing happens within 3 ticks of the last update. 0.
SInt32 FEEDBACK__do_Info_Strip_Feedback_for_All_Timelines(long covered, UInt32 ticks);
// Each timeline window's title bar shows whether its timeline has unsaved changes.
void Show_Edited_State_of_ALL_Timelines();
// Redraws the rows area of every timeline window. 0.
SInt32 Invalidate_Code_Area_of_ALL_Timelines();
// With a front window, the same; nothing without one.
void Invalidate_all_Timeline_rows();
// Redraws the time bar, with its times, of every timeline window, front to back.
void Invalidate_TiLi_All_Time_Bars();
// Redraws the sliding part of the zoom control of every timeline window, front to back.
void Invalidate_Sliding_Part_Zoom_Control_for_all_Time_Line_Windows();
// A sheet window was made and shown: the front timeline redraws its tab strip and sends its movie
// back into the loop when it played past it.
void KQUpdateFrontTimelineTabStripWhenSpreadSheetIsCreated();
// The first timeline window from the front whose timeline has unsaved changes, a source movie
// window and a live instance is selected and the user told "Please save changes to '<title>' or
// close it before continuing.": 1. 0 when no timeline needs saving first.
SInt32 Check_all_TiLi_are_saved();
