// Stateless questions and changes of a movie's tracks: finding tracks by media type, counting them,
// the nearest sample edge, reading and moving track offsets, and track geometry (the screen questions
// of full-screen placement are ui/windows/display_screens.h). Tracks are scanned by index 1 to the track count; scans that
// say so stop after index 1000. 'vide' and 'MPEG' make the video family. A null movie or track gives
// 0 or null unless stated. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"

// The track's media type; 0 for null.
OSType TRACK__get_media_Type(Track track);
// Tracks of the type (with the flag, only those of non-zero duration); at most 1000 indexes.
SInt32 Count_Number_of_Tracks_of_type_in_Movie(Movie movie, OSType type, SInt32 onlyWithDuration);
// The n-th (from 1) such track; null for n below 1, no n-th track, or past index 1000.
Track Get_Nth_Track_of_Type(Movie movie, OSType type, SInt32 n, SInt32 onlyWithDuration);
SInt32 TRACK__get_Number_of_Video_Tracks_in_Movie(Movie movie);
SInt32 Movie_has_MPEG_1(Movie movie);
Track TRACK__get_First_Video_Track(Movie movie, SInt32 onlyWithDuration);
// The first track of type1 or type2; null when type1 is 0 or less.
Track TRACK__get_First_Track_of_type(Movie movie, SInt32 onlyWithDuration, OSType type1, OSType type2);
Track Get_First_Track_of_Type(Movie movie, OSType type);
// The index of the first video-family track, else 0.
SInt32 TRACK__get_First_Video_Track_Number(Movie movie);
// The first video-family track whose media description has exactly that size, codec and vendor.
Track TRACK__get_First_Video_Track_with_Size_and_Codec(Movie movie, SInt16 width, SInt16 height, OSType codec,
                                                       OSType vendor);
// The track's number among the tracks of its own media type (from 1); 0 when not found.
SInt32 Get_Track_Number_for_Track_Type(Movie movie, Track track);
// The first track whose media has the same size, codec, media type and time scale as the track's.
Track Get_First_Track_with_Similar_Characteristics(Movie movie, Track track);
// The sample edge of the track nearest to the time (the track's end when none follows, 0 when none
// precedes); the backward edge wins a tie.
TimeValue Get_Track_TimeValue_Egde_Closest_To_TimeValue(Track track, TimeValue time);
// The nearest of those edges over the enabled tracks of the type with non-zero duration (the first
// track wins a tie); 0 when no track qualifies.
TimeValue Get_Track_TimeValue_Egde_Closest_To_TimeValue(Movie movie, TimeValue time, OSType mediaType);
// The first track with at least one track reference of the type.
Track Get_First_Track_of_with_Reference(Movie movie, OSType referenceType);
// seconds = the length of the track's frame at its movie's current time, from the next step in the
// direction (above 0 forwards, else backwards; from time 0 forwards when that gives none), negated
// for a direction below 0; 0 for a track without a movie. 0.
SInt32 TRACK__get_Next_Interesting_duration_secs(Track track, double* seconds, SInt32 direction);

// Offset and end (offset + duration) of a track in seconds; 0 for a time scale of 0.
double TRACK__get_offset_seconds(Movie movie, Track track);
double TRACK__get_end_time(Movie movie, Track track);
// offset += trunc(seconds x time scale), at least 0; nothing for a null track or a scale of 0. 0.
SInt32 TRACK__move_track_offset_secs(Movie movie, Track track, double seconds);
// Moves every track of non-zero duration whose "SP_P" equals the position (with except set: differs
// from it) by the one-track rule. 0.
SInt32 TRACK__move_track_offset_secs(Movie movie, double seconds, SInt32 position, SInt32 except);
// Moves every track of non-zero duration earlier by half the smallest offset m among them (a track
// at 0 s makes m 0, so the distances between tracks always stay); shift = m. 0.
SInt32 TRACK__reduce_track_offsets_to_a_minimum__1009(Movie movie, double* shift);
// Gives every video track of non-zero duration the matrix that maps its source rectangle onto the
// largest source width x height (the width from the proportion width / height when it is not 0); a
// height below half the width counts doubled. 0.
SInt32 Scale_All_Video_Tracks_to_maximum_Source_Width_and_Height(Movie movie, double proportion);
// A video track's matrix becomes the translation by the rectangle's width; -1 for other tracks.
SInt32 Movie_Track_To_right(Track track, Rect rect);
// A video track's matrix is translated by the deltas; -1 for a null or non-video track.
SInt32 Translate_Video_Track_delta(Track track, SInt32 dx, SInt32 dy);

