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
#include "platform/cf/types.h"

#include <functional>
#include <string>
#include <vector>

using TimeValue = SInt32;
using TimeScale = SInt32;
using Fixed = SInt32;                 // 16.16 fixed point

constexpr Fixed fixed1 = 0x00010000;
inline Fixed X2Fix(double value) { return static_cast<Fixed>(value * fixed1 + (value < 0 ? -0.5 : 0.5)); }
inline double Fix2X(Fixed value) { return static_cast<double>(value) / fixed1; }

// A time of a movie: a value in units of 1/scale second.
struct TimeRecord {
    SInt64 value = 0;
    TimeScale scale = 0;
};

// The 3 x 3 transformation of a track's picture (Fixed, the last column 2.30 as the toolbox keeps it).
struct MatrixRecord {
    Fixed matrix[3][3] = {{fixed1, 0, 0}, {0, fixed1, 0}, {0, 0, 0x40000000}};
};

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
constexpr OSErr couldNotResolveDataRef = -2000;   // a media file that the movie plays is missing

constexpr TimeScale kDefaultMovieTimeScale = 600;

// Play hints of a movie (the bits that this layer keeps; others are stored and ignored).
enum : long {
    hintsLoop = 1L << 1,
    hintsHighQuality = 1L << 8,
    hintsPalindrome = 1L << 9,
    hintsSingleField = 1L << 20,
    hintsDeinterlaceFields = 1L << 26,
};

// Flags of GetMovieNextInterestingTime.
enum : short {
    nextTimeMediaSample = 1 << 0,
    nextTimeMediaEdit = 1 << 1,
    nextTimeTrackEdit = 1 << 2,
    nextTimeSyncSample = 1 << 3,
    nextTimeStep = 1 << 4,
    nextTimeEdgeOK = 1 << 14,
    nextTimeIgnoreActiveSegment = static_cast<short>(1 << 15),
};

// A new empty movie of time scale 600 (flags are accepted and ignored).
Movie NewMovie(long flags);
// Null is accepted.
void DisposeMovie(Movie movie);
// *movie = a new movie read from the file at path (UTF-8): the model that a reference movie
// describes, else one track per playable stream of a media file, each a single segment over its
// whole stream, with the box of the first video stream. noMovieFound (movie null) when neither.
[[nodiscard]] OSErr NewMovieFromPath(const std::string& path, Movie* movie);
// Called by NewMovieFromPath the first time in the session that it opens a media file cut short
// (its index lists media beyond its end; the same path and size are one file), with the file's
// path and the seconds of media there, which the movie lasts. Null: nobody is told.
void SetShortMovieFileHandler(std::function<void(const std::string& path, double seconds)> handler);

TimeScale GetMovieTimeScale(Movie movie);
// Gives the movie another time scale: every edit, the play position and the active segment are
// counted in the new units, so the movie keeps its length in seconds to the nearest new unit.
// Nothing for null or a scale of 0 or less.
void SetMovieTimeScale(Movie movie, TimeScale scale);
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
[[nodiscard]] OSErr RemoveMovieTrack(Movie movie, Track track);
OSType GetTrackMediaType(Track track);
// The source size of a video track's media as its pictures are shown: upright (as the file's display
// matrix turns them) and at their pixel aspect; 0 x 0 for other tracks.
void GetTrackSourceDimensions(Track track, SInt32* width, SInt32* height);
SInt16 GetTrackLayer(Track track);
void SetTrackLayer(Track track, SInt16 layer);

// Inserts the stretch [srcIn, srcIn + srcDuration) of src (in src's time scale) into dst at dstIn
// (dst's time scale): each track of src lands in the track of dst that is alike (the same media
// type, source size, dimensions and layer) and has the same rank among the alike tracks, or in a new track
// made like it; every other track of dst gets the same
// span of empty time, so later material moves back in all tracks alike. paramErr for negative
// times, invalidMovie for a null movie.
[[nodiscard]] OSErr InsertMovieSegment(Movie src, Movie dst, TimeValue srcIn, TimeValue srcDuration, TimeValue dstIn);

UserData GetMovieUserData(Movie movie);
UserData GetTrackUserData(Track track);
// Stores the handle's bytes as the text of item index of the type for the region, replacing what
// that region held; index may be at most one past the items of the type. paramErr otherwise.
[[nodiscard]] OSErr AddUserDataText(UserData userData, Handle data, OSType udType, long index, SInt16 itlRegionTag);
// Resizes data to the text and copies it; userDataItemNotFound when there is none.
[[nodiscard]] OSErr GetUserDataText(UserData userData, Handle data, OSType udType, long index, SInt16 itlRegionTag);
// Removes the region's text (and the item or type left empty); userDataItemNotFound when absent.
[[nodiscard]] OSErr RemoveUserDataText(UserData userData, OSType udType, long index, SInt16 itlRegionTag);
// Removes every item of every type; nothing for null.
void RemoveAllUserData(UserData userData);
SInt16 CountUserDataType(UserData userData, OSType udType);
// The type after udType in the order types were first added (0 gives the first); 0 after the last.
long GetNextUserDataType(UserData userData, OSType udType);

// Playing. A movie has a current time, a rate (0 stopped, below 0 backwards), a preferred rate (the
// rate StartMovie plays at, 1 unless set), an active segment (the whole movie unless set), a volume
// (8.8 fixed point, 0x0100 full), play hints (hintsLoop, hintsPalindrome) and an active state.
// While the rate is not 0 the current time moves with the movie's clock: the clock service
// (platform/cf/clock.h) unless the player's sound output drives it. Playing forwards it stops
// exactly at the end of the active segment (backwards at its start), rate 0, unless it loops: then
// it wraps to the other end (or turns round with hintsPalindrome). The calls answer at once from the
// model; the picture and sound follow. Main thread.
TimeValue GetMovieTime(Movie movie, TimeRecord* currentTime);
// Moves the current time (clamped to the movie: 0 .. duration); the rate stays.
void SetMovieTimeValue(Movie movie, TimeValue value);
void SetMovieTime(Movie movie, const TimeRecord* time);
Fixed GetMovieRate(Movie movie);
void SetMovieRate(Movie movie, Fixed rate);
Fixed GetMoviePreferredRate(Movie movie);
void SetMoviePreferredRate(Movie movie, Fixed rate);
// StartMovie plays at the preferred rate; StopMovie sets the rate 0.
void StartMovie(Movie movie);
void StopMovie(Movie movie);
// Moves to the start (the end) of the active segment.
void GoToBeginningOfMovie(Movie movie);
void GoToEndOfMovie(Movie movie);
// The active segment; start -1 (duration 0) when none is set, so the whole movie is active.
void GetMovieActiveSegment(Movie movie, TimeValue* startTime, TimeValue* duration);
// Sets the active segment (start -1 clears it); the current time is clamped into it.
void SetMovieActiveSegment(Movie movie, TimeValue startTime, TimeValue duration);
SInt16 GetMovieVolume(Movie movie);
void SetMovieVolume(Movie movie, SInt16 volume);
long GetMoviePlayHints(Movie movie);
// Sets the hints of mask to those of flags.
void SetMoviePlayHints(Movie movie, long flags, long flagsMask);
Boolean GetMovieActive(Movie movie);
void SetMovieActive(Movie movie, Boolean active);
// Brings the current time of a playing movie up to the clock: reaches the end, stops or loops. The
// getters do this too; views call it on their timer so that a movie nobody asks still stops.
void MoviesTask(Movie movie, long maxMilliSecToUse);

// The next time, from time in the direction of rate's sign, at which something of interest starts:
// with nextTimeStep (or nextTimeMediaSample) the next frame edge of the movie's enabled video
// tracks (of whichMediaTypes when given), in media time mapped through the edits; with
// nextTimeMediaEdit/nextTimeTrackEdit the next edit boundary; with nextTimeSyncSample the next
// key frame. With nextTimeEdgeOK, an edge at time itself counts. *interestingTime -1 when there is
// none (inside the active segment unless nextTimeIgnoreActiveSegment).
void GetMovieNextInterestingTime(Movie movie, short flags, short numMediaTypes, const OSType* whichMediaTypes,
                                 TimeValue time, Fixed rate, TimeValue* interestingTime, TimeValue* interestingDuration);
// Whether the frame edges of the movie's enabled video tracks are known, so that looking one up
// does not wait for a frame index to be built; never waits. False for null.
bool MovieFrameEdgesKnown(Movie movie);

// Tells the movie's player and views that its tracks' layout (enabled state, dimensions, matrices,
// layers) changed, so that its pictures are taken and drawn again. Nothing for null.
void UpdateMovie(Movie movie);

// Tracks: enabled state (a disabled track neither shows nor sounds), volume, dimensions (the size
// of the track's picture in the movie; the source size unless set) and matrix.
Boolean GetTrackEnabled(Track track);
void SetTrackEnabled(Track track, Boolean enabled);
SInt16 GetTrackVolume(Track track);
void SetTrackVolume(Track track, SInt16 volume);
void GetTrackDimensions(Track track, Fixed* width, Fixed* height);
void SetTrackDimensions(Track track, Fixed width, Fixed height);
void GetTrackMatrix(Track track, MatrixRecord* matrix);
void SetTrackMatrix(Track track, const MatrixRecord* matrix);

// The first sample description of a track's media (the stream its first played segment plays):
// codec type and vendor (four-character codes, 0 unknown), codec name, source size (0 x 0 for
// sound), the channels and sample rate of sound (0 otherwise), the number of samples (of a video
// stream: the frames of its frame index), and the media's duration as value / scale seconds.
struct TrackMediaDescription {
    OSType codecType = 0;
    OSType vendor = 0;
    std::string codecName;
    SInt16 width = 0;
    SInt16 height = 0;
    // The pixel aspect ratio of a video stream (horizontal and vertical spacing); 0 when the file
    // gives none.
    SInt32 pixelAspectH = 0;
    SInt32 pixelAspectV = 0;
    SInt32 channels = 0;
    SInt32 sampleRate = 0;
    SInt64 sampleCount = 0;
    SInt64 duration = 0;
    SInt64 durationScale = 0;
    // Of a video stream whose frames are indexed, else 0: its key frames, and the presentation time
    // of its first frame in the file (in 1/durationScale units).
    SInt64 syncSampleCount = 0;
    SInt64 firstSampleTime = 0;
};
// invalidTrack for null; invalidMedia when the track plays no stream (description cleared).
constexpr OSErr invalidMedia = -2008;
[[nodiscard]] OSErr GetTrackMediaDescription(Track track, TrackMediaDescription* description);
// The presentation times, in seconds from the start of its stream, of the frames of the video stream
// that the track plays first, in order (decoding them when the file lists none). invalidTrack for
// null; invalidMedia when the track plays no video stream.
[[nodiscard]] OSErr GetTrackFrameTimes(Track track, std::vector<double>* seconds);

// The bytes of media that the movie plays in [startTime, startTime + duration), estimated from the
// streams' bit rates (0 for streams without one). invalidMovie for null.
[[nodiscard]] OSErr GetMovieDataSize64(Movie movie, TimeValue startTime, TimeValue duration, SInt64* dataSize);

// The first error of the movie calls since it was last cleared (noMovieFound of a failed open);
// noErr when none. Process-wide.
[[nodiscard]] OSErr GetMoviesStickyError();
void ClearMoviesStickyError();

// The movie's natural bounds: at the origin, reaching as far right and down as the rectangles of its
// enabled video and text tracks (their dimensions through their matrices' scale and translation);
// the box size when it has none.
void GetMovieNaturalBoundsRect(Movie movie, Rect* naturalBounds);

// The play hints of a track's media (hintsSingleField, hintsDeinterlaceFields, hintsHighQuality);
// 0 for null. Setting changes the hints of mask to those of flags.
long GetTrackMediaPlayHints(Track track);
void SetTrackMediaPlayHints(Track track, long flags, long flagsMask);

// Sets the empty time before the track's first played segment (its offset), in movie units.
void SetTrackOffset(Track track, TimeValue movieOffsetTime);
// Scales the stretch [startTime, startTime + oldDuration) of the track to newDuration, its segments
// played faster or slower to fit. The stretch must begin and end on segment boundaries (paramErr
// otherwise, and for durations that are not positive); invalidTrack for null.
[[nodiscard]] OSErr ScaleTrackSegment(Track track, TimeValue startTime, TimeValue oldDuration, TimeValue newDuration);
// True when the first picture of every enabled video track decodes (tracks whose media files are
// missing count as decoding); false for a null movie or a picture that cannot be decoded (a damaged
// stream, an unsupported codec, empty or oversized pictures).
Boolean MovieFirstPicturesDecode(Movie movie);
