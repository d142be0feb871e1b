#include "movie/track_queries.h"

#include "core/error_log.h"
#include "movie/movie_info.h"
#include "movie/quicktime_movie_helper.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr long kMostTracksRemovedByType = 100;
constexpr TimeScale kLowestVideoMediaScale = 2500;
constexpr TimeScale kHighestVideoMediaScale = 2997;

struct Range {
    double start = 0;
    double end = 0;
};

bool isVideo(Track track)
{
    const OSType type = GetTrackMediaType(track);
    return type == VideoMediaType || type == MPEGMediaType;
}

std::vector<Range> videoRanges(QTMovie* movie)
{
    std::vector<Range> ranges;
    Movie qtMovie = movie ? movie->quickTimeMovie() : nullptr;
    const double scale = GetMovieTimeScale(qtMovie);
    if (scale <= 0)
        return ranges;
    for (long index = 1; index <= GetMovieTrackCount(qtMovie); ++index) {
        Track track = GetMovieIndTrack(qtMovie, index);
        if (isVideo(track))
            ranges.push_back({GetTrackOffset(track) / scale, GetTrackDuration(track) / scale});
    }
    return ranges;
}

SInt32 countNear(const std::vector<Range>& ranges, double reference, double tolerance, double Range::*edge)
{
    return static_cast<SInt32>(std::count_if(ranges.begin(), ranges.end(), [&](const Range& range) {
        return std::fabs(range.*edge - reference) <= tolerance;
    }));
}

Track firstTrackOfType(Movie movie, OSType mediaType)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (GetTrackMediaType(track) == mediaType)
            return track;
    }
    return nullptr;
}

}  // namespace

OSType TRACK__Get_Type(Track track)
{
    return GetTrackMediaType(track);
}

SInt32 KQCountVideoTracksAtEndOfMovie(QTMovie* movie, double tolerance)
{
    const std::vector<Range> ranges = videoRanges(movie);
    double latestEnd = 0;
    for (const Range& range : ranges)
        latestEnd = std::max(latestEnd, range.end);
    return countNear(ranges, latestEnd, tolerance, &Range::end);
}

SInt32 KQCountVideoTracksAtStartOfMovie(QTMovie* movie, double tolerance)
{
    const std::vector<Range> ranges = videoRanges(movie);
    if (ranges.empty())
        return 0;
    double latestStart = ranges.front().start;
    for (const Range& range : ranges)
        latestStart = std::max(latestStart, range.start);
    return countNear(ranges, latestStart, tolerance, &Range::start);
}

bool KQMovieANeedsNewTracks(QTMovie* a, QTMovie* b, double tolerance)
{
    if (!a || !b)
        return false;
    const SInt32 atEnd = KQCountVideoTracksAtEndOfMovie(a, tolerance);
    if (atEnd == 0)
        return false;
    const SInt32 atStart = KQCountVideoTracksAtStartOfMovie(b, tolerance);
    return atStart != 0 && atStart != atEnd;
}

TimeScale Get_Media_Time_Scale_for_first_non_zero_video_track_in_Movie(Movie movie)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        const TimeScale scale = GetTrackMediaTimeScale(track);
        if (GetTrackDuration(track) <= 0 || !isVideo(track) || scale <= 0)
            continue;
        const TimeScale kept = std::clamp(scale, kLowestVideoMediaScale, kHighestVideoMediaScale);
        if (kept != scale)
            platform::developerLog(platform::LogLevel::Note, "movie/track_queries", "media time scale error: %d", scale);
        return kept;
    }
    return 0;
}

void KQQTTrackRemoveTracksOfType(QTMovie* movie, OSType mediaType)
{
    if (!movie)
        return;
    movie->setEditable(true);
    Movie qtMovie = movie->quickTimeMovie();
    for (long removed = 0; removed < kMostTracksRemovedByType; ++removed) {
        Track track = firstTrackOfType(qtMovie, mediaType);
        if (!track)
            return;
        std::ignore = RemoveMovieTrack(qtMovie, track);
    }
}

namespace {

constexpr OSType kAudioMediaType = 0x61756469;   // 'audi'

}  // namespace

void TRACK__Remove_tracks_except_video_and_audio(Movie movie)
{
    for (long index = GetMovieTrackCount(movie); index >= 1; --index) {
        Track track = GetMovieIndTrack(movie, index);
        const OSType type = GetTrackMediaType(track);
        if (type != 0 && type != VideoMediaType && type != MPEGMediaType && type != SoundMediaType && type != kAudioMediaType)
            std::ignore = RemoveMovieTrack(movie, track);
    }
}

OSErr Dispose_Tracks_with_zero_duration(Movie movie)
{
    for (long index = GetMovieTrackCount(movie); index >= 1; --index) {
        Track track = GetMovieIndTrack(movie, index);
        if (GetTrackDuration(track) <= 1)
            std::ignore = RemoveMovieTrack(movie, track);
    }
    return noErr;
}

namespace {

QTTrack* trackAt(CFArrayRef tracks, CFIndex index)
{
    return static_cast<QTTrack*>(const_cast<void*>(CFArrayGetValueAtIndex(tracks, index)));
}

// The first video track for which the test holds; null when none.
template <typename Test>
QTTrack* firstVideoTrack(QTMovie* movie, Test test)
{
    if (!movie)
        return nullptr;
    CFArrayRef tracks = movie->tracksOfMediaType(QTMediaTypeVideo);
    for (CFIndex i = 0; i < CFArrayGetCount(tracks); ++i)
        if (test(trackAt(tracks, i)))
            return trackAt(tracks, i);
    return nullptr;
}

bool lasts(QTTrack* track)
{
    return QTTRACK__Get_Duration_seconds(track) > 0;
}

}  // namespace

double QTTRACK__Get_Offset_seconds(QTTrack* track)
{
    return track ? MOVIE__Get_seconds_from_QTTime(track->range().time) : 0;
}

double QTTRACK__Get_Duration_seconds(QTTrack* track)
{
    return track ? MOVIE__Get_seconds_from_QTTime(track->range().duration) : 0;
}

double KQQTTrackGetTrackDuration(QTTrack* track)
{
    return track ? MOVIE__Get_seconds_from_QTTime(track->mediaDuration()) : 0;
}

QTTrack* QTTRACK__getQTTrackfromTrack(QTMovie* movie, Track track)
{
    if (!movie || !track)
        return nullptr;
    CFArrayRef tracks = movie->tracks();
    for (CFIndex i = 0; i < CFArrayGetCount(tracks); ++i)
        if (trackAt(tracks, i)->quickTimeTrack() == track)
            return trackAt(tracks, i);
    return nullptr;
}

QTTrack* QTTRACK__Get_First_Video_Track(QTMovie* movie)
{
    return firstVideoTrack(movie, [](QTTrack*) { return true; });
}

QTTrack* KQQTTrackGetFirstVideoTrackWithNonZeroDuration(QTMovie* movie)
{
    return firstVideoTrack(movie, lasts);
}

NSSize QTTRACK__Get_Size_of_first_Video_Track(QTMovie* movie)
{
    QTTrack* track = firstVideoTrack(movie, lasts);
    return track ? track->apertureModeDimensionsForMode(QTMovieApertureModeClassic) : NSMakeSize(0, 0);
}

bool QTTRACK__is_there_a_TEXT_track_with_some_HEIGHT(QTMovie* movie)
{
    if (!movie)
        return false;
    CFArrayRef tracks = movie->tracksOfMediaType(QTMediaTypeText);
    for (CFIndex i = 0; i < CFArrayGetCount(tracks); ++i)
        if (trackAt(tracks, i)->dimensions().height > 0)
            return true;
    return false;
}

bool KQMovieHasNoPicture(QTMovie* movie)
{
    return movie && !KQQTTrackGetFirstVideoTrackWithNonZeroDuration(movie) && !QTTRACK__is_there_a_TEXT_track_with_some_HEIGHT(movie);
}

void QTMovieGetMovieScaleForTracks(QTMovie*, NSView*, double* xScale, double* yScale)
{
    if (xScale)
        *xScale = 1.0;
    if (yScale)
        *yScale = 1.0;
}

SInt32 Trim_Audio_Tracks_To_Match_Video(Movie movie)
{
    const long count = GetMovieTrackCount(movie);
    if (count < 2)
        return -1;
    for (long i = 1; i <= count; ++i) {
        Track track = GetMovieIndTrack(movie, i);
        CFStringRef type = QuickTimeMovieHelper_Cocoa::stringFromFourCharCode(__builtin_bswap32(GetTrackMediaType(track)));
        CFRef<CFStringRef> line = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
            nullptr, nullptr, CFSTR("Track %ld offset %ld duration %ld type %@"), i, long(GetTrackOffset(track)),
            long(GetTrackDuration(track)), type));
        Bug(line);
    }
    return 0;
}

OSErr Equalise_all_video_and_sound_track_durations_if_difference_is_less_than(Movie movie, double tolerance)
{
    constexpr OSType kAudioMediaType = 0x61756469;   // 'audi'
    if (!movie)
        return 1;
    const long count = GetMovieTrackCount(movie);
    if (count < 2)
        return -1;
    long reference = 0;
    for (long i = 1; i <= count; ++i) {
        Track track = GetMovieIndTrack(movie, i);
        if (GetTrackOffset(track) > 0)
            SetTrackOffset(track, 0);
        if (reference == 0 && isVideo(track))
            reference = i;
    }
    reference = reference ? reference : 1;
    const TimeValue referenceDuration = GetTrackDuration(GetMovieIndTrack(movie, reference));
    OSErr result = noErr;
    for (long i = 1; i <= count && referenceDuration > 0; ++i) {
        Track track = GetMovieIndTrack(movie, i);
        const OSType type = GetTrackMediaType(track);
        if (i == reference || (type != SoundMediaType && type != kAudioMediaType))
            continue;
        const TimeValue duration = GetTrackDuration(track);
        const double ratio = static_cast<double>(duration) / referenceDuration;
        if (ratio > 1 - tolerance && ratio < 1 + tolerance)
            result = ScaleTrackSegment(track, 0, duration, referenceDuration);
    }
    return result;
}
