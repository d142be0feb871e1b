// The editing primitives that join movie material: a stretch of one movie inserted into another,
// tracks copied with or without their material, a slowed copy of a clip appended, and tracks of no
// duration removed. Only edit lists change: no media is read or copied.
//
// Whole-movie insertion (the platform's InsertMovieSegment) joins each source track into the
// destination track that is alike: the same media type, source size and layer, at the same rank
// among such tracks; other source tracks get new tracks. Track-by-track insertion gives every source
// track a new track of its own. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

// Modes of InsertMovieSegment_.
enum : SInt32 {
    kInsertWholeMovieOnly = -1,     // the whole-movie insertion's error is returned as it is
    kInsertWholeMovieOrTracks = 0,  // on failure: the destination is cut back and filled track by track
    kInsertTrackByTrack = 1,        // any value above 0
};

// Inserts [srcStart, srcStart + srcDuration) of the source (its units) into the destination at
// dstTime (its units). With both objects (looked up from the handles when null) the object road
// runs and the result is 0; else -1 when a handle is missing, else the result of the mode. Only the
// low 32 bits of the times count on the handle road.
OSErr InsertMovieSegment_(QTMovie* srcObject, QTMovie* dstObject, Movie src, Movie dst, SInt64 srcStart,
                          SInt64 srcDuration, SInt64 dstTime, SInt32 mode);
// Makes the destination editable and inserts the range through the objects. 0; -1 for a null object.
OSErr QTMOVIE__InsertMovieSegment_(QTMovie* src, QTMovie* dst, SInt64 srcStart, SInt64 srcDuration, SInt64 dstTime);

// The destination takes the source's settings, user data and box, and for each source track of
// non-zero duration (of onlyType unless 0) a new track like it: with withMedia its whole material
// at the same time, else empty. 0; -1 for a missing movie handle.
SInt32 MOVIE_TRACKS__Copy_All_Tracks_from_Movie_A_to_Movie_B__707(QTMovie* dstObject, Movie src, Movie dst,
                                                                 SInt32 withMedia, OSType onlyType);

// Removes the tracks of at most one time unit. 0.
SInt32 Delete_Zero_duration_Tracks(Movie movie);

// Appends a copy of [start, start + duration) at the end of the movie and scales the copy to
// duration / factor, so that it plays at factor times normal speed. -1 for a null movie, a
// duration that is not positive, or a factor that is not positive (which would have no finite
// length); else 0.
SInt32 Append_Slow_Motion_Segment(Movie movie, TimeValue start, TimeValue duration, double factor);
// The same for the front timeline's "append slow motion" setting: -1 when there is no front
// timeline or the setting is off. The program has no speed control of its own: half speed.
SInt32 Append_Slow_Motion_Segment(Movie movie, TimeValue start, TimeValue duration);

// Scales the stretch [start, start + duration) of every track that has it to newDuration.
void Scale_Movie_Segment(Movie movie, TimeValue start, TimeValue duration, TimeValue newDuration);
