// The timecode texts of a movie, from its first timecode track: hours, minutes and seconds of two
// digits each, separated by ":", then ":" and the frames, or with hundredths "." and the frames as
// hundredths of a second (the integer part of frames / frames per second x 100). Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/media/movie.h"

// The timecode at the movie's current time: 0 with out a new string (the caller releases it); -1
// when the movie has no timecode track, another negative code when the track gives none there
// (out stays null). A non-null out on entry is logged and replaced.
SInt32 TIMECODE__Get_Current_TimeCode_for_Movie_cf__805(Movie movie, SInt32 hundredths, CFStringRef& out);
// The same at a movie time in seconds, leaving the movie where it is.
SInt32 TIMECODE__Get_TimeCode_at_Movie_Seconds_cf(Movie movie, double seconds, SInt32 hundredths, CFStringRef& out);
