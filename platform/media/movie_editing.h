// Track-by-track editing of movies over the movie model (movie.h): new empty tracks, a stretch of
// one track put into another, a stretch taken out of a whole movie, and the settings that a copy of
// a track or movie takes over. No media is copied: edits name stretches of the media files.
// Failures are result codes; nothing throws. One thread at a time per movie.
#pragma once

#include "platform/media/movie.h"

// Appends an empty track of the media type (sourceWidth x sourceHeight for video, 0 x 0 otherwise)
// with the volume; null for a null movie.
Track NewMovieTrackOfType(Movie movie, OSType mediaType, SInt32 sourceWidth, SInt32 sourceHeight, SInt16 volume);
// Puts the stretch [srcIn, srcIn + srcDuration) of srcTrack (srcMovie's units) into dstTrack at
// dstIn (dstMovie's units); the rest of dstTrack moves back. A track ending before dstIn is first
// padded with empty time. invalidMovie / invalidTrack for nulls, paramErr for negative times.
[[nodiscard]] OSErr InsertTrackSegment(Movie srcMovie, Track srcTrack, Movie dstMovie, Track dstTrack, TimeValue srcIn,
                         TimeValue srcDuration, TimeValue dstIn);
// Takes [startTime, startTime + duration) out of every track; later material moves forward.
// invalidMovie for null, paramErr for a negative start or duration.
[[nodiscard]] OSErr DeleteMovieSegment(Movie movie, TimeValue startTime, TimeValue duration);
// Takes [startTime, startTime + duration) (movie units) out of the track alone; its later material
// moves forward. invalidTrack for null, paramErr for a negative start or duration.
[[nodiscard]] OSErr DeleteTrackSegment(Track track, TimeValue startTime, TimeValue duration);
// dst takes src's layer, enabled state, volume, dimensions, matrix, media play hints, graphics mode
// and user data.
void CopyTrackSettings(Track src, Track dst);
// dst takes src's box, preferred rate, volume and play hints.
void CopyMovieSettings(Movie src, Movie dst);
// dst's user data becomes a copy of src's.
void CopyMovieUserData(Movie src, Movie dst);

// The movie that holds the track; null for null.
Movie GetTrackMovie(Track track);

// Graphics modes of a track: its pictures copied over those below (the default), or blended with
// them by the weights of the operation colour (0x8000 each: half of each picture).
enum : long { graphicsModeBlend = 32, graphicsModeDitherCopy = 0x40 };
// invalidTrack for null; a null colour keeps the track's colour.
[[nodiscard]] OSErr SetTrackGraphicsMode(Track track, long mode, const RGBColor* opColor);
[[nodiscard]] OSErr GetTrackGraphicsMode(Track track, long* mode, RGBColor* opColor);

// The bytes of media that the track plays in [startTime, startTime + duration) (its movie's
// units), estimated from the streams' bit rates as GetMovieDataSize64 does; invalidTrack for null.
[[nodiscard]] OSErr GetTrackDataSize64(Track track, TimeValue startTime, TimeValue duration, SInt64* dataSize);
