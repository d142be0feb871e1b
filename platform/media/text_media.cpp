// Text media held in the movie model, the sample layout and track references.
#include "platform/media/text_media.h"

#include "platform/media/movie_model.h"

#include <algorithm>
#include <cmath>

using platform::media::Edit;
using platform::media::TextMedia;

namespace {

constexpr UInt8 kLittleEndianMark[2] = {0xFF, 0xFE};

TimeScale movieScaleOf(const TrackRecord& track)
{
    if (track.owner)
        return track.owner->timeScale;
    return track.textMedia ? track.textMedia->scale : kDefaultMovieTimeScale;
}

std::vector<UInt8> withLength(std::string_view bytes)
{
    std::vector<UInt8> sample;
    sample.reserve(bytes.size() + 2);
    sample.push_back(static_cast<UInt8>(bytes.size() >> 8));
    sample.push_back(static_cast<UInt8>(bytes.size() & 0xFF));
    sample.insert(sample.end(), bytes.begin(), bytes.end());
    return sample;
}

// Extends the track's last edit when it plays the same media right up to mediaTime at the same
// rate, so that tracks grown by appends keep one edit.
bool extendLastEdit(TrackRecord& track, const std::shared_ptr<TextMedia>& media, SInt64 trackStart,
                    TimeValue mediaTime, SInt64 duration, double rate)
{
    if (track.edits.empty() || platform::media::trackDuration(track) != trackStart)
        return false;
    Edit& last = track.edits.back();
    const TimeScale movieScale = movieScaleOf(track);
    const double mediaEnd = last.mediaStart + last.duration * rate * media->scale / movieScale;
    if (last.text != media || last.rate != rate || std::abs(mediaEnd - mediaTime) > 1e-9)
        return false;
    last.duration += duration;
    return true;
}

// The sample index holding mediaTime, or the count when none does.
std::size_t sampleIndexAt(const TextMedia& media, TimeValue mediaTime)
{
    auto after = std::upper_bound(media.samples.begin(), media.samples.end(), mediaTime,
                                  [](TimeValue time, const TextSample& sample) { return time < sample.start; });
    if (after == media.samples.begin())
        return media.samples.size();
    auto found = std::prev(after);
    if (mediaTime >= found->start + found->duration)
        return media.samples.size();
    return static_cast<std::size_t>(found - media.samples.begin());
}

// The text edit that plays trackTime and *mediaTime, the media time there; null outside the track
// or in time that plays no text.
const Edit* textEditAt(const TrackRecord& track, SInt64 trackTime, SInt64* mediaTime)
{
    if (trackTime < 0)
        return nullptr;
    const TimeScale movieScale = movieScaleOf(track);
    SInt64 editStart = 0;
    for (const Edit& edit : track.edits) {
        if (trackTime < editStart + edit.duration) {
            if (!edit.text)
                return nullptr;
            const double into = double(trackTime - editStart) * edit.rate * edit.text->scale / movieScale;
            *mediaTime = edit.mediaStart + static_cast<SInt64>(std::floor(into + 1e-9));
            return &edit;
        }
        editStart += edit.duration;
    }
    return nullptr;
}

}  // namespace

Track NewMovieTrack(Movie movie, Fixed width, Fixed height, SInt16 volume)
{
    if (!movie)
        return nullptr;
    auto track = std::make_unique<TrackRecord>();
    track->width = width;
    track->height = height;
    track->volume = volume;
    track->owner = movie;
    movie->tracks.push_back(std::move(track));
    platform::media::movieChanged(*movie, platform::media::MovieChange::tracks);
    return movie->tracks.back().get();
}

OSErr NewTrackTextMedia(Track track, TimeScale scale)
{
    if (!track)
        return invalidTrack;
    if (scale <= 0)
        return paramErr;
    track->mediaType = TextMediaType;
    track->textMedia = std::make_shared<TextMedia>();
    track->textMedia->scale = scale;
    return noErr;
}

TimeScale GetTextMediaTimeScale(Track track)
{
    return track && track->textMedia ? track->textMedia->scale : 0;
}

TimeValue GetTextMediaDuration(Track track)
{
    return track && track->textMedia ? track->textMedia->duration() : 0;
}

long GetTextMediaSampleCount(Track track)
{
    return track && track->textMedia ? static_cast<long>(track->textMedia->samples.size()) : 0;
}

OSErr AddTextMediaSample(Track track, const std::vector<UInt8>& data, const TextDescription& description,
                         TimeValue duration, TimeValue* sampleTime)
{
    if (!track)
        return invalidTrack;
    if (!track->textMedia)
        return invalidMedia;
    TextMedia& media = *track->textMedia;
    if (duration <= 0 || data.size() > kMaxTextSampleTextBytes + 2 || SInt64(media.duration()) + duration > INT32_MAX)
        return paramErr;
    const TimeValue start = media.duration();
    media.samples.push_back({data, description, start, duration});
    if (sampleTime)
        *sampleTime = start;
    return noErr;
}

OSErr InsertTextMediaIntoTrack(Track track, TimeValue trackStart, TimeValue mediaTime, TimeValue mediaDuration,
                               Fixed rate)
{
    if (!track)
        return invalidTrack;
    if (!track->textMedia)
        return invalidMedia;
    const std::shared_ptr<TextMedia>& media = track->textMedia;
    if (trackStart < 0 || mediaTime < 0 || mediaDuration <= 0 || rate <= 0
        || SInt64(mediaTime) + mediaDuration > media->duration())
        return paramErr;
    const double playRate = Fix2X(rate);
    const TimeScale movieScale = movieScaleOf(*track);
    const SInt64 duration = std::llround(double(mediaDuration) * movieScale / media->scale / playRate);
    if (duration <= 0)
        return paramErr;
    if (extendLastEdit(*track, media, trackStart, mediaTime, duration, playRate))
        return noErr;
    Edit edit;
    edit.text = media;
    edit.timeBase = {1, media->scale};
    edit.mediaStart = mediaTime;
    edit.duration = duration;
    edit.rate = playRate;
    platform::media::insertTrackEdits(*track, trackStart, {edit}, movieScale);
    if (track->owner)
        platform::media::movieChanged(*track->owner, platform::media::MovieChange::edits);
    return noErr;
}

TimeValue TrackTimeToMediaTime(TimeValue trackTime, Track track)
{
    if (!track)
        return -1;
    SInt64 mediaTime = -1;
    return textEditAt(*track, trackTime, &mediaTime) ? static_cast<TimeValue>(mediaTime) : -1;
}

OSErr GetTextMediaSample(Track track, TimeValue mediaTime, TextSample* sample)
{
    if (!track)
        return invalidTrack;
    if (!track->textMedia)
        return invalidMedia;
    const TextMedia& media = *track->textMedia;
    const std::size_t index = sampleIndexAt(media, mediaTime);
    if (index == media.samples.size())
        return invalidTime;
    if (sample)
        *sample = media.samples[index];
    return noErr;
}

void GetTrackNextInterestingTime(Track track, short flags, TimeValue time, Fixed rate, TimeValue* interestingTime,
                                 TimeValue* interestingDuration)
{
    if (interestingTime)
        *interestingTime = -1;
    if (interestingDuration)
        *interestingDuration = 0;
    if (!track)
        return;
    const TimeScale movieScale = movieScaleOf(*track);
    const bool edgeOK = flags & nextTimeEdgeOK;
    if (flags & nextTimeTrackEdit) {
        SInt64 editStart = 0;
        for (const Edit& edit : track->edits) {
            if (editStart > time || (edgeOK && editStart == time)) {
                if (interestingTime)
                    *interestingTime = platform::media::clampToTimeValue(editStart);
                if (interestingDuration)
                    *interestingDuration = platform::media::clampToTimeValue(edit.duration);
                return;
            }
            editStart += edit.duration;
        }
        return;
    }
    if (track->mediaType == SoundMediaType) {
        if (rate < 0 || !(flags & nextTimeMediaSample))
            return;
        SInt64 editStart = 0;
        for (const Edit& edit : track->edits) {
            const SInt64 editEnd = editStart + edit.duration;
            if (platform::media::playsMedia(edit) && editEnd > time) {
                const SInt64 at = std::max<SInt64>(editStart, time);
                if (interestingTime)
                    *interestingTime = platform::media::clampToTimeValue(at);
                if (interestingDuration)
                    *interestingDuration = platform::media::clampToTimeValue(editEnd - at);
                return;
            }
            editStart = editEnd;
        }
        return;
    }
    if (track->mediaType == VideoMediaType || track->mediaType == MPEGMediaType) {
        SInt64 edge = 0, length = 0;
        if ((flags & (nextTimeMediaSample | nextTimeStep)) &&
            platform::media::nextFrameEdge(*track, movieScale, time, rate >= 0, edgeOK, &edge, &length)) {
            if (interestingTime)
                *interestingTime = static_cast<TimeValue>(edge);
            if (interestingDuration)
                *interestingDuration = static_cast<TimeValue>(std::min<SInt64>(length, INT32_MAX));
        }
        return;
    }
    if (rate <= 0 || !(flags & nextTimeMediaSample))
        return;
    SInt64 editStart = 0;
    for (const Edit& edit : track->edits) {
        const SInt64 editEnd = editStart + edit.duration;
        if (edit.text && editEnd > time) {
            const double unitsPerMedia = movieScale / (edit.rate * edit.text->scale);
            const TextMedia& media = *edit.text;
            auto first = std::upper_bound(media.samples.begin(), media.samples.end(), edit.mediaStart,
                                          [](TimeValue at, const TextSample& s) { return at < s.start; });
            if (first != media.samples.begin())
                --first;
            for (auto sample = first; sample != media.samples.end(); ++sample) {
                const SInt64 at = editStart + std::max<SInt64>(0, std::llround((sample->start - edit.mediaStart) * unitsPerMedia));
                if (at >= editEnd)
                    break;
                if (at > time || (edgeOK && at == time)) {
                    if (interestingTime)
                        *interestingTime = platform::media::clampToTimeValue(at);
                    if (interestingDuration)
                        *interestingDuration = static_cast<TimeValue>(std::llround(sample->duration * unitsPerMedia));
                    return;
                }
            }
        }
        editStart = editEnd;
    }
}

OSErr AddTrackReference(Track track, Track referenced, OSType refType, long* addedIndex)
{
    if (!track || !referenced)
        return invalidTrack;
    std::vector<TrackRecord*>& list = track->references[refType];
    list.push_back(referenced);
    if (addedIndex)
        *addedIndex = static_cast<long>(list.size());
    return noErr;
}

Track GetTrackReference(Track track, OSType refType, long index)
{
    if (!track)
        return nullptr;
    auto found = track->references.find(refType);
    if (found == track->references.end() || index < 1 || index > static_cast<long>(found->second.size()))
        return nullptr;
    return found->second[static_cast<std::size_t>(index - 1)];
}

long GetTrackReferenceCount(Track track, OSType refType)
{
    if (!track)
        return 0;
    auto found = track->references.find(refType);
    return found == track->references.end() ? 0 : static_cast<long>(found->second.size());
}

OSErr DeleteTrackReference(Track track, OSType refType, long index)
{
    if (!track)
        return invalidTrack;
    auto found = track->references.find(refType);
    if (found == track->references.end() || index < 1 || index > static_cast<long>(found->second.size()))
        return paramErr;
    found->second.erase(found->second.begin() + (index - 1));
    if (found->second.empty())
        track->references.erase(found);
    return noErr;
}

OSType GetNextTrackReferenceType(Track track, OSType refType)
{
    if (!track)
        return 0;
    auto next = track->references.upper_bound(refType);
    return next == track->references.end() ? 0 : next->first;
}

namespace platform::media {

TextSamplePosition textSampleAt(const TrackRecord& track, SInt64 trackTime)
{
    SInt64 mediaTime = -1;
    const Edit* edit = textEditAt(track, trackTime, &mediaTime);
    if (!edit || mediaTime > INT32_MAX)
        return {};
    const std::size_t index = sampleIndexAt(*edit->text, static_cast<TimeValue>(mediaTime));
    if (index == edit->text->samples.size())
        return {};
    return {edit->text, index};
}

std::optional<std::vector<UInt8>> unicodeTextSample(std::u16string_view text)
{
    if ((text.size() + 1) * 2 > kMaxTextSampleTextBytes)
        return std::nullopt;
    std::string bytes(reinterpret_cast<const char*>(kLittleEndianMark), 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return withLength(bytes);
}

std::optional<std::vector<UInt8>> byteTextSample(std::string_view bytes)
{
    if (bytes.size() > kMaxTextSampleTextBytes)
        return std::nullopt;
    return withLength(bytes);
}

std::string_view textSampleBytes(const UInt8* data, std::size_t size)
{
    if (!data || size < 2)
        return {};
    const std::size_t stored = std::size_t(data[0]) << 8 | data[1];
    return {reinterpret_cast<const char*>(data + 2), std::min(stored, size - 2)};
}

std::optional<std::u16string> decodeTextSample(const UInt8* data, std::size_t size)
{
    std::string_view bytes = textSampleBytes(data, size);
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    bool bigEndian = false;
    if (bytes.size() >= 2) {
        const auto first = static_cast<UInt8>(bytes[0]), second = static_cast<UInt8>(bytes[1]);
        if ((first == 0xFE && second == 0xFF) || (first == 0xFF && second == 0xFE)) {
            bigEndian = first == 0xFE;
            bytes.remove_prefix(2);
        }
    }
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto a = static_cast<UInt8>(bytes[i]), b = static_cast<UInt8>(bytes[i + 1]);
        text.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    return text;
}

}  // namespace platform::media
