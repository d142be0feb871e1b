// Growing movies by time ranges of other movies: appending and inserting a range of a QTMovie (or a
// movie handle) into another, the checks made on the tracks first (AAC sound, how long the sound
// already runs, timecode running past the pictures and sound, forced new tracks), and the copy of
// the source's descriptive user data to the destination after every append or insert. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/qttime.h"

// Appends [start, end) seconds of source to the end of destination, breaking the sound into new
// tracks when the AAC sound would grow beyond 5 hours, then gives destination the source's box and
// user data. Both are left not editable, except when end is not after start (0, nothing appended,
// both left editable). -1 for a missing movie, else 0. The last argument is not used.
SInt32 M_KQMovieAppendMovieSegmentToMovie(QTMovie* source, QTMovie* destination, double start, double end,
                                          long unused = 0);
// The same for movie handles: with both QTMovies it is the append above. Otherwise -1 for a negative
// time, a missing movie or a start after the (clamped) end or beyond the source; else the result of
// inserting the range at the destination's end (segment_insertion.h).
SInt32 MOVIE__Append_Movie_segment_to_Movie(QTMovie* sourceObject, QTMovie* destinationObject, Movie source,
                                            Movie destination, double start, double end);
// Appends a working copy of the source's range so that its tracks never join the destination's
// where the number of video tracks changes at the joint; zooming is turned off in the copy and video
// tracks without a spliced position get position 1, in the copy and in the destination. Objects it
// autoreleases are released before it returns. The append's result.
SInt32 KQMovieAppendMovieSegmentToMovieAndForeceNewTracks(QTMovie* sourceObject, QTMovie* destinationObject,
                                                          Movie source, Movie destination, double start, double end);
// Inserts [sourceStart, sourceEnd) of source into destination at insertTime, then copies the user
// data; both are left not editable. False, reported as a failed expectation, for a missing movie, an
// empty or reversed range or an insert time beyond the destination's duration.
bool KQInsertMovieSegmentToMovie(QTMovie* source, QTMovie* destination, QTTime sourceStart, QTTime sourceEnd,
                                 QTTime insertTime);
// An autoreleased new movie holding the whole of movie (its tracks, not its user data); null for null.
QTMovie* KQMovieCreateCopy(QTMovie* movie);

// Whether a track's format summary (QTTrack::formatSummary) contains the text (of two characters or
// more): among the sound tracks, else the 'audi' tracks; respectively among the video tracks, else
// the MPEG tracks, else the visual ones. False for null.
bool KQMovieDoesMovieContainAudioTrackWithSummaryInformation(QTMovie* movie, CFStringRef text);
bool KQMovieDoesMovieContainVideoTrackWithSummaryInformation(QTMovie* movie, CFStringRef text);
// The latest end (offset plus duration, seconds) of the movie's tracks of the media type; 0 for none.
double KQMovieGetMaxDurationOfTrackTypeInSecondsInMovie(QTMovie* movie, CFStringRef mediaType);
// The duration in hours of the sound track that ends last (the first of equal ends); 0 for none.
double KQMovieGetDurationInHoursOfLatestAudioInMovie(QTMovie* movie);
// True when the timecode tracks run more than 0.1 s past the sound, the video, the MPEG or the visual
// tracks (a group that has tracks ending after 0); false without timecode tracks.
bool KQMovieDoesMovieContainDaggyTimeCodeTracks(QTMovie* movie);
// True when one of the movies has AAC sound and the destination's latest sound plus the source's
// duration lasts more than 5 hours.
bool KQMovieAppendMovieSegmentDoAudioTracksNeedBreaking(QTMovie* source, QTMovie* destination);

// Copies the source's "CAPS", "PR_H", "PR_V", "OVTX", "QTNS", "O_ID", "PROF" and "U_IN", each only
// when it can be read (and, for length-prefixed texts, is not empty); a tag the source lacks leaves
// the destination's as it was.
void KQCopyUserData(QTMovie* source, QTMovie* destination);
// One tag each. The results: the write's result, or the read's error when the tag cannot be read
// (0 for an empty length-prefixed text, which is not copied).
SInt32 KQCopyUserDataPStrForTag(QTMovie* source, QTMovie* destination, OSType tag);
SInt32 KQCopyUserDataDoubleForTag(QTMovie* source, QTMovie* destination, OSType tag);
SInt32 KQCopyUserDataDoubleForTag_1005(QTMovie* source, QTMovie* destination, OSType tag);
SInt32 KQCopyUserDataCFStringForTag(QTMovie* source, QTMovie* destination, OSType tag);
