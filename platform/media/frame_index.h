// The frames of one stream of a media file in presentation order: their times, durations and key
// flags, for exact seeking and for stepping by frame edges. Built once per stream and shared through
// the file's record (MediaFile::frameIndex); immutable, so any thread may query it.
#pragma once

#include "platform/cf/types.h"

#include <memory>
#include <vector>

namespace platform::media {

class MediaFile;

// One frame, its times in the stream's time base on the axis of MediaStream::startTime.
struct FrameEntry {
    SInt64 time = 0;        // presentation time
    SInt64 duration = 0;    // up to the next frame's time (the last frame: its own duration)
    bool keyFrame = false;
    SInt64 position = -1;   // byte offset of the frame's packet in the file when read by a scan
};

class FrameIndex {
public:
    // Sorts the frames by time and fills each duration that is missing from the next frame's time.
    explicit FrameIndex(std::vector<FrameEntry> frames);

    // The index of the stream of the file from the file's own sample table when it is complete,
    // otherwise from one pass over the stream's packets; null when the stream has no frame or the
    // file cannot be read.
    static std::shared_ptr<const FrameIndex> build(const MediaFile& file, SInt32 stream);
    // The same from a pass over the packets, whatever the file's sample table holds. A pass stops
    // where it is once the file's record is going (MediaFile::closing).
    static std::shared_ptr<const FrameIndex> scan(const MediaFile& file, SInt32 stream);

    long count() const { return static_cast<long>(frames_.size()); }
    bool empty() const { return frames_.empty(); }
    const FrameEntry& operator[](long frame) const { return frames_[static_cast<size_t>(frame)]; }
    const std::vector<FrameEntry>& frames() const { return frames_; }
    // The time of the first frame, and the end of the last.
    SInt64 start() const;
    SInt64 end() const;

    // The frame whose interval holds time: the first frame for times before it, the last for times
    // after the end; -1 when the index is empty.
    long frameAt(SInt64 time) const;
    // The first frame edge after time, and the last frame edge before time; false at either end.
    bool nextEdge(SInt64 time, SInt64* edge) const;
    bool previousEdge(SInt64 time, SInt64* edge) const;
    // The key frame at or before the frame holding time (the first frame when none is marked key).
    long keyFrameAt(SInt64 time) const;

private:
    std::vector<FrameEntry> frames_;
};

}  // namespace platform::media
