// Reading text tracks back.
#include "movie/text_track_reading.h"

#include "movie/movie_info.h"
#include "movie/text_track_layers.h"
#include "movie/track_queries.h"
#include "platform/cf/data.h"
#include "platform/cf/keyed_archive.h"
#include "platform/media/qtmovie.h"
#include "platform/media/qttrack.h"
#include "platform/media/text_media.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTimeErrorTries = 10;
constexpr long kMaxSampleCount = 100'000'000;
constexpr std::size_t kShortTextBytes = 255;
constexpr std::size_t kChapterStringLimit = 30;
constexpr std::size_t kChapterStringCut = 28;

// Reads the sample at the media time and decodes it; *sampleTime its start.
OSErr readSample(Track media, TimeValue mediaTime, CFStringRef* text, TimeValue* sampleTime)
{
    TextSample sample;
    if (OSErr error = GetTextMediaSample(media, mediaTime, &sample); error != noErr)
        return error;
    if (sampleTime)
        *sampleTime = sample.start;
    std::optional<std::u16string> decoded = platform::media::decodeTextSample(sample.data.data(), sample.data.size());
    if (decoded && text)
        *text = CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(decoded->data()),
                                             static_cast<CFIndex>(decoded->size()));
    return noErr;
}

// The start of sample n (from 0) in track time, or -1.
TimeValue nthSampleTime(Track track, long n)
{
    TimeValue time = GetTrackOffset(track);
    TimeValue found = -1;
    for (long i = 0; i <= n; ++i) {
        GetTrackNextInterestingTime(track, nextTimeMediaSample | nextTimeEdgeOK, time, fixed1, &found, nullptr);
        if (found < 0 || time > GetTrackDuration(track))
            return -1;
        time = found + 1;
    }
    return found;
}

}  // namespace

OSErr TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_MEDIA_time______LOW_LEVEL_1006(Track media, TimeValue mediaTime,
                                                                                   CFStringRef* text)
{
    return readSample(media, mediaTime, text, nullptr);
}

OSErr KQCopyRawTextData(Track media, TimeValue mediaTime, CFStringRef* text)
{
    return readSample(media, mediaTime, text, nullptr);
}

OSErr TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(Movie movie, Track track, double seconds,
                                                                    CFStringRef* text, TimeValue* sampleTime)
{
    if (!movie || !track)
        return -1;
    if (text)
        *text = nullptr;
    const TimeScale scale = GetMovieTimeScale(movie);
    const double end = scale > 0 ? double(GetMovieDuration(movie)) / scale : 0;
    const TimeValue time = TimeValue_from_Seconds(std::clamp(seconds, 0.0, end), scale);
    return TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(track, time, text, sampleTime);
}

OSErr q_TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(Movie movie, Track track, double seconds,
                                                                      CFStringRef* text, TimeValue* sampleTime)
{
    return TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(movie, track, seconds, text, sampleTime);
}

OSErr TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(Track track, SInt64 trackTime, CFStringRef* text,
                                                                    TimeValue* sampleTime)
{
    const TimeScale mediaScale = GetTextMediaTimeScale(track);
    if (!track || mediaScale == 0)
        return -1;
    const TimeValue step = std::max<TimeValue>(1, mediaScale / 1000);
    OSErr error = invalidTime;
    for (int attempt = 0; attempt < kTimeErrorTries && error == invalidTime; ++attempt) {
        TimeValue mediaTime = TrackTimeToMediaTime(platform::media::clampToTimeValue(trackTime), track);
        if (mediaTime < 0)
            mediaTime = GetTextMediaDuration(track);
        error = readSample(track, mediaTime, text, sampleTime);
        trackTime -= step;
    }
    return error;
}

OSErr Get_Text_for_Text_Track_at_Time(Track track, TimeValue trackTime, StringPtr text)
{
    if (!track)
        return -1;
    if (text)
        text[0] = 0;
    if (GetTrackMediaType(track) != TextMediaType || GetTrackDuration(track) == 0 || !text)
        return 0;
    TextSample sample;
    if (GetTextMediaSample(track, TrackTimeToMediaTime(trackTime, track), &sample) != noErr)
        return 0;
    const std::string_view bytes = platform::media::textSampleBytes(sample.data.data(), sample.data.size());
    const std::size_t count = std::min(bytes.size(), kShortTextBytes);
    std::memcpy(text + 1, bytes.data(), count);
    text[0] = static_cast<UInt8>(count);
    return 0;
}

NSObject* KQGetDrawingDictionaryForChapter(QTMovie* movie, QTTrack* qtTrack, long n)
{
    Movie model = movie ? movie->quickTimeMovie() : nullptr;
    if (!model)
        return nullptr;
    Track track = qtTrack ? qtTrack->quickTimeTrack() : Find_TEXT_Track_with_LAYER(model, kTextLayerDrawing);
    if (!track || GetTrackMediaType(track) != TextMediaType || GetTrackDuration(track) == 0)
        return nullptr;
    const TimeValue time = nthSampleTime(track, n);
    CFStringRef text = nullptr;
    if (time < 0 || KQCopyRawTextData(track, TrackTimeToMediaTime(time, track), &text) != noErr || !text)
        return nullptr;
    CFRef<CFStringRef> owned = CFRef<CFStringRef>::adopt(text);
    const CFIndex length = CFStringGetLength(text);
    if (length <= 5)
        return nullptr;
    std::vector<UInt8> bytes(static_cast<std::size_t>(length));
    for (CFIndex i = 0; i < length; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<UInt8>(CFStringGetCharacterAtIndex(text, i) & 0xFF);
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes.data(), length));
    return NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kNSDictionaryArchiveClass, &kNSArrayArchiveClass, &kNSStringArchiveClass, &kNSNumberArchiveClass,
         &kNSDataArchiveClass},
        data.get(), nullptr);
}

long Count_Interesting_Times_for_Track(Track track)
{
    long count = 1;
    TimeValue time = 0;
    while (count < kMaxSampleCount) {
        TimeValue next = -1;
        GetTrackNextInterestingTime(track, nextTimeMediaSample | nextTimeEdgeOK, time + 1, fixed1, &next, nullptr);
        if (next < 0 || time > GetTrackDuration(track))
            break;
        time = next + 1;
        ++count;
    }
    return count;
}

std::string TEXT_TRACKS__Labels_String(const std::vector<std::string>& visibleLabels)
{
    std::string joined;
    for (const std::string& label : visibleLabels)
        joined += (joined.empty() ? "" : ", ") + label;
    return joined;
}

std::string TEXT_TRACKS__Chapter_String(const std::vector<std::string>& visibleLabels, SInt32 instanceNumber)
{
    std::string text = TEXT_TRACKS__Labels_String(visibleLabels);
    if (text.empty())
        text = "instance:#" + std::to_string(instanceNumber);
    if (text.size() > kChapterStringLimit)
        text = text.substr(0, kChapterStringCut) + " \u00BB\u00BB\u00BB";
    return text;
}
