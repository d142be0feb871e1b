// Track edit lists on the movie's time axis.
#include "platform/media/movie_timeline.h"

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_library.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

bool sameEdit(const Edit& a, const Edit& b)
{
    return a.source == b.source && a.media == b.media && a.stream == b.stream && a.timeBase.num == b.timeBase.num
        && a.timeBase.den == b.timeBase.den && a.mediaStart == b.mediaStart && a.duration == b.duration
        && a.rate == b.rate && a.text == b.text;
}

// Media units per movie unit of a segment, as the fraction numerator / denominator (rate aside).
struct UnitRatio {
    SInt64 numerator;
    SInt64 denominator;
};

UnitRatio unitRatio(const Edit& edit, TimeScale scale)
{
    return {edit.timeBase.den, static_cast<SInt64>(scale) * edit.timeBase.num};
}

bool scaled(const Edit& edit)
{
    return edit.rate != 1.0;
}

}  // namespace

TrackTimeline::TrackTimeline(const TrackRecord& track, TimeScale scale, SInt64 holdUntil)
    : scale_(scale > 0 ? scale : kDefaultMovieTimeScale), holdUntil_(holdUntil)
{
    SInt64 start = 0;
    for (const Edit& edit : track.edits) {
        if (edit.duration <= 0)
            continue;
        TimelineSegment segment{edit, start, start + edit.duration, edit.mediaStart};
        if (const MediaStream* stream = segment.plays() ? edit.media->stream(edit.stream) : nullptr)
            segment.mediaOrigin += stream->startTime;
        if (edit.timeBase.num <= 0 || edit.timeBase.den <= 0)
            segment.edit.media.reset();
        segments_.push_back(std::move(segment));
        start += edit.duration;
    }
}

long TrackTimeline::segmentAt(SInt64 time) const
{
    if (segments_.empty() || time < 0 || time > shownEnd())
        return -1;
    auto found = std::upper_bound(segments_.begin(), segments_.end(), time,
                                  [](SInt64 value, const TimelineSegment& segment) { return value < segment.end; });
    return found == segments_.end() ? static_cast<long>(segments_.size()) - 1 : static_cast<long>(found - segments_.begin());
}

SInt64 TrackTimeline::mediaTimeAt(long index, SInt64 time) const
{
    const TimelineSegment& segment = this->segment(index);
    const SInt64 offset = std::max<SInt64>(time - segment.start, 0);
    const UnitRatio ratio = unitRatio(segment.edit, scale_);
    if (!scaled(segment.edit))
        return segment.mediaOrigin + ffmpeg().av_rescale_rnd(offset, ratio.numerator, ratio.denominator, AV_ROUND_DOWN);
    if (!(segment.edit.rate > 0) || !std::isfinite(segment.edit.rate))
        return segment.mediaOrigin;
    const long double media = static_cast<long double>(offset) * ratio.numerator * segment.edit.rate / ratio.denominator;
    return segment.mediaOrigin + static_cast<SInt64>(std::floor(media));
}

SInt64 TrackTimeline::movieTimeOf(long index, SInt64 media) const
{
    const TimelineSegment& segment = this->segment(index);
    const SInt64 offset = media - segment.mediaOrigin;
    if (offset <= 0)
        return segment.start;
    const UnitRatio ratio = unitRatio(segment.edit, scale_);
    SInt64 time = 0;
    if (!scaled(segment.edit)) {
        time = segment.start + ffmpeg().av_rescale_rnd(offset, ratio.denominator, ratio.numerator, AV_ROUND_UP);
    } else {
        if (!(segment.edit.rate > 0) || !std::isfinite(segment.edit.rate))
            return segment.end;
        const long double movie = static_cast<long double>(offset) * ratio.denominator / (ratio.numerator * segment.edit.rate);
        time = segment.start + static_cast<SInt64>(std::min<long double>(std::ceil(movie), segment.end - segment.start));
        while (time > segment.start && mediaTimeAt(index, time - 1) >= media)   // floating point rounded up too far
            --time;
        while (time < segment.end && mediaTimeAt(index, time) < media)
            ++time;
    }
    return std::clamp(time, segment.start, segment.end);
}

SInt64 TrackTimeline::mediaShownAt(long segment, SInt64 time) const
{
    return mediaTimeAt(segment, std::min(time, this->segment(segment).end - 1));
}

std::shared_ptr<const FrameIndex> TrackTimeline::frameIndex(long segment) const
{
    const TimelineSegment& played = this->segment(segment);
    return played.plays() ? played.edit.media->frameIndex(played.edit.stream) : nullptr;
}

std::pair<SInt64, SInt64> TrackTimeline::frameSpanAt(SInt64 time) const
{
    const long at = segmentAt(time);
    if (at < 0)
        return {-1, -1};
    const TimelineSegment& segment = this->segment(at);
    const bool last = at + 1 == static_cast<long>(segments_.size());
    const SInt64 segmentEnd = last ? shownEnd() + 1 : segment.end;
    const std::shared_ptr<const FrameIndex> index = frameIndex(at);
    if (!index || index->empty())
        return {segment.start, segmentEnd};
    const FrameEntry& frame = (*index)[index->frameAt(mediaShownAt(at, time))];
    const SInt64 start = std::min(movieTimeOf(at, frame.time), std::min(time, segment.end - 1));
    SInt64 end = movieTimeOf(at, frame.time + std::max<SInt64>(frame.duration, 1));
    if (end >= segment.end)
        end = segmentEnd;
    return {start, std::max(end, time + 1)};
}

bool TrackTimeline::operator==(const TrackTimeline& other) const
{
    return scale_ == other.scale_ && shownEnd() == other.shownEnd()
        && std::equal(segments_.begin(), segments_.end(), other.segments_.begin(), other.segments_.end(),
                      [](const TimelineSegment& a, const TimelineSegment& b) { return sameEdit(a.edit, b.edit); });
}

}  // namespace platform::media
