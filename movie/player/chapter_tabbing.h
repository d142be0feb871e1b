// Chapters of the movie in a movie display window: Tab to the next chapter start, Shift+Tab to the
// one before, and the interesting times (frame starts) around a movie time. Main thread.
#pragma once

#include "platform/media/movie.h"

// 1 when the movie has a first chapter, else 0 (0 for null).
SInt32 Does_Movie_Contain_Any_Active_Chapters(Movie movie);
// Forwards (1): the first chapter time above time, or -1 when none. Backwards (-1): the last chapter
// time below time, or 0 when none. Any other direction 0; null movie -1. Movie time units.
SInt64 Get_Next_Active_Chapter_Time(Movie movie, SInt64 time, SInt32 direction);
// Where Tab (or Shift+Tab when backwards) moves a movie with chapters that stands at now: the next
// chapter start, or the duration after the last; backwards the chapter start at least a tenth of a
// second before now, or 0.
SInt64 Chapter_Tab_Target(Movie movie, SInt64 now, bool backwards);

// The next frame start from seconds in direction (>= 0 forwards) into *found, at least 0.01 s away;
// 0, or -1 without a movie (*found = seconds).
SInt32 Get_NextInterestingTime_in_seconds(Movie movie, double seconds, SInt32 direction, double* found);
// The same search from the time itself, without the step and the minimum distance.
SInt32 Get_NextInterestingTime_in_seconds_NO_advance(Movie movie, double seconds, SInt32 direction, double* found);
// *before = the last frame start before seconds and *after = the first at or after it (searched
// within ten frames); both start at seconds. 0, or -1 without a movie.
SInt32 Get_Interesting_Times_before_and_after_this_time(Movie movie, double seconds, double* before, double* after);
