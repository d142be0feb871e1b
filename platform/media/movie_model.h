// The movie model behind the movie toolbox calls, shared by the files of this folder only.
#pragma once

#include "platform/media/media_file.h"
#include "platform/media/movie.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

// One segment of a track's edit list: an empty stretch (no source) or a stretch of one stream.
struct Edit {
    std::string source;                 // absolute path of the media file; empty for an empty edit
    std::shared_ptr<MediaFile> media;   // the file's record; null for an empty edit or a missing file
    SInt32 stream = 0;                  // stream index in the file
    MediaTimeBase timeBase;             // of the stream
    SInt64 mediaStart = 0;              // in timeBase units from the start of the stream
    SInt64 duration = 0;                // in movie time units
};

struct UserDataItem {
    std::map<SInt16, std::vector<UInt8>> texts;   // by region code
};

struct UserDataEntry {
    OSType type = 0;
    std::vector<UserDataItem> items;
};

// Movie and track times are kept in 64 bits; the toolbox calls clamp them to TimeValue.
SInt64 trackDuration(const TrackRecord& track);
SInt64 movieDuration(const MovieRecord& movie);
// Inserts as InsertMovieSegment, with 64-bit times.
OSErr insertSegment(const MovieRecord& src, MovieRecord& dst, SInt64 srcIn, SInt64 srcDuration, SInt64 dstIn);
// A movie of one track per playable stream of the file.
Movie newMovieFromMediaFile(const std::shared_ptr<MediaFile>& file);

}  // namespace platform::media

struct UserDataRecord {
    std::vector<platform::media::UserDataEntry> entries;
};

struct TrackRecord {
    OSType mediaType = 0;
    SInt32 sourceWidth = 0;
    SInt32 sourceHeight = 0;
    SInt16 layer = 0;
    UserDataRecord userData;
    std::vector<platform::media::Edit> edits;
};

struct MovieRecord {
    TimeScale timeScale = kDefaultMovieTimeScale;
    Rect box{};
    UserDataRecord userData;
    std::vector<std::unique_ptr<TrackRecord>> tracks;
};
