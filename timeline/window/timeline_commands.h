// Menu commands on the rows and instances of the front timeline window: nudging and shifting,
// trimming, splitting and stripping instances, duplicating and deleting rows. Each change is one
// step of the timeline's undo. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The next nudge step in seconds: 0.002 s, growing by 0.01 s with each nudge less than 10 ticks
// after the one before, at most 5 s; a pause of 10 ticks or more starts again. Shared by all
// timelines.
double Get_Nudge_Increment();
// "Nudge all instances left" and "Nudge all instances right": every visible instance of the front
// timeline moves by the nudge step.
void Nudge_all_codes_left();
void Nudge_all_codes_right();
// "Duplicate selected rows": copies the selected rows of the front timeline (Option held: to the
// end); a message when no row is selected.
void Duplicate_Selected_Time_Line_Window_Rows();
// "Nudge all instances on the right of the playhead to the right": every visible instance starting
// at or after the play-head moves right by the nudge step. Needs a source movie: 0 without one;
// -1 when no instance starts at or after the play-head.
SInt32 Nudge_all_instances_on_the_right_of_the_playhead_to_the_right();
// "Remove unused instance time to the right of playhead": every visible instance starting at or
// after the play-head moves left by the gap between the play-head and the first of them. Needs a
// source movie: 0 without one; -1 when no instance starts at or after the play-head.
SInt32 Remove_unused_instance_time_to_the_right_of_playhead();
// "Delete selected rows" for a timeline window: its selected rows go to its undo area. 0; -1 for
// a window without a timeline.
SInt32 Delete_Selected_Time_Line_Window_Rows(WindowRef window);
// "Strip instance contents" for a timeline window: each selected instance loses its labels and
// texts and stays in place, selected. 0; -1 for a window without a timeline.
SInt32 Strip_Selected_Instance_Contents(WindowRef window);
// "Instance trim": the selected instance of the front timeline (or of the front source movie
// window's timeline) is trimmed to the play-head (Time_Line__::Trim_single_selected_instance). 0.
SInt32 Trim();
// "Instance split": splits the first selected instance of the front timeline at the play-head.
// Messages without a timeline window, without a selected instance, or with the play-head outside
// it; -1 then and without a source movie; 0 when split.
SInt32 Split_Instance_First_Selected_instance_in_Front_Timeline__y702();
SInt32 Split_Instance_First_Selected_instance_in_Front_Timeline_v2___y707();
// The row sorts of the Rows menu on the front timeline (Time_Line__::Sort_TiLi_Rows_...), each
// one undo step; with Option held the result is reversed (so "Sort rows in reverse order" then
// leaves the rows as they were). The rows are redrawn and the timeline marked changed.
void DoMenu_Sort_TiLi_Rows_by_Color();
// The name sort, then the colour sort: rows of one colour box stay in name order.
void DoMenu_Sort_TiLi_Rows_by_NAME_and_then_by_COLOR();
void DoMenu_Sort_TiLi_Rows_by_Name();
void DoMenu_Sort_TiLi_Rows_by_Number_Of_Instances();
void DoMenu_Reverse_Sort_TiLi_Rows();
// "Rating consistency index": the reliability index (Calculate_reliability_index) of the first
// selected row of the front timeline and that of the next timeline window behind it, shown as a
// message. Messages when fewer than two timeline windows are open or either has no selected row;
// -1 then, else 0.
SInt32 DoMenu_Rating_Consistency_Index();
// "Unique labels": the distinct texts of the visible labels of the front timeline's visible
// instances, sorted, shown as a message. -1 without a timeline window, else 0.
SInt32 DoMenu_Show_Unique_Labels();
// "Select instances by labels...": asks for label names joined by OR, AND and NOT and selects the
// instances of the first selected row of the front timeline that they describe (as an organised
// row of a code matrix organiser would), telling how many. -1 without a timeline or a selected
// row, else 0 (also when the question is cancelled).
SInt32 DoMenu_Select_Instances_by_Labels();
// "Highlight instances with label...": asks for a label text and adds to the selection the
// instances of the first selected row of the front timeline that carry it exactly
// (Time_Line__::Set_HighLight_Flag_for_instances). -1 without a timeline or a selected row, else 0.
SInt32 DoMenu_Highlight_Instances_with_Label();
// "Fit row name column": the front timeline's row name column widened to its longest row name
// (Time_Line__::Set_Category_list_width_to_max_category_name) and redrawn. -1 without a timeline
// window, else 0.
SInt32 DoMenu_Fit_Row_Name_Column();
// "Order timeline and its movie": Time_Line__::Move_Attached_or_Time_Line_behind_Each_other on the
// front timeline. -1 without a timeline window, else 0.
SInt32 DoMenu_Order_Timeline_and_Movie();
