// A player's own reader of a media file's packets: every player (movie, frame grabber, ...) has its
// own demuxer, with its own position, over the shared record of the file. One thread at a time.
#pragma once

#include "platform/media/media_file.h"

#include <memory>
#include <optional>

namespace platform::media {

// One packet read from the file, its times in its stream's time base.
struct MediaPacket {
    SInt32 stream = 0;       // stream index in the file
    bool timed = false;      // false when the file gives the packet no time
    SInt64 pts = 0;          // presentation time; the decode time when the file gives none
    SInt64 dts = 0;          // decode time; the presentation time when the file gives none
    SInt64 duration = 0;
    bool keyFrame = false;
    SInt32 size = 0;         // bytes of data
};

class MediaDemuxer {
public:
    // A demuxer reading the file from its start; null when the file can no longer be opened.
    static std::unique_ptr<MediaDemuxer> open(std::shared_ptr<const MediaFile> file);
    ~MediaDemuxer();
    MediaDemuxer(const MediaDemuxer&) = delete;
    MediaDemuxer& operator=(const MediaDemuxer&) = delete;

    const MediaFile& file() const { return *file_; }
    // The next packet of a playable stream of the file; nothing at the end of the file or on a
    // read error.
    std::optional<MediaPacket> read();
    // Moves to the key frame of the stream at or before time (in the stream's time base, on the same
    // axis as packet times and startTime); false when the stream is not a playable stream of the
    // file or the file cannot seek there.
    bool seek(SInt32 stream, SInt64 time);

private:
    struct Input;
    MediaDemuxer(std::shared_ptr<const MediaFile> file, std::unique_ptr<Input> input);

    std::shared_ptr<const MediaFile> file_;
    std::unique_ptr<Input> input_;
};

}  // namespace platform::media
