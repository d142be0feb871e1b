#include "track_ranges.h"

#include "platform/media/movie_editing.h"
#include "platform/media/text_media.h"

#include <algorithm>

namespace {

QTTimeRange rangeOf(SInt64 start, SInt64 end, long scale)
{
    return QTMakeTimeRange(QTMakeTime(start, scale), QTMakeTime(std::max<SInt64>(0, end - start), scale));
}

bool isIndefinite(const QTTimeRange& range)
{
    return (range.time.flags & kQTTimeIsIndefinite) != 0;
}

bool overlaps(const QTTimeRange& a, const QTTimeRange& b)
{
    return KQRangeIntersection(a, b).duration.timeValue > 0;
}

// The empty edits of the track within its length.
KQRangeList emptyEdits(Track track)
{
    KQRangeList empty;
    const long scale = GetMovieTimeScale(GetTrackMovie(track));
    TimeValue time = 0;
    for (;;) {
        const QTTimeRange edit = QTTrack_KQExport::nextIntersestingTimeAfter_flags(track, time, nextTimeTrackEdit);
        if (isIndefinite(edit))
            break;
        if (edit.duration.timeValue > 0) {
            const QTTimeRange sample =
                QTTrack_KQExport::nextIntersestingTimeAfter_flags(track, static_cast<TimeValue>(edit.time.timeValue),
                                                                   nextTimeMediaSample);
            if (isIndefinite(sample) || sample.time.timeValue >= KQRangeEnd(edit))
                empty.push_back(rangeOf(edit.time.timeValue, KQRangeEnd(edit), scale));
        }
        time = static_cast<TimeValue>(edit.time.timeValue);
    }
    return empty;
}

}  // namespace

SInt64 KQRangeEnd(const QTTimeRange& range)
{
    return range.time.timeValue + range.duration.timeValue;
}

QTTimeRange KQRangeIntersection(const QTTimeRange& a, const QTTimeRange& b)
{
    return rangeOf(std::max(a.time.timeValue, b.time.timeValue), std::min(KQRangeEnd(a), KQRangeEnd(b)), a.time.timeScale);
}

QTTimeRange KQRangeUnion(const QTTimeRange& a, const QTTimeRange& b)
{
    return rangeOf(std::min(a.time.timeValue, b.time.timeValue), std::max(KQRangeEnd(a), KQRangeEnd(b)), a.time.timeScale);
}

QTTimeRange KQTrackRange(Track track)
{
    const long scale = GetMovieTimeScale(GetTrackMovie(track));
    return rangeOf(GetTrackOffset(track), GetTrackDuration(track), scale);
}

KQRangeList QTTrack_KQExport::removeFromRange_withRanges(const QTTimeRange& range, const KQRangeList& ranges)
{
    KQRangeList result{range};
    const long scale = range.time.timeScale;
    for (const QTTimeRange& cut : ranges) {
        if (result.empty())
            break;
        const QTTimeRange last = result.back();
        const QTTimeRange inter = KQRangeIntersection(last, cut);
        if (inter.duration.timeValue <= 0)
            continue;
        const SInt64 end = std::max(KQRangeEnd(last), KQRangeEnd(cut));
        const QTTimeRange before = KQRangeIntersection(rangeOf(last.time.timeValue, inter.time.timeValue, scale), last);
        const QTTimeRange after = KQRangeIntersection(rangeOf(KQRangeEnd(inter), end, scale), last);
        result.pop_back();
        if (before.duration.timeValue > 0)
            result.push_back(before);
        if (after.duration.timeValue > 0)
            result.push_back(after);
    }
    return result;
}

QTTimeRange QTTrack_KQExport::nextIntersestingTimeAfter_flags(Track track, TimeValue time, short flags)
{
    const long scale = GetMovieTimeScale(GetTrackMovie(track));
    TimeValue found = -1;
    TimeValue duration = 0;
    GetTrackNextInterestingTime(track, flags, time, 0, &found, &duration);
    if (found < 0 || (found == time && duration == 0))
        return {{0, scale, kQTTimeIsIndefinite}, {0, scale, kQTTimeIsIndefinite}};
    return QTMakeTimeRange(QTMakeTime(found, scale), QTMakeTime(duration, scale));
}

std::vector<KQRangeList> QTTrack_KQExport::tracksRangesNotOverlapping(const std::vector<Track>& tracks)
{
    std::vector<KQRangeList> lists;
    for (Track track : tracks) {
        if (GetTrackLayer(track) >= 1)
            lists.emplace_back();
        else
            lists.push_back(removeFromRange_withRanges(KQTrackRange(track), emptyEdits(track)));
    }
    return lists;
}

SInt32 QTTrack_KQExport::getTotalNumberOfEditsInTracks(const std::vector<Track>& tracks)
{
    SInt32 count = 0;
    for (Track track : tracks) {
        if (GetTrackLayer(track) > 0)
            continue;
        TimeValue time = 0;
        for (QTTimeRange edit = nextIntersestingTimeAfter_flags(track, time, nextTimeTrackEdit); !isIndefinite(edit);
             edit = nextIntersestingTimeAfter_flags(track, time, nextTimeTrackEdit)) {
            ++count;
            time = static_cast<TimeValue>(edit.time.timeValue);
        }
    }
    return count;
}

std::vector<KQTrackRangeItem> QTTrack_KQExport::sortedTracksNotOverlapping(const std::vector<Track>& tracks)
{
    std::vector<KQTrackRangeItem> items;
    const std::vector<KQRangeList> lists = tracksRangesNotOverlapping(tracks);
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        for (const QTTimeRange& range : lists[index])
            items.push_back({tracks[index], range, false});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.range.time.timeValue < b.range.time.timeValue; });
    return items;
}

KQRangeList QTTrack_KQExport::trackRangeUnionWithTracks(const std::vector<Track>& tracks)
{
    KQRangeList collected;
    for (Track track : tracks) {
        const QTTimeRange range = KQTrackRange(track);
        auto apart = std::find_if(collected.begin(), collected.end(),
                                  [&](const QTTimeRange& other) { return !overlaps(other, range); });
        if (apart != collected.end())
            *apart = KQRangeUnion(*apart, range);
        else
            collected.push_back(range);
    }
    return collected;
}

std::vector<KQTrackRangeItem> QTTrack_KQExport::sortedTracks_withTrackRangesFrom(const std::vector<Track>& soundTracks,
                                                                                 const std::vector<Track>& videoTracks)
{
    std::vector<KQTrackRangeItem> items = sortedTracksNotOverlapping(soundTracks);
    const KQRangeList ranges = trackRangeUnionWithTracks(videoTracks);
    const long scale = items.empty() ? 1 : items.front().range.time.timeScale;
    for (std::size_t index = 0; index < items.size();) {
        const QTTimeRange whole = items[index].range;
        bool kept = false;
        for (const QTTimeRange& video : ranges) {
            if (!overlaps(video, whole))
                continue;
            kept = true;
            const QTTimeRange inter = KQRangeIntersection(whole, video);
            items[index].range = inter;
            const QTTimeRange rest = rangeOf(KQRangeEnd(inter), KQRangeEnd(whole), scale);
            if (rest.duration.timeValue > 0) {
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                             {items[index].track, rest, items[index].isVideo});
                break;
            }
        }
        if (!kept)
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        else
            ++index;
    }
    return items;
}
