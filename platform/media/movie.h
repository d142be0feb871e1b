// Movies of the movie toolbox, over this layer's own model. A movie has a time scale, a box, user
// data and tracks; a track has a media type, the source size of its media, a layer, user data and
// an edit list: segments that are either empty or a stretch of one stream of a media file
// (media_file.h). Movie and track times count units of the movie's time scale.
// A movie comes from NewMovie or NewMovieFromPath (a reference movie, which holds this layer's
// description of the model, or any media file that libavformat reads); its creator disposes of it.
// User data: per type, numbered items (from 1), each holding texts per region code.
// Failures are result codes or null results; nothing throws. One thread at a time per movie.
#pragma once

#include "platform/toolbox/memory.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/types.h"

#include <string>

using TimeValue = SInt32;
using TimeScale = SInt32;

struct MovieRecord;
struct TrackRecord;
struct UserDataRecord;
using Movie = MovieRecord*;
using Track = TrackRecord*;
using UserData = UserDataRecord*;

constexpr OSType VideoMediaType = 0x76696465;      // 'vide'
constexpr OSType SoundMediaType = 0x736F756E;      // 'soun'
constexpr OSType TextMediaType = 0x74657874;       // 'text'
constexpr OSType TimeCodeMediaType = 0x746D6364;   // 'tmcd'
constexpr OSType MPEGMediaType = 0x4D504547;       // 'MPEG'

constexpr OSErr invalidMovie = -2010;
constexpr OSErr invalidTrack = -2009;
constexpr OSErr userDataItemNotFound = -2026;
constexpr OSErr noMovieFound = -2048;

constexpr TimeScale kDefaultMovieTimeScale = 600;

// A new empty movie of time scale 600 (flags are accepted and ignored).
Movie NewMovie(long flags);
// Null is accepted.
void DisposeMovie(Movie movie);
// *movie = a new movie read from the file at path (UTF-8): the model that a reference movie
// describes, else one track per playable stream of a media file, each a single segment over its
// whole stream, with the box of the first video stream. noMovieFound (movie null) when neither.
OSErr NewMovieFromPath(const std::string& path, Movie* movie);

TimeScale GetMovieTimeScale(Movie movie);
// The duration of the longest track; 0 for null.
TimeValue GetMovieDuration(Movie movie);
void GetMovieBox(Movie movie, Rect* box);
void SetMovieBox(Movie movie, const Rect* box);
// 1 when a segment of the movie plays the file at path (compared as canonical paths), else 0.
Boolean MovieUsesMediaFile(Movie movie, const std::string& path);

long GetMovieTrackCount(Movie movie);
// The track at index (from 1); null outside 1..count.
Track GetMovieIndTrack(Movie movie, long index);
TimeValue GetTrackDuration(Track track);
// The empty time before the track's first segment that plays a stream (all of it when none does).
TimeValue GetTrackOffset(Track track);
// The time scale of the stream that the track's first played segment plays (the stream's time
// base as units per second); 0 when no segment plays a stream or the time base is not 1/n.
TimeScale GetTrackMediaTimeScale(Track track);
// The media files that the track's segments play, each once, in order of first use: their count,
// and the path (UTF-8) of the one at index (from 1), "" outside 1..count or when that file is
// missing.
long GetTrackDataRefCount(Track track);
std::string GetTrackDataRefPath(Track track, long index);
// Removes the track from the movie and disposes of it; invalidTrack when the track is not one of
// the movie's.
OSErr RemoveMovieTrack(Movie movie, Track track);
OSType GetTrackMediaType(Track track);
// The source size of a video track's media; 0 x 0 for other tracks.
void GetTrackSourceDimensions(Track track, SInt32* width, SInt32* height);
SInt16 GetTrackLayer(Track track);
void SetTrackLayer(Track track, SInt16 layer);

// Inserts the stretch [srcIn, srcIn + srcDuration) of src (in src's time scale) into dst at dstIn
// (dst's time scale): each track of src lands in the track of dst that has the same media type and
// rank among that type, or in a new track made like it; every other track of dst gets the same
// span of empty time, so later material moves back in all tracks alike. paramErr for negative
// times, invalidMovie for a null movie.
OSErr InsertMovieSegment(Movie src, Movie dst, TimeValue srcIn, TimeValue srcDuration, TimeValue dstIn);

UserData GetMovieUserData(Movie movie);
UserData GetTrackUserData(Track track);
// Stores the handle's bytes as the text of item index of the type for the region, replacing what
// that region held; index may be at most one past the items of the type. paramErr otherwise.
OSErr AddUserDataText(UserData userData, Handle data, OSType udType, long index, SInt16 itlRegionTag);
// Resizes data to the text and copies it; userDataItemNotFound when there is none.
OSErr GetUserDataText(UserData userData, Handle data, OSType udType, long index, SInt16 itlRegionTag);
// Removes the region's text (and the item or type left empty); userDataItemNotFound when absent.
OSErr RemoveUserDataText(UserData userData, OSType udType, long index, SInt16 itlRegionTag);
SInt16 CountUserDataType(UserData userData, OSType udType);
// The type after udType in the order types were first added (0 gives the first); 0 after the last.
long GetNextUserDataType(UserData userData, OSType udType);
