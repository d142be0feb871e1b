// The interesting times of a movie: frame edges, edit boundaries and key frames, in movie time.
#include "platform/media/movie_timeline.h"

#include "platform/media/media_file.h"
#include "platform/media/movie.h"
#include "platform/media/movie_model.h"

#include <algorithm>
#include <climits>
#include <optional>

using platform::media::TrackTimeline;

namespace {

struct Found {
    SInt64 time = 0;
    SInt64 duration = 0;
};

struct Search {
    SInt64 time = 0;
    bool forward = true;
    bool edgeOK = false;

    // Whether a candidate lies in the search's direction from its time.
    bool ahead(SInt64 candidate) const
    {
        return forward ? candidate > time || (edgeOK && candidate == time) : candidate < time || (edgeOK && candidate == time);
    }
    bool nearer(SInt64 candidate, const std::optional<Found>& best) const
    {
        return !best || (forward ? candidate < best->time : candidate > best->time);
    }
};

std::optional<Found> frameEdge(const TrackTimeline& timeline, const Search& search)
{
    const auto span = timeline.frameSpanAt(search.time);
    if (span.first < 0)
        return std::nullopt;
    if (search.edgeOK && span.first == search.time)
        return Found{span.first, span.second - span.first};
    if (search.forward) {
        const auto next = timeline.frameSpanAt(span.second);
        if (next.first < 0)
            return std::nullopt;
        return Found{next.first, next.second - next.first};
    }
    if (search.time <= 0)
        return std::nullopt;
    const auto previous = timeline.frameSpanAt(search.time - 1);
    return Found{previous.first, previous.second - previous.first};
}

std::optional<Found> editEdge(const TrackTimeline& timeline, const Search& search)
{
    std::optional<Found> best;
    for (const auto& segment : timeline.segments()) {
        const SInt64 edges[] = {segment.start, segment.end};
        for (SInt64 edge : edges)
            if (search.ahead(edge) && search.nearer(edge, best))
                best = Found{edge, edge == segment.start ? segment.end - segment.start : 0};
    }
    return best;
}

std::optional<Found> keyFrame(const TrackTimeline& timeline, const Search& search)
{
    const long count = static_cast<long>(timeline.segments().size());
    long first = timeline.segmentAt(search.time);
    if (first < 0)
        first = search.forward ? (search.time < 0 ? 0 : count) : (search.time < 0 ? -1 : count - 1);
    const long step = search.forward ? 1 : -1;
    for (long at = first; at >= 0 && at < count; at += step) {
        const auto& segment = timeline.segment(at);
        const auto index = timeline.frameIndex(at);
        if (!index || index->empty())
            continue;
        long low = index->frameAt(timeline.mediaShownAt(at, segment.start));
        long high = index->frameAt(timeline.mediaShownAt(at, segment.end));
        if (at == first && search.forward)
            low = std::max(low, index->frameAt(timeline.mediaShownAt(at, search.time)));
        else if (at == first)
            high = std::min(high, index->frameAt(timeline.mediaShownAt(at, search.time)));
        for (long frame = search.forward ? low : high; frame >= low && frame <= high; frame += step) {
            if (!(*index)[frame].keyFrame)
                continue;
            const SInt64 time = timeline.movieTimeOf(at, (*index)[frame].time);
            if (search.ahead(time))
                return Found{time, timeline.frameSpanAt(time).second - time};
        }
    }
    return std::nullopt;
}

bool ofTypes(const TrackRecord& track, short numMediaTypes, const OSType* whichMediaTypes)
{
    if (numMediaTypes <= 0 || !whichMediaTypes)
        return true;
    return std::find(whichMediaTypes, whichMediaTypes + numMediaTypes, track.mediaType) != whichMediaTypes + numMediaTypes;
}

}  // namespace

namespace platform::media {

bool nextFrameEdge(const TrackRecord& track, TimeScale movieScale, SInt64 time, bool forward, bool edgeOK,
                   SInt64* edge, SInt64* duration)
{
    const std::optional<Found> found = frameEdge(TrackTimeline(track, movieScale), Search{time, forward, edgeOK});
    if (!found || found->time > INT32_MAX)
        return false;
    *edge = found->time;
    *duration = found->duration;
    return true;
}

}  // namespace platform::media

void GetMovieNextInterestingTime(Movie movie, short flags, short numMediaTypes, const OSType* whichMediaTypes,
                                 TimeValue time, Fixed rate, TimeValue* interestingTime, TimeValue* interestingDuration)
{
    std::optional<Found> best;
    const Search search{time, rate >= 0, (flags & nextTimeEdgeOK) != 0};
    if (interestingTime)
        *interestingTime = -1;
    if (interestingDuration)
        *interestingDuration = 0;
    if (!movie)
        return;
    for (const auto& track : movie->tracks) {
        if (!track->enabled || !ofTypes(*track, numMediaTypes, whichMediaTypes))
            continue;
        const bool video = track->mediaType == VideoMediaType;
        const TrackTimeline timeline(*track, movie->timeScale, video ? platform::media::movieDuration(*movie) : 0);
        std::optional<Found> found[3];
        if (video && (flags & (nextTimeStep | nextTimeMediaSample)))
            found[0] = frameEdge(timeline, search);
        if (flags & (nextTimeMediaEdit | nextTimeTrackEdit))
            found[1] = editEdge(timeline, search);
        if (video && (flags & nextTimeSyncSample))
            found[2] = keyFrame(timeline, search);
        for (const auto& candidate : found)
            if (candidate && search.nearer(candidate->time, best))
                best = candidate;
    }
    if (best) {
        const auto [start, end] = (flags & nextTimeIgnoreActiveSegment)
            ? std::pair<SInt64, SInt64>{0, platform::media::movieDuration(*movie)}
            : platform::media::activeRange(*movie);
        if (!search.forward && best->time < start && time > start)
            best = Found{start, best->duration - (start - best->time)};
        if (best->time < start || best->time >= end || best->time > INT32_MAX)
            best.reset();
    }
    if (best && interestingTime)
        *interestingTime = static_cast<TimeValue>(best->time);
    if (best && interestingDuration)
        *interestingDuration = static_cast<TimeValue>(std::min<SInt64>(best->duration, INT32_MAX));
}

bool MovieFrameEdgesKnown(Movie movie)
{
    if (!movie)
        return false;
    for (const auto& track : movie->tracks) {
        if (!track->enabled || track->mediaType != VideoMediaType)
            continue;
        for (const platform::media::Edit& edit : track->edits)
            if (edit.media && !edit.media->frameIndexBuilt(edit.stream))
                return false;
    }
    return true;
}
