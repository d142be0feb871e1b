// The movie model behind the movie toolbox calls, shared by the files of this folder only.
#pragma once

#include "platform/media/media_file.h"
#include "platform/media/movie.h"
#include "platform/media/movie_editing.h"
#include "platform/media/text_media.h"
#include "platform/media/capture/video_frame_source.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

// The samples of a text track's media, one after another from media time 0.
struct TextMedia {
    TimeScale scale = kDefaultMovieTimeScale;
    std::vector<TextSample> samples;
    TimeValue duration() const { return samples.empty() ? 0 : samples.back().start + samples.back().duration; }
};

// A sample of a text media: the media and the sample's index; null media for none.
struct TextSamplePosition {
    std::shared_ptr<const TextMedia> media;
    std::size_t index = 0;
};
// The text sample that the track plays at trackTime (through its edits); none outside the track, in
// empty time or past the media's samples.
TextSamplePosition textSampleAt(const TrackRecord& track, SInt64 trackTime);

// The media of a timecode track made by this layer: the timecode of its first frame, counted on at
// the frame rate from media time 0.
struct TimecodeMedia {
    TimeScale scale = kDefaultMovieTimeScale;
    std::string start;                  // "HH:MM:SS:FF", ";" before the frames when drop-frame
    SInt32 frameRateNum = 25;
    SInt32 frameRateDen = 1;
    std::string sourceName;             // the name of the source the timecode counts, may be empty
};

// One segment of a track's edit list: an empty stretch (no source) or a stretch of one stream.
struct Edit {
    std::string source;                 // absolute path of the media file; empty for an empty edit
    std::shared_ptr<MediaFile> media;   // the file's record; null for an empty edit or a missing file
    SInt32 stream = 0;                  // stream index in the file
    MediaTimeBase timeBase;             // of the stream
    SInt64 mediaStart = 0;              // in timeBase units from the start of the stream
    SInt64 duration = 0;                // in movie time units
    double rate = 1.0;                  // media time played per unit of movie time (a scaled segment)
    std::shared_ptr<TextMedia> text;    // the text media played (source empty); null otherwise
    std::shared_ptr<const TimecodeMedia> timecode;   // the timecode media played (source empty); or null
};

// True when the edit plays media (a stream of a file, text or timecode media), false for empty time.
inline bool playsMedia(const Edit& edit) { return !edit.source.empty() || edit.text || edit.timecode; }

struct UserDataItem {
    std::map<SInt16, std::vector<UInt8>> texts;   // by region code
};

struct UserDataEntry {
    OSType type = 0;
    std::vector<UserDataItem> items;
};

// What changed in a movie, for its observers (the QTMovie over it, the player, the views).
enum class MovieChange { rate, time, end, edits, volume, tracks, pictures };
using MovieObserver = std::function<void(MovieChange change)>;

// The play state of a movie (movie.h "Playing"): the time is anchorTime at anchorClock and moves at
// rate from there.
struct PlayState {
    SInt64 anchorTime = 0;              // movie units
    double anchorClock = 0;             // seconds of the movie's clock
    double rate = 0;
    double preferredRate = 1;
    SInt64 segmentStart = -1;           // -1: no active segment
    SInt64 segmentDuration = 0;
    SInt16 volume = 0x0100;
    long playHints = 0;
    bool active = true;
    std::function<double()> clock;      // null: the clock service's uptime
};

// Movie and track times are kept in 64 bits; the toolbox calls clamp them to TimeValue.
inline TimeValue clampToTimeValue(SInt64 value)
{
    return static_cast<TimeValue>(std::clamp<SInt64>(value, 0, INT32_MAX));
}
// The edits of the track that cover [from, from + length), cut to that span and padded with empty
// time where the track ends early; durations converted from the source's scale to the target's
// through the converted boundaries, so that they add up exactly.
std::vector<Edit> editsCovering(const TrackRecord& track, SInt64 from, SInt64 length, TimeScale sourceScale,
                                TimeScale targetScale);
// The part of the edit that starts `offset` movie units into it and lasts `duration` units of
// durationScale, as edits that add up to it. Sound whose time units are long (a unit per compressed frame of sound) and that
// would start between two units starts on the next one after as much empty time: heard when it
// was, not a part of a unit early or late.
std::vector<Edit> piecesOf(const Edit& edit, SInt64 offset, SInt64 duration, TimeScale movieScale, TimeScale durationScale);
SInt64 trackDuration(const TrackRecord& track);
SInt64 movieDuration(const MovieRecord& movie);
// Inserts as InsertMovieSegment, with 64-bit times.
[[nodiscard]] OSErr insertSegment(const MovieRecord& src, MovieRecord& dst, SInt64 srcIn, SInt64 srcDuration, SInt64 dstIn);
// Puts the edits into the track at movie time `at`, splitting the edit that spans it; a track that
// ends earlier is first padded with empty time.
void insertTrackEdits(TrackRecord& track, SInt64 at, const std::vector<Edit>& edits, TimeScale movieScale);
// The nearest frame edge of a video track from time in the direction (with edgeOK, an edge at time
// itself counts) and the length of that frame, in movie units; false when there is none.
bool nextFrameEdge(const TrackRecord& track, TimeScale movieScale, SInt64 time, bool forward, bool edgeOK,
                   SInt64* edge, SInt64* duration);
// A movie of one track per playable stream of the file.
Movie newMovieFromMediaFile(const std::shared_ptr<MediaFile>& file);

// The current time, brought up to the clock (reaching the end stops or loops the movie).
SInt64 currentTime(MovieRecord& movie);
// The time whose pictures and texts are shown: the current time, the last unit of the active
// segment at its end.
SInt64 shownTime(MovieRecord& movie);
// The active segment as [start, end) in movie units: the whole movie when none is set.
std::pair<SInt64, SInt64> activeRange(const MovieRecord& movie);
// Replaces the clock that moves the movie (seconds, never going back); the current time carries on
// from where it stands. Null gives the clock service back.
void setMovieClock(MovieRecord& movie, std::function<double()> clock);
// Observers are called on the main thread, in the order added, after the change.
UInt64 addMovieObserver(MovieRecord& movie, MovieObserver observer);
void removeMovieObserver(MovieRecord& movie, UInt64 token);
void movieChanged(MovieRecord& movie, MovieChange change);
// A new movie with the time scale, box, user data, tracks and play settings (preferred rate,
// volume, play hints) of movie; stopped at time 0, without observers or player.
Movie copyMovie(const MovieRecord& movie);
// Records error as the sticky movie error unless one is recorded already.
void noteMovieError(OSErr error);
// The four-character code of a text of exactly four bytes, first byte highest; 0 otherwise.
OSType fourCharCodeOf(std::string_view text);

}  // namespace platform::media

struct UserDataRecord {
    std::vector<platform::media::UserDataEntry> entries;
};

struct TrackRecord {
    OSType mediaType = 0;
    SInt32 sourceWidth = 0;              // the media's pictures as shown (GetTrackSourceDimensions)
    SInt32 sourceHeight = 0;
    SInt16 layer = 0;
    bool enabled = true;
    bool showsTimecode = false;          // a timecode track draws its timecode over the movie
    SInt16 volume = 0x0100;
    Fixed width = -1;                    // track dimensions; -1: the source size
    Fixed height = -1;
    MatrixRecord matrix;
    long mediaPlayHints = 0;
    long graphicsMode = graphicsModeDitherCopy;
    RGBColor graphicsOpColor{};
    UserDataRecord userData;
    std::vector<platform::media::Edit> edits;
    std::shared_ptr<platform::media::TextMedia> textMedia;   // the media text samples are added to
    std::map<OSType, std::vector<TrackRecord*>> references;  // tracks of the same movie, by type
    MovieRecord* owner = nullptr;        // the movie holding the track, where known
};

struct MovieRecord {
    TimeScale timeScale = kDefaultMovieTimeScale;
    Rect box{};
    UserDataRecord userData;
    std::vector<std::unique_ptr<TrackRecord>> tracks;
    platform::media::PlayState play;
    std::map<UInt64, platform::media::MovieObserver> observers;
    UInt64 nextObserver = 1;
    std::shared_ptr<void> player;        // the movie's player (movie_player.h), made on demand
    // Sources that decoded the first pictures before the movie was shown (MovieFirstPicturesDecode),
    // for the player to go on with; the player takes them when it is made.
    std::vector<std::unique_ptr<platform::media::VideoFrameSource>> probedSources;
};
