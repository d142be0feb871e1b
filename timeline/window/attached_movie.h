// Starting, stopping and preparing a timeline's source movie, and bringing the time bar, play-head
// line and scroll bars up to date after the view or the movie time changed.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

// Sets the source movie to the time (nothing while closing or without a movie).
void Set_Movie_Control_To_Seconds(Time_Line__& timeline, double seconds);
// Places the play-head line (placement mode as PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop)
// and draws the current time (mode 1 forces it).
void Allow_progress_Movie_TimeBar_Current_Time(Time_Line__& timeline, SInt32 placement_mode, SInt32 current_time_mode);
// Shows the play-head line opaque, sized and drawn, as a child window above the timeline window.
void ShowPlayhead(Time_Line__& timeline);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
void Start_Attached_Movie(Time_Line__& timeline);
void Stop_Attached_Movie(Time_Line__& timeline);
SInt32 Prepare_Attached_Movie_To_Start(Time_Line__& timeline, SInt32 keep_in_place);
void MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed(Time_Line__& timeline);
