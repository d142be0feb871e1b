// Media facts of tracks and movies, and the sticky movie error.
#include "platform/media/movie_model.h"
#include "platform/media/movie_editing.h"

#include "platform/media/ffmpeg.h"
#include "platform/media/frame_index.h"

#include <algorithm>
#include <atomic>
#include <cmath>

using platform::media::Edit;
using platform::media::MediaStream;

namespace {

std::atomic<OSErr> sStickyError{noErr};

const Edit* firstPlayedEdit(const TrackRecord& track)
{
    for (const Edit& edit : track.edits)
        if (edit.media && edit.media->stream(edit.stream))
            return &edit;
    return nullptr;
}

}  // namespace

namespace platform::media {

void noteMovieError(OSErr error)
{
    OSErr none = noErr;
    if (error != noErr)
        sStickyError.compare_exchange_strong(none, error);
}

OSType fourCharCodeOf(std::string_view text)
{
    if (text.size() != 4)
        return 0;
    return OSType(UInt8(text[0])) << 24 | OSType(UInt8(text[1])) << 16 | OSType(UInt8(text[2])) << 8 | UInt8(text[3]);
}

}  // namespace platform::media

OSErr GetMoviesStickyError()
{
    return sStickyError.load();
}

void ClearMoviesStickyError()
{
    sStickyError.store(noErr);
}

OSErr GetTrackMediaDescription(Track track, TrackMediaDescription* description)
{
    if (description)
        *description = TrackMediaDescription{};
    if (!track)
        return invalidTrack;
    const Edit* edit = firstPlayedEdit(*track);
    if (!edit)
        return invalidMedia;
    if (!description)
        return noErr;
    const MediaStream& stream = *edit->media->stream(edit->stream);
    description->codecType = stream.codecType;
    description->vendor = stream.codecVendor;
    description->codecName = stream.codecName;
    description->width = static_cast<SInt16>(std::clamp(stream.width, 0, INT16_MAX));
    description->height = static_cast<SInt16>(std::clamp(stream.height, 0, INT16_MAX));
    description->pixelAspectH = stream.pixelAspectH;
    description->pixelAspectV = stream.pixelAspectV;
    description->channels = stream.channels;
    description->sampleRate = stream.sampleRate;
    description->sampleCount = stream.sampleCount;
    if (stream.mediaType == VideoMediaType)
        if (std::shared_ptr<const platform::media::FrameIndex> index = edit->media->frameIndex(edit->stream); index && !index->empty()) {
            description->sampleCount = index->count();
            description->syncSampleCount = std::count_if(index->frames().begin(), index->frames().end(),
                                                         [](const platform::media::FrameEntry& frame) { return frame.keyFrame; });
            description->firstSampleTime = index->start() * stream.timeBase.num;
        }
    description->duration = stream.duration * stream.timeBase.num;
    description->durationScale = stream.timeBase.den;
    return noErr;
}

namespace {

// The estimated bytes that the track plays in [from, to) (movie units).
double trackBytes(const TrackRecord& track, SInt64 from, SInt64 to, TimeScale scale)
{
    double bytes = 0;
    SInt64 at = 0;
    for (const Edit& edit : track.edits) {
        const SInt64 overlap = std::min(to, at + edit.duration) - std::max(from, at);
        const MediaStream* stream = edit.media ? edit.media->stream(edit.stream) : nullptr;
        if (stream && overlap > 0)
            bytes += stream->bitRate / 8.0 * overlap * edit.rate / scale;
        at += edit.duration;
    }
    return bytes;
}

}  // namespace

OSErr GetMovieDataSize64(Movie movie, TimeValue startTime, TimeValue duration, SInt64* dataSize)
{
    if (dataSize)
        *dataSize = 0;
    if (!movie)
        return invalidMovie;
    if (!dataSize || duration <= 0 || movie->timeScale <= 0)
        return noErr;
    double bytes = 0;
    for (const auto& track : movie->tracks)
        bytes += trackBytes(*track, startTime, SInt64(startTime) + duration, movie->timeScale);
    *dataSize = static_cast<SInt64>(bytes);
    return noErr;
}

OSErr GetTrackDataSize64(Track track, TimeValue startTime, TimeValue duration, SInt64* dataSize)
{
    if (dataSize)
        *dataSize = 0;
    if (!track)
        return invalidTrack;
    const TimeScale scale = track->owner ? track->owner->timeScale : 0;
    if (!dataSize || duration <= 0 || scale <= 0)
        return noErr;
    *dataSize = static_cast<SInt64>(trackBytes(*track, startTime, SInt64(startTime) + duration, scale));
    return noErr;
}

namespace {

// The track's rectangle (0, 0, width, height) through its matrix (translation and scale).
void trackBounds(const TrackRecord& track, double& right, double& bottom)
{
    Fixed width = 0, height = 0;
    GetTrackDimensions(const_cast<Track>(&track), &width, &height);
    const auto& m = track.matrix.matrix;
    const double x = Fix2X(m[2][0]) + Fix2X(width) * Fix2X(m[0][0]);
    const double y = Fix2X(m[2][1]) + Fix2X(height) * Fix2X(m[1][1]);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
}

}  // namespace

void GetMovieNaturalBoundsRect(Movie movie, Rect* naturalBounds)
{
    if (!naturalBounds)
        return;
    *naturalBounds = Rect{};
    if (!movie)
        return;
    double right = 0, bottom = 0;
    bool visual = false;
    for (const auto& track : movie->tracks) {
        if (track->mediaType != VideoMediaType && track->mediaType != MPEGMediaType && track->mediaType != TextMediaType)
            continue;
        if (!track->enabled)
            continue;
        trackBounds(*track, right, bottom);
        visual = true;
    }
    if (!visual) {
        naturalBounds->bottom = static_cast<SInt16>(movie->box.bottom - movie->box.top);
        naturalBounds->right = static_cast<SInt16>(movie->box.right - movie->box.left);
        return;
    }
    naturalBounds->bottom = static_cast<SInt16>(std::clamp<long>(std::lround(bottom), 0, INT16_MAX));
    naturalBounds->right = static_cast<SInt16>(std::clamp<long>(std::lround(right), 0, INT16_MAX));
}

void SetTrackOffset(Track track, TimeValue movieOffsetTime)
{
    if (!track)
        return;
    auto firstPlayed = std::find_if(track->edits.begin(), track->edits.end(),
                                    [](const Edit& edit) { return playsMedia(edit); });
    track->edits.erase(track->edits.begin(), firstPlayed);
    if (movieOffsetTime > 0) {
        Edit empty;
        empty.duration = movieOffsetTime;
        track->edits.insert(track->edits.begin(), empty);
    }
}

OSErr ScaleTrackSegment(Track track, TimeValue startTime, TimeValue oldDuration, TimeValue newDuration)
{
    if (!track)
        return invalidTrack;
    if (startTime < 0 || oldDuration <= 0 || newDuration <= 0)
        return paramErr;
    const SInt64 end = SInt64(startTime) + oldDuration;
    SInt64 at = 0;
    const std::size_t none = track->edits.size() + 1;
    std::size_t first = none, last = none;
    for (std::size_t i = 0; i < track->edits.size(); ++i) {
        if (at == startTime)
            first = i;
        at += track->edits[i].duration;
        if (at == end) {
            last = i + 1;
            break;
        }
    }
    if (first == none || last == none || first >= last)
        return paramErr;
    const double factor = static_cast<double>(newDuration) / oldDuration;
    SInt64 passed = 0, placed = 0;
    for (std::size_t i = first; i < last; ++i) {
        Edit& edit = track->edits[i];
        passed += edit.duration;
        const SInt64 scaledEnd = std::llround(passed * factor);
        edit.duration = scaledEnd - placed;
        edit.rate /= factor;
        placed = scaledEnd;
    }
    return noErr;
}

OSErr GetTrackFrameTimes(Track track, std::vector<double>* seconds)
{
    seconds->clear();
    if (!track)
        return invalidTrack;
    const Edit* edit = firstPlayedEdit(*track);
    const platform::media::MediaStream* stream = edit ? edit->media->stream(edit->stream) : nullptr;
    if (!stream || stream->mediaType != VideoMediaType)
        return invalidMedia;
    std::shared_ptr<const platform::media::FrameIndex> index = edit->media->frameIndex(edit->stream);
    if (!index)
        return invalidMedia;
    const double unit = static_cast<double>(stream->timeBase.num) / stream->timeBase.den;
    for (const platform::media::FrameEntry& frame : index->frames())
        seconds->push_back(static_cast<double>(frame.time - stream->startTime) * unit);
    return noErr;
}
