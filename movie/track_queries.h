// Questions asked of a movie's tracks: types, where video tracks start and end, and removing
// tracks by type or by zero duration. A track's range is its offset (the empty time before its
// first played segment) and the rest of its duration, in seconds of the movie's time scale. Video
// tracks are those of media type 'vide' or 'MPEG'. Null movies and tracks give 0 or false.
#pragma once

#include "platform/media/movie.h"
#include "platform/appkit/views/view.h"
#include "platform/media/qtmovie.h"
#include "platform/media/qttrack.h"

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
[[nodiscard]] OSErr Dispose_Tracks_with_zero_duration(Movie movie);
// Removes every track that is neither video ('vide', 'MPEG') nor sound ('soun', 'audi'); a track of
// unknown type stays.
void TRACK__Remove_tracks_except_video_and_audio(Movie movie);

// QTTrack queries. The video tracks of a QTMovie are its tracks of QTMediaTypeVideo, in order.
// Start and duration of the track's range in seconds; 0 for null or a scale that is not positive.
double QTTRACK__Get_Offset_seconds(QTTrack* track);
double QTTRACK__Get_Duration_seconds(QTTrack* track);
// The duration of the track's media in seconds; 0 for null or a scale of 0.
double KQQTTrackGetTrackDuration(QTTrack* track);
// The movie's QTTrack (autoreleased) of the toolbox track; null when it is not one of the movie's.
QTTrack* QTTRACK__getQTTrackfromTrack(QTMovie* movie, Track track);
// The first video track, and the first whose range lasts more than 0 s; null when none.
QTTrack* QTTRACK__Get_First_Video_Track(QTMovie* movie);
QTTrack* KQQTTrackGetFirstVideoTrackWithNonZeroDuration(QTMovie* movie);
// The classic aperture dimensions of the first video track lasting more than 0 s; 0 x 0 without.
NSSize QTTRACK__Get_Size_of_first_Video_Track(QTMovie* movie);
// True when a text track has a height above 0.
bool QTTRACK__is_there_a_TEXT_track_with_some_HEIGHT(QTMovie* movie);
// True for a movie that shows nothing where its picture would be: sound without a video track
// lasting more than 0 s or a text track with a height. False without a movie.
bool KQMovieHasNoPicture(QTMovie* movie);
// Both scales 1.0: the movie view keeps no track scaling of its own.
void QTMovieGetMovieScaleForTracks(QTMovie* movie, NSView* movieView, double* xScale, double* yScale);

// Logs the offset, duration and type of every track; changes nothing. 0; -1 below two tracks.
SInt32 Trim_Audio_Tracks_To_Match_Video(Movie movie);

// Takes every track's offset away and scales each sound track ('soun' or 'audi') whose duration
// lies within the relative tolerance of the first video track's (track 1 without video) to that
// duration. The result of the last scaling (0 when none); 1 for a null movie; -1 below two tracks.
[[nodiscard]] OSErr Equalise_all_video_and_sound_track_durations_if_difference_is_less_than(Movie movie, double tolerance);
