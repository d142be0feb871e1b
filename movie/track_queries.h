// Questions asked of a movie's tracks: types, where video tracks start and end, and removing
// tracks by type or by zero duration. A track's range is its offset (the empty time before its
// first played segment) and the rest of its duration, in seconds of the movie's time scale. Video
// tracks are those of media type 'vide' or 'MPEG'. Null movies and tracks give 0 or false.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

// The track's media type; 0 for null.
OSType TRACK__Get_Type(Track track);

// The number of video tracks that end within tolerance seconds of the latest video end.
SInt32 KQCountVideoTracksAtEndOfMovie(QTMovie* movie, double tolerance);
// The number of video tracks that start within tolerance seconds of the latest video start.
SInt32 KQCountVideoTracksAtStartOfMovie(QTMovie* movie, double tolerance);
// True when appending b to a needs new tracks: a ends with some video tracks together and b
// starts with a different, non-zero number of them.
bool KQMovieANeedsNewTracks(QTMovie* a, QTMovie* b, double tolerance);

// The media time scale of the first video track of positive duration whose media has one, kept
// within 2500..2997 (a scale outside is logged); 0 when there is none.
TimeScale Get_Media_Time_Scale_for_first_non_zero_video_track_in_Movie(Movie movie);

// Makes the movie editable and removes its tracks of the media type, at most 100 of them.
void KQQTTrackRemoveTracksOfType(QTMovie* movie, OSType mediaType);
// Removes every track of at most one time unit; 0.
OSErr Dispose_Tracks_with_zero_duration(Movie movie);
