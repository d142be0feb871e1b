// The tab strip of the timeline windows: what other code asks of it besides the timeline's own
// members (see time_line.h).
#pragma once

#include "model/timeline/time_line.h"

// The loop (the red range while Escape is held) of the timeline, sorted and held within start..end.
void Tab_Strip_Loop_Limits(const Time_Line__& timeline, double start, double end, double& lower, double& upper);
// Whether the timeline's loop holds its play-head now: a strip, the tick box on, the movie playing.
bool Tab_Strip_Loop_Holds_Play_Head(const Time_Line__& timeline);
// Sets the tick of every timeline window. 0.
SInt32 TAB_STRIP___Set_Tick_state_and_draw_strip_if_necessary_for_ALL_Timelines(SInt32 state);

// The strip (all 0 without one) and its tick box. 0.
SInt32 TAB_STRIP___Get_Rect(const Time_Line__& timeline, Rect& r);
SInt32 TAB_STRIP___Get_Tick_Box_Rect(const Time_Line__& timeline, Rect& r);
SInt32 TAB_STRIP___Draw_Tick_Box(Time_Line__& timeline);
SInt32 TAB_STRIP___Draw_Red_End_Instance_Markers__CG(Time_Line__& timeline);
SInt32 TAB_STRIP___Draw_Black_LOOP_Markers(Time_Line__& timeline);
// A press in the strip: the tick box toggles, a marker is dragged. 0.
SInt32 TAB_STRIP___Handle_click_in(Time_Line__& timeline, Point where);
// 1 when the point was in the tick box (toggled), else 0.
SInt32 TAB_STRIP___Handle_click_in___Tick_Box(Time_Line__& timeline, Point where);
// Drags the marker under the point: 0 none, 1 red, 2 black.
SInt32 TAB_STRIP___Handle_click_in___MARKERS(Time_Line__& timeline, Point where);
// The marker nearest the point within 12 px: kind 0 none, 1 red, 2 black; end 1 or 2. 0.
SInt32 TAB_STRIP___Get_Strip_OBJECT_clicked_in(Time_Line__& timeline, Point where, SInt32& kind, SInt32& end);
// Holds every marker inside the movie and the loop inside the instance range, then shows it.
SInt32 TAB_STRIP___Check_and_Reset_Marker_Ranges(Time_Line__& timeline);
// The loop (the red range while Escape is held), sorted and held within the view. 0.
SInt32 TAB_STRIP__Get_RED_or_BLACK_marker_limits_constrained_by_Active_movie_times(Time_Line__& timeline, double& lower,
                                                                                   double& upper);
// Fits the loop inside the instance range keeping its length (clamp_only: the clamp alone).
SInt32 TAB_STRIP___Limit_Black_markers_to_inside_Red_Markers(Time_Line__& timeline, SInt32 clamp_only);
SInt32 TAB_STRIP__Select_All_Instances_inside_RED_Markers(Time_Line__& timeline);
// Directions below 0 go backwards.
SInt32 TAB_STRIP___Do_Tab_RED_Markers__using_Default_LOOP_Time(Time_Line__& timeline, double length);
// While a single instance plays, repeats it from its start once the movie passed its end.
SInt32 Stop_Attached_Movie_if_end_of_selected_instance_for_POST_CODE_LABELING_is_passed(Time_Line__& timeline);
// Sets the source movie's time (held inside the loop while it plays with the tick box on).
void Set_Current_Movie_Time_To_Seconds(Time_Line__& timeline, double seconds, Movie movie);

void TAB_STRIP___Draw(Time_Line__& timeline);
SInt32 TAB_STRIP___Set_Zoom_View_to_Show_RED_Markers(Time_Line__& timeline);
// Sends the movie back into the loop when it left it (while playing, or always with force).
SInt32 TAB_STRIP___LOOP_Movie_back_if_markers_passed(Time_Line__& timeline, SInt32 force);
// Directions below 0 go backwards.
SInt32 TAB_STRIP___Do_Tab_RED_Markers(Time_Line__& timeline, SInt32 direction);
SInt32 TAB_STRIP___Do_Tab__NUDGE__RED_Markers(Time_Line__& timeline, SInt32 direction);
SInt32 TAB_STRIP___Do_Tab_BLACK_markers(Time_Line__& timeline, SInt32 direction);
SInt32 TAB_STRIP___Do_Tab_BLACK_markers__and_expand_RED_MARKERS(Time_Line__& timeline, SInt32 direction);
// Sets the tick; redraws the strip only when it changed.
SInt32 TAB_STRIP___Set_Tick_state_and_draw_strip_if_necessary(Time_Line__& timeline, SInt32 state);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
void Clear_Label_Mode_Stop_Time(Time_Line__& timeline);
