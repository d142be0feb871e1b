// A track's edit list laid out on the movie's time axis, for the player and for stepping: the segment
// that plays at a movie time, the media time it plays there and back. Media times are in the
// stream's time base on the axis of MediaStream::startTime (packet times): media time 0 of an edit
// is the stream's first frame. A scaled segment (Edit::rate) plays rate units of media time per unit
// of movie time. A timeline is a copy of the track's edits: made on the main thread, then any thread
// may read it.
#pragma once

#include "platform/media/frame_index.h"
#include "platform/media/movie_model.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::media {

struct TimelineSegment {
    Edit edit;
    SInt64 start = 0;         // movie units
    SInt64 end = 0;
    SInt64 mediaOrigin = 0;   // the media time played at start
    // False for empty time and for a segment whose file or stream is missing.
    bool plays() const { return edit.media && edit.media->stream(edit.stream); }
};

class TrackTimeline {
public:
    TrackTimeline() = default;
    // holdUntil: a movie time up to which the track's last frame stays shown when the track ends
    // before it (a video track a little shorter than the movie's sound); 0 for none.
    TrackTimeline(const TrackRecord& track, TimeScale scale, SInt64 holdUntil = 0);

    TimeScale scale() const { return scale_; }
    const std::vector<TimelineSegment>& segments() const { return segments_; }
    const TimelineSegment& segment(long index) const { return segments_[static_cast<size_t>(index)]; }
    // The track's duration in movie units.
    SInt64 end() const { return segments_.empty() ? 0 : segments_.back().end; }
    // The last time at which the track shows something: its end, or the time its last frame is held to.
    SInt64 shownEnd() const { return std::max(end(), segments_.empty() ? 0 : holdUntil_); }
    // The segment with start <= time < end (the next one begins where the last ends); at the track's
    // end the last segment, so that its last frame stays shown; -1 before 0, past the end or for an
    // empty track.
    long segmentAt(SInt64 time) const;
    // The media time that the segment plays at the movie time, rounded down: the frame whose
    // interval holds it is the frame shown.
    SInt64 mediaTimeAt(long segment, SInt64 time) const;
    // The media time whose frame the segment shows at the movie time: at the segment's end (the
    // track's end) the last one it plays.
    SInt64 mediaShownAt(long segment, SInt64 time) const;
    // The first movie time of the segment at which media time `media` or later plays (rounded up,
    // so that the frame starting at `media` is the one shown there), clamped to the segment.
    SInt64 movieTimeOf(long segment, SInt64 media) const;

    // The movie times [first, second) during which the frame shown at time is shown: the frame of the
    // stream's frame index that holds the media time, clipped to the segment; at the track's end the
    // last frame's span reaches one unit past it. The whole segment for a segment that plays nothing
    // or has no index; {-1, -1} outside the track. Builds the stream's frame index on first use.
    std::pair<SInt64, SInt64> frameSpanAt(SInt64 time) const;
    // The frame index of the stream that the segment plays; null when it plays none.
    std::shared_ptr<const FrameIndex> frameIndex(long segment) const;

    bool operator==(const TrackTimeline& other) const;

private:
    TimeScale scale_ = kDefaultMovieTimeScale;
    std::vector<TimelineSegment> segments_;
    SInt64 holdUntil_ = 0;
};

}  // namespace platform::media
