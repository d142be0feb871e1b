// The decoded pictures of one video stream for one player: exact frames by time, decoding on from
// the previous frame when playing forwards, a precise seek from the key frame at or before a time
// otherwise, and a cache of decoded frames around the play-head (bounded in bytes) so that steps
// back and reverse rates do not seek for every frame. Owns its own reader of the file and its own
// decoder. One thread at a time.
#pragma once

#include "platform/media/frame_index.h"
#include "platform/media/media_file.h"
#include "platform/media/video_frame.h"

#include <functional>
#include <memory>

namespace platform::media {

class VideoFrameSource {
public:
    // Bytes of decoded frames kept around the play-head unless told otherwise.
    static constexpr long kDefaultCacheBytes = 96L << 20;

    // The source of a video stream of the file; null when the stream is not video, its codec is not
    // supported, its pictures are empty or larger than 16384 x 16384 or 64 megapixels, or the file
    // cannot be read.
    // Opening starts building the file's frame index of the stream in the background (a pass over
    // the file when the file has no complete sample table) and does not wait for it: index and
    // frameAt do.
    static std::unique_ptr<VideoFrameSource> open(std::shared_ptr<const MediaFile> file, SInt32 stream,
                                                  long cacheBytes = kDefaultCacheBytes);
    ~VideoFrameSource();
    VideoFrameSource(const VideoFrameSource&) = delete;
    VideoFrameSource& operator=(const VideoFrameSource&) = delete;

    const MediaFile& file() const;
    const MediaStream& stream() const;
    // The stream's frame index; empty when the stream has no frame or cannot be read.
    const FrameIndex& index() const;

    // The frame whose interval holds time (in the stream's time base): the first frame for times
    // before it, the last for times after the end; null when the frame cannot be decoded.
    std::shared_ptr<const VideoFrame> frameAt(SInt64 time);
    // The same, decoding only while keepGoing() answers true (asked after each decoded picture).
    // Stopped short, the source stays where it got to, so that a later call decodes on from there;
    // *reached is then false and the result is the last picture decoded on the way (null if none).
    std::shared_ptr<const VideoFrame> frameAt(SInt64 time, const std::function<bool()>& keepGoing, bool* reached);
    // The stream's first frame, decoded without waiting for the frame index (its duration is 0
    // when the index is not known yet); kept for frameAt. Null when no frame decodes. A fresh
    // source only.
    std::shared_ptr<const VideoFrame> firstFrame();
    // Repositionings of the reader so far (for tests and statistics).
    long seekCount() const;
    // Pictures decoded by all the sources of the process so far (for tests and statistics).
    static long decodedPictureCount();

private:
    struct State;
    explicit VideoFrameSource(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace platform::media
