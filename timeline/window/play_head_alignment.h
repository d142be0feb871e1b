// Aligning the play-heads of the open timeline windows that have a source movie: remembering and
// restoring their views, moving them all by one amount, to one timeline's remembered play-head or
// to one timecode. Each walk goes front to back through the window list and passes over the
// excluded window (null: none). Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <vector>

class Time_Line__;

// The timelines of the timeline windows with a source movie, front to back, but the excluded one's.
std::vector<Time_Line__*> TIMELINE_STACK__Timelines_with_source_movies(WindowRef excluded);
// The front timeline window other than the given one; null when there is none.
WindowRef KQ_Get_Front_Timeline_Excluding(WindowRef window);
// The nth timeline window (from 1) other than the excluded one; null when there are fewer.
WindowRef TIMELINE_STACK__KQ_get_NTH_timeline(SInt32 n, WindowRef excluded);

// Remembers view start, play-head, view end and current timecode (0 without one) of every other
// timeline; restoring sets the views back and places their play-head lines again.
void TIMELINE_STACK__Remember_playhead_secs_for_all_timelines_50210(WindowRef excluded);
void TIMELINE_STACK__RESTORE_playhead_secs_for_all_timelines_50210(WindowRef excluded);
// The remembered play-head and timecode of a timeline's window; false when none was remembered.
bool TIMELINE_STACK__Remembered_times(WindowRef window, double& playhead, double& timecode);

// Zooms every other timeline out fully without redrawing.
void TIMELINE_STACK__Zoom_out_Fully_without_updates_50212(WindowRef excluded);
// Moves every other play-head by delta, raised so that no play-head goes below 0.
void TIMELINE_STACK__KQ_Increase_all_playheads_by(WindowRef excluded, double delta);
// Places the play-head line of every timeline with a source movie at its play-head.
void TIMELINE_STACK__KQ_redraw_all_playheads_50210();
// The other timeline with the smallest (largest) remembered timecode, the first winning ties; by the
// remembered play-heads instead when the flag is off or any remembered timecode is 0. Null when none.
WindowRef TIMELINE_STACK__KQ_get_timeline_with_SMALLEST_remembered_playhead_time(WindowRef excluded,
                                                                                 bool useTimecode);
WindowRef TIMELINE_STACK__KQ_get_timeline_with_LARGEST_remembered_playhead_time(WindowRef excluded,
                                                                                bool useTimecode);
// Moves all play-heads by (the chosen timeline's remembered play-head - its play-head now): the nth
// other timeline (none for n = 0), the one with the largest or the smallest remembered time.
void TIMELINE_STACK__KQ_offset_all_playheads_to_initial_playhead_time_for_Nth_timeline_50211(WindowRef excluded,
                                                                                             SInt32 n);
void TIMELINE_STACK__KQ_offset_all_playheads_to_LARGEST_initial_playhead_time_50211(WindowRef excluded);
void TIMELINE_STACK__KQ_offset_all_playheads_to_SMALLEST_initial_playhead_time_50210(WindowRef excluded);
// Play-head 0 for every other timeline, views unchanged.
void TIMELINE_STACK__Set_All_Timeslines_to_zero(WindowRef excluded);
// Moves every other play-head by (the given timecode - its current timecode). 0.
SInt32 KQ_Set_All_playheads_To_this_TimeCode_seconds(double timecode, WindowRef excluded);
// Brings the other timelines to one timecode: the smallest current one (with front: the front
// timeline's), then, once moved, the largest current one, so a play-head held at its movie's start
// or end decides. 0.
SInt32 KQ_Set_playheads_to_the_same_timecode_40818(WindowRef excluded, bool front);
// View start and play-head 0 for every timeline whose play-head lies less than 0.1 s before the end.
void Timelines__Check_to_see_if_any_timeline_cursors_are_Close_To_the_end_of_their_Movies__810();
