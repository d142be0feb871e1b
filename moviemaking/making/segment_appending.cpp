#include "segment_appending.h"

#include "core/cocoa_support.h"
#include "moviemaking/export/segment_insertion.h"
#include "movie/movie_box.h"
#include "movie/movie_handles.h"
#include "movie/spliced_tracks.h"
#include "movie/track_queries.h"
#include "movie/user_data_text.h"
#include "platform/cf/array.h"
#include "platform/media/qttrack.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kAudioBreakingHours = 5.0;
constexpr double kDaggyTimecodeSeconds = 0.1;
constexpr double kForcedTracksJointSeconds = 0.1;
constexpr double kSecondsPerHour = 3600.0;
const CFStringRef kAudiTracks = CFSTR("audi");
const CFStringRef kAacSummary = CFSTR("AAC");

constexpr OSType kCaptureStart = 0x43415053;        // 'CAPS'
constexpr OSType kProportionWidth = 0x50525F48;     // 'PR_H'
constexpr OSType kProportionHeight = 0x50525F56;    // 'PR_V'
constexpr OSType kOverlayText = 0x4F565458;         // 'OVTX'
constexpr OSType kShowingWindow = 0x51544E53;       // 'QTNS'
constexpr OSType kOverlaySource = 0x4F5F4944;       // 'O_ID'
constexpr OSType kProfile = 0x50524F46;             // 'PROF'
constexpr OSType kInstances = 0x555F494E;           // 'U_IN'

// The tracks of the media type, or of the visual characteristic for QTMediaCharacteristicVisual.
std::vector<QTTrack*> tracksOf(QTMovie* movie, CFStringRef kind)
{
    std::vector<QTTrack*> found;
    const bool visual = CFEqual(kind, QTMediaCharacteristicVisual);
    CFArrayRef tracks = visual ? movie->tracks() : movie->tracksOfMediaType(kind);
    for (CFIndex i = 0; i < CFArrayGetCount(tracks); ++i) {
        auto* track = static_cast<QTTrack*>(const_cast<void*>(CFArrayGetValueAtIndex(tracks, i)));
        if (!visual || track->hasMediaCharacteristic(QTMediaCharacteristicVisual))
            found.push_back(track);
    }
    return found;
}

// The tracks of the first kind that has any.
std::vector<QTTrack*> tracksOfFirstKind(QTMovie* movie, std::initializer_list<CFStringRef> kinds)
{
    for (CFStringRef kind : kinds)
        if (auto tracks = tracksOf(movie, kind); !tracks.empty())
            return tracks;
    return {};
}

std::vector<QTTrack*> audioTracks(QTMovie* movie)
{
    return tracksOfFirstKind(movie, {QTMediaTypeSound, kAudiTracks});
}

double secondsOf(QTTime time)
{
    double value = 0;
    QTGetTimeInterval(time, &value);
    return value;
}

double endSeconds(const QTTrack* track)
{
    const QTTimeRange range = track->range();
    return secondsOf(range.time) + secondsOf(range.duration);
}

double latestEnd(const std::vector<QTTrack*>& tracks)
{
    double latest = 0;
    for (const QTTrack* track : tracks)
        latest = std::max(latest, endSeconds(track));
    return latest;
}

bool anySummaryContains(const std::vector<QTTrack*>& tracks, CFStringRef text)
{
    const std::string wanted = CFStringToUTF8(text);
    if (wanted.size() < 2)
        return false;
    return std::ranges::any_of(tracks, [&](const QTTrack* track) {
        return track->formatSummary().find(wanted) != std::string::npos;
    });
}

QTTime timeOfSeconds(double value, long scale)
{
    return QTMakeTime(std::llround(value * scale), scale);
}

// a compared with b: below 0, 0 or above 0, whatever their scales.
int compareTimes(QTTime a, QTTime b)
{
    const long double left = static_cast<long double>(a.timeValue) * b.timeScale;
    const long double right = static_cast<long double>(b.timeValue) * a.timeScale;
    return left < right ? -1 : left > right ? 1 : 0;
}

// end - start in start's scale.
QTTime durationBetween(QTTime start, QTTime end)
{
    const long long endValue = end.timeScale == start.timeScale
                                   ? end.timeValue
                                   : std::llround(static_cast<long double>(end.timeValue) * start.timeScale / end.timeScale);
    return QTMakeTime(endValue - start.timeValue, start.timeScale);
}

void breakAudioWhenNeeded(QTMovie* source, QTMovie* destination)
{
    if (KQMovieAppendMovieSegmentDoAudioTracksNeedBreaking(source, destination))
        KQBodgyAudioTracksSizeToForceTheCreationOfNewTracks(destination);
}

void setEditable(QTMovie* source, QTMovie* destination, bool editable)
{
    source->setEditable(editable);
    destination->setEditable(editable);
}

// The movie of the handle as a new movie object of its own (the handle stays its owner's).
QTMovie* ownCopyOf(Movie movie)
{
    if (!movie)
        return nullptr;
    QTMovie* copy = QTMOVIE__New_Movie(false);
    if (copy)
        std::ignore = InsertMovieSegment(movie, copy->quickTimeMovie(), 0, GetMovieDuration(movie), 0);
    return copy;
}

}  // namespace

SInt32 M_KQMovieAppendMovieSegmentToMovie(QTMovie* source, QTMovie* destination, double start, double end, long)
{
    if (!source || !destination)
        return -1;
    setEditable(source, destination, true);
    if (end - start <= 0)
        return 0;
    breakAudioWhenNeeded(source, destination);
    const long scale = GetMovieTimeScale(source->quickTimeMovie());
    const QTTime from = timeOfSeconds(start, scale);
    source->setSelection(QTMakeTimeRange(from, durationBetween(from, timeOfSeconds(end, scale))));
    destination->insertSegmentOfMovie_timeRange_atTime(source, source->selection(), destination->duration());
    Rect box{};
    GetMovieBox_(source->quickTimeMovie(), &box);
    SetMovieBox_(destination->quickTimeMovie(), &box);
    KQCopyUserData(source, destination);
    setEditable(source, destination, false);
    return 0;
}

SInt32 MOVIE__Append_Movie_segment_to_Movie(QTMovie* sourceObject, QTMovie* destinationObject, Movie source,
                                            Movie destination, double start, double end)
{
    if (sourceObject && destinationObject)
        return M_KQMovieAppendMovieSegmentToMovie(sourceObject, destinationObject, start, end);
    if (sourceObject)
        source = sourceObject->quickTimeMovie();
    if (destinationObject)
        destination = destinationObject->quickTimeMovie();
    if (start < 0 || end < 0 || !source || !destination)
        return -1;
    const TimeScale scale = GetMovieTimeScale(source);
    const TimeValue duration = GetMovieDuration(source);
    end = std::min(end, scale > 0 ? double(duration) / scale : 0.0);
    if (start > end)
        return -1;
    const auto startValue = static_cast<SInt64>(std::trunc(start * scale));
    const auto endValue = static_cast<SInt64>(std::trunc(end * scale));
    if (startValue > duration || endValue > duration)
        return -1;
    return static_cast<SInt16>(InsertMovieSegment_(sourceObject, destinationObject, source, destination, startValue,
                                                   endValue - startValue, GetMovieDuration(destination),
                                                   kInsertWholeMovieOrTracks));
}

SInt32 KQMovieAppendMovieSegmentToMovieAndForeceNewTracks(QTMovie* sourceObject, QTMovie* destinationObject,
                                                          Movie source, Movie, double start, double end)
{
    NSAutoreleasePool pool;
    const CFRef<QTMovie*> copy = sourceObject ? CFRef<QTMovie*>::retain(KQMovieCreateCopy(sourceObject))
                                              : CFRef<QTMovie*>::adopt(ownCopyOf(source));
    if (copy && destinationObject) {
        const double joint = std::min(kForcedTracksJointSeconds, (end - start) / 2);
        if (KQMovieANeedsNewTracks(destinationObject, copy.get(), joint))
            KQDatabaseBodgyMovieTracksSizeToForceTheCreationOfNewTracksWhenDabasing(copy.get());
        USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(copy->quickTimeMovie());
        USER_DATA_TEXT__ChangeSplicedPositions(copy.get(), 0, 1);
    }
    const SInt32 result = M_KQMovieAppendMovieSegmentToMovie(copy.get(), destinationObject, start, end);
    if (destinationObject)
        USER_DATA_TEXT__ChangeSplicedPositions(destinationObject, 0, 1);
    return result;
}

bool KQInsertMovieSegmentToMovie(QTMovie* source, QTMovie* destination, QTTime sourceStart, QTTime sourceEnd,
                                 QTTime insertTime)
{
    if (!source || !destination) {
        core::cocoa::assertionFailed("sourceMovie != nil && destinationMovie != nil");
        return false;
    }
    if (compareTimes(sourceStart, sourceEnd) >= 0) {
        core::cocoa::assertionFailed("QTTimeCompare(sourceStartTime, sourceEndTime) == NSOrderedAscending");
        return false;
    }
    if (compareTimes(insertTime, destination->duration()) > 0) {
        core::cocoa::assertionFailed(
            "QTTimeCompare(destinationInsertTime, [destinationMovie duration]) != NSOrderedDescending");
        return false;
    }
    setEditable(source, destination, true);
    breakAudioWhenNeeded(source, destination);
    destination->insertSegmentOfMovie_timeRange_atTime(
        source, QTMakeTimeRange(sourceStart, durationBetween(sourceStart, sourceEnd)), insertTime);
    KQCopyUserData(source, destination);
    setEditable(source, destination, false);
    return true;
}

QTMovie* KQMovieCreateCopy(QTMovie* movie)
{
    if (!movie)
        return nullptr;
    QTMovie* copy = QTMOVIE__New_Movie(false);
    if (!copy)
        return nullptr;
    const QTTime duration = movie->duration();
    copy->insertSegmentOfMovie_timeRange_atTime(
        movie, QTMakeTimeRange(QTMakeTime(0, duration.timeScale), duration),
        QTMakeTime(0, GetMovieTimeScale(copy->quickTimeMovie())));
    return core::cocoa::autoreleased(copy);
}

bool KQMovieDoesMovieContainAudioTrackWithSummaryInformation(QTMovie* movie, CFStringRef text)
{
    return movie && text && anySummaryContains(audioTracks(movie), text);
}

bool KQMovieDoesMovieContainVideoTrackWithSummaryInformation(QTMovie* movie, CFStringRef text)
{
    return movie && text &&
           anySummaryContains(tracksOfFirstKind(movie, {QTMediaTypeVideo, QTMediaTypeMPEG, QTMediaCharacteristicVisual}),
                              text);
}

double KQMovieGetMaxDurationOfTrackTypeInSecondsInMovie(QTMovie* movie, CFStringRef mediaType)
{
    return movie && mediaType ? latestEnd(tracksOf(movie, mediaType)) : 0;
}

double KQMovieGetDurationInHoursOfLatestAudioInMovie(QTMovie* movie)
{
    if (!movie)
        return 0;
    const QTTrack* latest = nullptr;
    for (const QTTrack* track : audioTracks(movie))
        if (!latest || endSeconds(track) > endSeconds(latest))
            latest = track;
    return latest ? secondsOf(latest->range().duration) / kSecondsPerHour : 0;
}

bool KQMovieDoesMovieContainDaggyTimeCodeTracks(QTMovie* movie)
{
    if (!movie || tracksOf(movie, QTMediaTypeTimeCode).empty())
        return false;
    const double timecodeEnd = KQMovieGetMaxDurationOfTrackTypeInSecondsInMovie(movie, QTMediaTypeTimeCode);
    for (CFStringRef group : {QTMediaTypeSound, QTMediaTypeVideo, QTMediaTypeMPEG, QTMediaCharacteristicVisual}) {
        const double end = latestEnd(tracksOf(movie, group));
        if (end != 0 && timecodeEnd - end > kDaggyTimecodeSeconds)
            return true;
    }
    return false;
}

bool KQMovieAppendMovieSegmentDoAudioTracksNeedBreaking(QTMovie* source, QTMovie* destination)
{
    if (!source || !destination)
        return false;
    if (!KQMovieDoesMovieContainAudioTrackWithSummaryInformation(source, kAacSummary) &&
        !KQMovieDoesMovieContainAudioTrackWithSummaryInformation(destination, kAacSummary))
        return false;
    const double hours = KQMovieGetDurationInHoursOfLatestAudioInMovie(destination) +
                         secondsOf(source->duration()) / kSecondsPerHour;
    return hours > kAudioBreakingHours;
}

void KQCopyUserData(QTMovie* source, QTMovie* destination)
{
    if (!source || !destination)
        return;
    KQCopyUserDataPStrForTag(source, destination, kCaptureStart);
    KQCopyUserDataPStrForTag(source, destination, kProportionWidth);
    KQCopyUserDataPStrForTag(source, destination, kProportionHeight);
    KQCopyUserDataDoubleForTag(source, destination, kOverlayText);
    KQCopyUserDataDoubleForTag_1005(source, destination, kShowingWindow);
    KQCopyUserDataPStrForTag(source, destination, kOverlaySource);
    KQCopyUserDataCFStringForTag(source, destination, kProfile);
    KQCopyUserDataCFStringForTag(source, destination, kInstances);
}

SInt32 KQCopyUserDataPStrForTag(QTMovie* source, QTMovie* destination, OSType tag)
{
    Str255 text{};
    if (const SInt32 error = USER_DATA_TEXT__Get_Movie_Text(source->quickTimeMovie(), tag, text))
        return error;
    return text[0] ? USER_DATA_TEXT__Set_Movie_Text(destination->quickTimeMovie(), tag, text) : 0;
}

SInt32 KQCopyUserDataDoubleForTag(QTMovie* source, QTMovie* destination, OSType tag)
{
    double value = 0;
    if (const SInt32 error = USER_DATA_TEXT__Get_Movie_Double(source->quickTimeMovie(), tag, &value))
        return error;
    return USER_DATA_TEXT__Set_Movie_Double(destination->quickTimeMovie(), tag, value, 2);
}

SInt32 KQCopyUserDataDoubleForTag_1005(QTMovie* source, QTMovie* destination, OSType tag)
{
    double value = 0;
    if (const SInt32 error = USER_DATA_TEXT__Get_Movie_Double__1005(source->quickTimeMovie(), tag, &value,
                                                                  kCFStringEncodingUTF8))
        return error;
    return USER_DATA_TEXT__Set_Movie_Double_1005(destination->quickTimeMovie(), tag, value, 0, kCFStringEncodingUTF8);
}

SInt32 KQCopyUserDataCFStringForTag(QTMovie* source, QTMovie* destination, OSType tag)
{
    CFStringRef read = nullptr;
    const SInt32 error = USER_DATA_TEXT__Get_Movie_Text_cf(source->quickTimeMovie(), tag, &read);
    const auto text = CFRef<CFStringRef>::adopt(read);
    if (error)
        return error;
    return text ? USER_DATA_TEXT__Set_Movie_Text(destination->quickTimeMovie(), tag, text.get()) : 0;
}
