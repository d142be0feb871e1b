// The timecode of a movie: its first timecode track, made and read with the settings of a timecode
// definition, and its texts: hours, minutes and seconds of two
// digits each, separated by ":", then ":" and the frames, or with hundredths "." and the frames as
// hundredths of a second (the integer part of frames / frames per second x 100). Main thread.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/date.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/media/movie_timecode.h"
#include "platform/media/qtmovie.h"

// The timecode at the movie's current time: 0 with out a new string (the caller releases it); -1
// when the movie has no timecode track, another negative code when the track gives none there
// (out stays null). A non-null out on entry is logged and replaced.
SInt32 TIMECODE__Get_Current_TimeCode_for_Movie_cf__805(Movie movie, SInt32 hundredths, CFStringRef& out);
// The same at a movie time in seconds, leaving the movie where it is.
SInt32 TIMECODE__Get_TimeCode_at_Movie_Seconds_cf(Movie movie, double seconds, SInt32 hundredths, CFStringRef& out);

// The seconds as "HH:MM:SS.hh" (two digits each; without ".hh" when noHundredths is set), e.g.
// "00:05:07.50" for 307.5 s: 0 with out a new string (the caller releases it). A non-null out on
// entry is logged and replaced.
SInt32 Get_Formatted_Time_from_Seconds_cf__805(double seconds, CFStringRef& out, bool noHundredths);

// The settings of a timecode track: time units of a frame and per second, frames counted in a
// second; flags that count when not 0 (drop frame 1, 24-hour wrap 2, negative times 4, counter 8).
struct TimecodeSettings {
    SInt32 frameDuration = 0;
    TimeScale timeScale = 0;
    SInt32 framesPerSecond = 0;
    SInt32 dropFrame = 0;
    SInt32 wraps24Hours = 0;
    SInt32 negative = 0;
    SInt32 counter = 0;
};

// The first timecode track of the movie; null without one or without a movie.
Track TIMECODE__Get_First_TimeCode_track(Movie movie);
// Replaces the movie's timecode tracks with one that starts at hours:minutes:seconds (the integer
// part) and frames, counting at the settings' frames per second (0: 25), named "CUSTOM TimeCode
// track [P n]" for the movie part n. The track counts forward only and always wraps at 24 hours.
// 0; -1 without a movie; paramErr for a start out of range (a field past its limit, frames past
// the frames per second) or frames per second over 255.
SInt32 TIMECODE__Add_TimeCode_to_Movie(Movie movie, const TimecodeSettings& settings, SInt32 hours, SInt32 minutes,
                                       double seconds, SInt32 frames, long moviePart);
// Adds a timecode track starting at the seconds (hours, minutes, seconds and frames of them), with
// the settings of the movie's timecode track, else the guessed ones; movie part 1. 0, -1 without a
// movie, else as adding.
SInt32 TIMECODE__Add_TimeCode_Track_To_Movie_50324(QTMovie* movie, double startSeconds);
// Settings for a new track from the media time scale of the movie's first video track with a
// duration (time scale stays as given without one): frame duration 100, frames per second the
// time scale / 100 (2997 and 5994 count 30 and 60 with drop frame), 24-hour wrap. A time scale that
// no frame rate divides that way (one of a file's stream, such as 12800) takes the video's frame
// rate instead, 25 when it has none. Returns 0.
SInt32 TIMECODE__GUESS___Other_TimeCode_Settings_given_Media_Time_Scale__804(Movie movie, TimecodeSettings& settings);
// The settings of the movie's timecode track at time 0. 0; -1 without a movie or timecode track, -2
// when the track plays no timecode at time 0, -3 when its timecode cannot be read.
SInt32 TIMECODE__Get_TimeCode_info_for_Movie(Movie movie, TimecodeSettings& settings);
// The timecode at movie time 0 in seconds (hours x 3600 + minutes x 60 + seconds + frames / frames
// per second); 0 without a timecode.
double TIMECODE__Get_START_TimeCode_seconds_for_Movie(Movie movie);
// The same at the movie's current time; 0 without a timecode there.
double TIMECODE__Get_Current_TimeCode_seconds_for_Movie(Movie movie);
// Gives the movie, when it has no timecode track, the timecode of the source: a track starting at
// the source's timecode at time 0 and named like the source's. False when the movie has a timecode
// already, the source has none or the track cannot be added.
bool q_timecode_transfer_from_movie(Movie movie, Movie source);
// Removes every timecode track: 0 when one was removed, -1 when there was none or no movie.
SInt32 TIMECODE__Delete_existing_TimeCode_tracks(Movie movie);
// Remakes the front movie window's timecode track with its own settings, starting at 00:00:00:00,
// movie part 1; a movie without a timecode track is left alone (a failure is logged). Returns 0.
SInt32 TIMECODE__Add_Timecode_Track_to_front_movie();
// Gives the movie a timecode track that starts at the local clock time of start (seconds since
// 1 January 2001 GMT, the capture start of the part), named for the part, with the settings of its
// timecode track, else the guessed ones (a failure is logged). 0; -1 without a movie.
SInt32 TIMECODE__Update_TimeCode_Track_for_captured_movie_part(Movie movie, double start, long moviePart);
// The timecode in seconds at the movie seconds, whole days of the movie seconds added so that a
// timecode wrapping at 24 hours keeps step with a long movie. 0 with out set; -1 without a movie or
// timecode track, else the timecode error of the time (out 0).
SInt32 TIMECODE__Get_TimeCode_in_Seconds__908(Movie movie, double movieSeconds, double& out);
// The timecode seconds at the movie seconds less those at movie time 0: 0, else the error above
// (-1 without a movie).
SInt32 TIMECODE__Get_Seconds_from_TimeCode_at_movie_Seconds__908(Movie movie, double movieSeconds, double& out);
// The movie seconds of a timecode (its frames counted only when frames per second is above 0):
// its seconds less the movie's start timecode, a day added once to a negative result.
double TIMECODE__Get_Movie_Seconds_from_TimeCode__810(Movie movie, const MovieTimecode& timecode, double framesPerSecond);
// The source name of the movie's timecode, at most 255 bytes, into a length-prefixed string (empty
// on failure). 0; -1 without a movie, -2 without a timecode track.
SInt32 TIMECODE__Get_TimeCode_Source_Name_for_current_Time(Movie movie, Str255 out);
// Shows the movie's timecode over it, or hides it: the track is sized 500 x 40, its display is
// inverted and the track is enabled while it shows. 0; -1 without a movie or timecode track.
SInt32 TIMECODE__Toggle(Movie movie);
// The same for the front movie window's movie.
SInt32 TIMECODE__Toggle();
// Removes every reference to the track from the tracks of its movie: 0 or the error of the last
// removal; -50 when the track has no movie.
SInt32 QTUtils_DeleteAllReferencesToTrack(Track track);
// The number of steps from movie time 0 to its last interesting time of any media (time 0 itself
// not counted): the frame count of a movie of one video track.
long GetMPEGFrameCount(Movie movie);
// The frame count of a movie up to three minutes long; for a longer one, the frames of the three
// minutes in its middle scaled up to its duration. 0 for a null movie (reported).
SInt64 q_MOVIE_quick_estimate_total_frames(Movie movie);
// The NTSC flag and time base of a frame rate: 29.97 is NTSC at 30, 25 is 25, other rates round
// to the nearest whole number (logged). Returns 0.
SInt32 Get_NTSC_and_Timebase_from_Framerate(float frameRate, bool& ntsc, SInt32& timeBase);

// The timecode track of a QTMovie: the first of the timecode media type; null without one.
Track q_timecode_track(QTMovie* movie);
// The current timecode as "HH:MM:SS:FF"; null without a timecode track or a timecode there.
CFRef<CFStringRef> q_timecode_string(QTMovie* movie);
// The source name of the timecode, "No Source Name" when it has none; null without a timecode track.
CFRef<CFStringRef> q_timecode_source_string(QTMovie* movie);
// Adds a timecode track that starts at hours:minutes:seconds:frames and counts at the movie's frame
// rate (rounded), named for the movie part, referred to by the video track: a strip 12 high and
// as wide as the movie, just below the picture, enabled. It replaces the movie's timecode tracks.
// False (logged) without a video track or when the track cannot be made.
bool q_timecode_add_to(QTMovie* movie, Track video, UInt8 hours, UInt8 minutes, UInt8 seconds, UInt8 frames, long moviePart);
// Replaces the movie's timecode tracks with one for the main video track that starts at the local
// time of day of the date (seconds since 1 January 2001 GMT); the fraction of its second becomes
// frames at the movie's frame rate, rounded but never past the last frame of the second.
bool q_timecode_add_date(QTMovie* movie, CFAbsoluteTime date, long moviePart);
// Removes every reference to the track from the movie's other tracks, then the track. False for a
// null track or when a removal failed.
bool q_timecode_delete_ref(QTMovie* movie, Track track);
bool q_timecode_delete(QTMovie* movie, Track track);
// Deletes timecode tracks until none is left.
void q_timecode_delete_all(QTMovie* movie);
