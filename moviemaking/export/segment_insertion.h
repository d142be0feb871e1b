// The editing primitives that join movie material: a stretch of one movie inserted into another,
// tracks copied with or without their material, a slowed copy of a clip appended, and tracks of no
// duration removed. Only edit lists change: no media is read or copied.
//
// Whole-movie insertion (the platform's InsertMovieSegment) joins each source track into the
// destination track that is alike: the same media type, source size, dimensions and layer, at the
// same rank among such tracks; other source tracks get new tracks. Track-by-track insertion gives every source
// track a new track of its own. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/qttime.h"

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
[[nodiscard]] OSErr InsertMovieSegment_(QTMovie* srcObject, QTMovie* dstObject, Movie src, Movie dst, SInt64 srcStart,
                          SInt64 srcDuration, SInt64 dstTime, SInt32 mode);
// Makes the destination editable and inserts the range through the objects. 0; -1 for a null object.
[[nodiscard]] OSErr QTMOVIE__InsertMovieSegment_(QTMovie* src, QTMovie* dst, SInt64 srcStart, SInt64 srcDuration, SInt64 dstTime);

// Give each sound track ('soun', 'audi'), respectively each video track ('vide', 'MPEG'), of the
// movie dimensions no other track has (widths from a program-wide counter that starts at 320 and
// starts again beyond 32000, height 100), so that material inserted afterwards goes into new tracks
// instead of joining these. Nothing for null.
void KQBodgyAudioTracksSizeToForceTheCreationOfNewTracks(QTMovie* movie);
void KQDatabaseBodgyMovieTracksSizeToForceTheCreationOfNewTracksWhenDabasing(QTMovie* movie);

// The destination takes the source's settings, user data and box, and for each source track of
// non-zero duration (of onlyType unless 0) a new track like it: with withMedia its whole material
// at the same time, else empty. 0; -1 for a missing movie handle.
SInt32 MOVIE_TRACKS__Copy_All_Tracks_from_Movie_A_to_Movie_B__707(QTMovie* dstObject, Movie src, Movie dst,
                                                                 SInt32 withMedia, OSType onlyType);

// Position filters of the typed track copy: every track of the type, the copies all at the base
// position or numbered from it; any other filter value copies only the tracks at that position.
enum : SInt32 {
    MOVIE_TRACKS__ALL_POSITIONS_ONE_NUMBER = -9454379,
    MOVIE_TRACKS__ALL_POSITIONS_NUMBERED = -9454373,
};

// Copies each track of the type that passes the filter, cut to [startLimit, endLimit) (source
// units) and placed startLimit earlier, into a new track of the destination: blended at half weight
// with blend set, moved right by the placement's width when its right edge is above 0, with the
// source's volume (sound), enabled state and the mark "TEMP" = 36546567; with markPosition a video
// copy gets the position (the base, or numbered from it), the grid and a new id. created counts the
// new tracks, lastNewTrack is the last. The last error (insertion or blend), else 0; -1 for a
// missing movie.
SInt32 MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(Movie src, Movie dst, OSType mediaType,
                                                                      TimeValue startLimit, TimeValue endLimit,
                                                                      SInt32 blend, Rect placement, Track* lastNewTrack,
                                                                      SInt32 markPosition, SInt32 basePosition,
                                                                      SInt32 across, SInt32 down, SInt32* created,
                                                                      SInt32 positionFilter);

// Cuts cutTime seconds from the end of the destination (when it is above 0), then appends the
// source's first video track and first sound track of non-zero duration to the destination's
// track of that kind at the position that ends last (a new one when there is none: a new sound
// track plays at full volume, enabled only at position 1), each at insertionTime (destination
// units) or at that track's end when later; the track gets the position. 0 (also for a missing
// movie or a source of no duration); -1 when a destination track cannot be made.
SInt32 MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(Movie src, Movie dst,
                                                                                     SInt64 insertionTime,
                                                                                     SInt32 position, QTTime cutTime);
// Deletes the last value / scale seconds of the movie: the deletion's error; 0 and nothing changed
// for a value that is not above 0 or a scale of 0.
[[nodiscard]] OSErr MOVIE_TRACKS__STACKED_TIMELINE__KQCutCuttimeFromEndOfMovie(Movie movie, QTTime cutTime);

// Appends each source track of non-zero duration as a new destination track after the
// destination's end (video and sound with their material, other kinds empty), with the source
// track's settings. The last insertion error, else 0; -1 for a missing movie.
[[nodiscard]] OSErr MOVIE_DISPLAY___Append_Movie_to_Movie_Track_by_track__711(Movie src, Movie dst);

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
