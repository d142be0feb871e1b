#include "movie/making/segment_insertion.h"

#include "core/window_types.h"
#include "movie/movie_handles.h"
#include "movie/track_queries.h"
#include "platform/media/movie_editing.h"
#include "timeline/time_line.h"
#include "ui/front_windows.h"
#include "ui/window_registry.h"

#include <cmath>

namespace {

constexpr double kSlowMotionFactor = 0.5;

// Each source track into a new destination track of its own; the last insertion error, else 0.
OSErr insertTrackByTrack(Movie src, Movie dst, TimeValue srcStart, TimeValue srcDuration, TimeValue dstTime)
{
    OSErr result = noErr;
    const long count = GetMovieTrackCount(src);
    for (long index = 1; index <= count; ++index) {
        const Track source = GetMovieIndTrack(src, index);
        SInt32 width = 0, height = 0;
        GetTrackSourceDimensions(source, &width, &height);
        const Track track = NewMovieTrackOfType(dst, GetTrackMediaType(source), width, height, 0);
        CopyTrackSettings(source, track);
        if (srcDuration > 0)
            if (const OSErr error = InsertTrackSegment(src, source, dst, track, srcStart, srcDuration, dstTime))
                result = error;
    }
    Dispose_Tracks_with_zero_duration(dst);
    return result;
}

// Inserts all of the source track's material (from its offset) at the same time.
void copyTrackMaterial(Movie src, Track source, Movie dst, Track track)
{
    const TimeValue offset = GetTrackOffset(source);
    InsertTrackSegment(src, source, dst, track, offset, GetTrackDuration(source) - offset,
                       static_cast<TimeValue>(std::trunc(double(offset) * GetMovieTimeScale(dst) /
                                                         std::max<TimeScale>(GetMovieTimeScale(src), 1))));
}

}  // namespace

OSErr QTMOVIE__InsertMovieSegment_(QTMovie* src, QTMovie* dst, SInt64 srcStart, SInt64 srcDuration, SInt64 dstTime)
{
    if (!src || !dst)
        return -1;
    dst->setEditable(true);
    const long srcScale = GetMovieTimeScale(src->quickTimeMovie());
    const long dstScale = GetMovieTimeScale(dst->quickTimeMovie());
    dst->insertSegmentOfMovie_timeRange_atTime(
        src, QTMakeTimeRange(QTMakeTime(srcStart, srcScale), QTMakeTime(srcDuration, srcScale)),
        QTMakeTime(dstTime, dstScale));
    return 0;
}

OSErr InsertMovieSegment_(QTMovie* srcObject, QTMovie* dstObject, Movie src, Movie dst, SInt64 srcStart,
                          SInt64 srcDuration, SInt64 dstTime, SInt32 mode)
{
    if (!srcObject && src)
        srcObject = QTMOVIE__get_partner_from_class(src);
    if (!dstObject && dst)
        dstObject = QTMOVIE__get_partner_from_class(dst);
    if (srcObject && dstObject) {
        QTMOVIE__InsertMovieSegment_(srcObject, dstObject, srcStart, srcDuration, dstTime);
        return 0;
    }
    if (!src || !dst)
        return -1;
    const auto start = static_cast<TimeValue>(srcStart);
    const auto duration = static_cast<TimeValue>(srcDuration);
    const auto at = static_cast<TimeValue>(dstTime);
    OSErr cutBack = noErr;
    if (mode <= kInsertWholeMovieOrTracks) {
        if (duration <= 0)
            return 0;
        const OSErr error = InsertMovieSegment(src, dst, start, duration, at);
        if (error == noErr || mode == kInsertWholeMovieOnly)
            return error;
        const TimeValue end = GetMovieDuration(dst);
        if (at < end)
            cutBack = DeleteMovieSegment(dst, at, end - at);
    }
    const OSErr error = insertTrackByTrack(src, dst, start, duration, at);
    return error ? error : cutBack;
}

SInt32 MOVIE_TRACKS__Copy_All_Tracks_from_Movie_A_to_Movie_B__707(QTMovie*, Movie src, Movie dst, SInt32 withMedia,
                                                                 OSType onlyType)
{
    if (!src || !dst)
        return -1;
    CopyMovieSettings(src, dst);
    CopyMovieUserData(src, dst);
    SetMoviePlayHints(dst, hintsHighQuality | hintsDeinterlaceFields, hintsHighQuality | hintsDeinterlaceFields);
    const long count = GetMovieTrackCount(src);
    for (long index = 1; index <= count; ++index) {
        const Track source = GetMovieIndTrack(src, index);
        if (GetTrackDuration(source) == 0 || (onlyType && GetTrackMediaType(source) != onlyType))
            continue;
        SInt32 width = 0, height = 0;
        GetTrackSourceDimensions(source, &width, &height);
        const Track track = NewMovieTrackOfType(dst, GetTrackMediaType(source), width, height, 0);
        if (withMedia)
            copyTrackMaterial(src, source, dst, track);
        CopyTrackSettings(source, track);
    }
    return 0;
}

SInt32 Delete_Zero_duration_Tracks(Movie movie)
{
    Dispose_Tracks_with_zero_duration(movie);
    return 0;
}

void Scale_Movie_Segment(Movie movie, TimeValue start, TimeValue duration, TimeValue newDuration)
{
    const long count = GetMovieTrackCount(movie);
    for (long index = 1; index <= count; ++index)
        ScaleTrackSegment(GetMovieIndTrack(movie, index), start, duration, newDuration);
}

SInt32 Append_Slow_Motion_Segment(Movie movie, TimeValue start, TimeValue duration, double factor)
{
    if (!movie || duration <= 0 || !(factor > 0) || !std::isfinite(factor))
        return -1;
    const TimeValue end = GetMovieDuration(movie);
    InsertMovieSegment_(nullptr, nullptr, movie, movie, start, duration, end, kInsertWholeMovieOrTracks);
    const double slowed = std::trunc(duration / factor);
    if (slowed < 1 || slowed > INT32_MAX - double(end))
        return -1;
    Scale_Movie_Segment(movie, end, duration, static_cast<TimeValue>(slowed));
    return 0;
}

SInt32 Append_Slow_Motion_Segment(Movie movie, TimeValue start, TimeValue duration)
{
    const WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    const Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!movie || !timeline || !timeline->Settings__GET_state_APPEND_SLOW())
        return -1;
    return Append_Slow_Motion_Segment(movie, start, duration, kSlowMotionFactor);
}
