// The timeline window's view following the playing movie: the idle follow of every timeline
// window, the play-head's place, and paging, looping or stopping at the end of the view.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

// During HD capture, moves the view to follow the recording.
void MOVIE__VIEW__Set_Movie_Times_for_new_view__Capture_HD(Time_Line__& timeline, SInt32 force_to_end);
// While the HD recorder records, at most once per user event, has the view follow the recording
// later on the main queue (when the window still has its timeline then).
void updateTheZoomViewTimesForTheTimelineIfCapturing(Time_Line__& timeline);
// While the older capture records: the view ends at the recorded length and shows its last 10 s
// (the current width once the user zoomed); a view starting at 0 keeps growing from 0. Clears
// the request of FLAG__Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING in every case.
void Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING(Time_Line__& timeline);
// The play-head's x for the movie time and its fraction of the view; 0, 0 without a source
// movie or while closing.
SInt32 Get_Position_of_time_line_Cursor(Time_Line__& timeline, double& fraction);
// At the end of the view: loops (returns 1), or stops, pages on by one view width after 10 ms
// and plays on while there is more to play (0). Does nothing unless the movie stands exactly at
// the end of its active segment.
SInt32 Scroll_right_if_playing_or_Stop_if_finished(Time_Line__& timeline, double fraction);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
void CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part__if_Necessary__and__wait(Time_Line__& timeline,
                                                                                     double needed, double timeout);
[[nodiscard]] OSErr CAPTURE__Update_Movie_Reference_if_Capturing_to_include_maximum_time_if_required(Time_Line__& timeline,
                                                                                       double needed);
