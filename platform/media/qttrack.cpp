// QTTrack over the tracks of the movie model.
#include "platform/media/qttrack.h"

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/media/movie_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

const CFStringRef QTMediaTypeVideo = CFSTR("vide");
const CFStringRef QTMediaTypeSound = CFSTR("soun");
const CFStringRef QTMediaTypeText = CFSTR("text");
const CFStringRef QTMediaTypeTimeCode = CFSTR("tmcd");
const CFStringRef QTMediaTypeMPEG = CFSTR("MPEG");
const CFStringRef QTMediaCharacteristicVisual = CFSTR("eyes");
const CFStringRef QTMovieApertureModeClassic = CFSTR("classic");
const CFStringRef QTMediaTypeAttribute = CFSTR("QTMediaTypeAttribute");
const CFStringRef QTMediaTimeScaleAttribute = CFSTR("QTMediaTimeScaleAttribute");
const CFStringRef QTMediaDurationAttribute = CFSTR("QTMediaDurationAttribute");
const CFStringRef QTMediaSampleCountAttribute = CFSTR("QTMediaSampleCountAttribute");

namespace {

constexpr CFTypeID kTrackTypeID = 0x51545452;   // 'QTTR'

bool isVisual(OSType type)
{
    return type == VideoMediaType || type == MPEGMediaType || type == TextMediaType;
}

}  // namespace

QTTrack::QTTrack(QTMovie* movie, Track track) : movie_(CFRef<QTMovie*>::retain(movie)), track_(track) {}

CFTypeID QTTrack::typeID() const
{
    return kTrackTypeID;
}

Track QTTrack::quickTimeTrack() const
{
    Movie movie = movie_ ? movie_->quickTimeMovie() : nullptr;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (GetMovieIndTrack(movie, i) == track_)
            return track_;
    return nullptr;
}

OSType QTTrack::mediaType() const
{
    return GetTrackMediaType(quickTimeTrack());
}

bool QTTrack::hasMediaCharacteristic(CFStringRef characteristic) const
{
    return CFEqual(characteristic, QTMediaCharacteristicVisual) && isVisual(mediaType());
}

QTTimeRange QTTrack::range() const
{
    Track track = quickTimeTrack();
    if (!track)
        return QTMakeTimeRange(QTZeroTime, QTZeroTime);
    const long scale = GetMovieTimeScale(movie_->quickTimeMovie());
    const TimeValue offset = GetTrackOffset(track);
    return QTMakeTimeRange(QTMakeTime(offset, scale), QTMakeTime(GetTrackDuration(track) - offset, scale));
}

QTTime QTTrack::mediaDuration() const
{
    TrackMediaDescription media;
    if (GetTrackMediaDescription(quickTimeTrack(), &media) != noErr || media.durationScale <= 0)
        return QTZeroTime;
    return QTMakeTime(media.duration, static_cast<long>(media.durationScale));
}

CFDictionaryRef QTTrack::mediaAttributes() const
{
    TrackMediaDescription media;
    Track track = quickTimeTrack();
    if (GetTrackMediaDescription(track, &media) != noErr || media.durationScale <= 0)
        return nullptr;
    const SInt64 scale = GetTrackMediaTimeScale(track);
    const SInt64 duration = scale > 0 ? media.duration * scale / media.durationScale : media.duration;
    const OSType type = mediaType();
    const char code[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
    auto typeText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string_view(code, 4)));
    auto number = [](SInt64 value) { return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value)); };
    CFMutableDictionaryRef attributes =
        CFDictionaryCreateMutable(nullptr, 4, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(attributes, QTMediaTypeAttribute, typeText.get());
    CFDictionarySetValue(attributes, QTMediaTimeScaleAttribute, number(scale > 0 ? scale : media.durationScale).get());
    CFDictionarySetValue(attributes, QTMediaDurationAttribute, number(duration).get());
    CFDictionarySetValue(attributes, QTMediaSampleCountAttribute, number(media.sampleCount).get());
    return attributes;
}

NSSize QTTrack::dimensions() const
{
    Fixed width = 0, height = 0;
    if (Track track = quickTimeTrack())
        GetTrackDimensions(track, &width, &height);
    return NSMakeSize(Fix2X(width), Fix2X(height));
}

std::string QTTrack::formatSummary() const
{
    TrackMediaDescription media;
    if (GetTrackMediaDescription(quickTimeTrack(), &media) != noErr)
        return {};
    std::string summary = media.codecName;
    std::ranges::transform(summary, summary.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (media.width > 0 && media.height > 0)
        summary += ", " + std::to_string(media.width) + " x " + std::to_string(media.height);
    if (media.channels > 0)
        summary += media.channels == 1 ? ", Mono" : media.channels == 2 ? ", Stereo" : ", " + std::to_string(media.channels) + " channels";
    if (media.sampleRate > 0) {
        char rate[32];
        std::snprintf(rate, sizeof rate, ", %.3f kHz", media.sampleRate / 1000.0);
        summary += rate;
    }
    return summary;
}

NSSize QTTrack::apertureModeDimensionsForMode(CFStringRef) const
{
    return dimensions();
}

bool QTTrack::isEnabled() const
{
    Track track = quickTimeTrack();
    return track && GetTrackEnabled(track);
}

void QTTrack::setEnabled(bool enabled)
{
    if (Track track = quickTimeTrack())
        SetTrackEnabled(track, enabled);
}

namespace {

CFArrayRef tracksWhere(QTMovie* movie, OSType type)
{
    CFMutableArrayRef tracks = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    Movie quickTimeMovie = movie->quickTimeMovie();
    for (long i = 1; i <= GetMovieTrackCount(quickTimeMovie); ++i) {
        Track track = GetMovieIndTrack(quickTimeMovie, i);
        if (type != 0 && GetTrackMediaType(track) != type)
            continue;
        CFRef<QTTrack*> object = CFRef<QTTrack*>::adopt(new QTTrack(movie, track));
        CFArrayAppendValue(tracks, object.get());
    }
    return static_cast<CFArrayRef>(CFAutorelease(tracks));
}

}  // namespace

CFArrayRef QTMovie::tracks()
{
    return tracksWhere(this, 0);
}

CFArrayRef QTMovie::tracksOfMediaType(CFStringRef mediaType)
{
    OSType type = platform::media::fourCharCodeOf(CFStringToUTF8(mediaType));
    if (type == 0) {
        CFMutableArrayRef none = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        return static_cast<CFArrayRef>(CFAutorelease(none));
    }
    return tracksWhere(this, type);
}
