#include "segment_insertion.h"

#include "core/time.h"
#include "core/window_types.h"
#include "movie/movie_handles.h"
#include "movie/movie_wrappers.h"
#include "movie/spliced_tracks.h"
#include "movie/track_offsets.h"
#include "movie/track_queries.h"
#include "movie/user_data_text.h"
#include "platform/media/movie_editing.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSlowMotionFactor = 0.5;
constexpr OSType kSplicedPosition = 0x53505F50;   // 'SP_P'
constexpr OSType kTemporaryMark = 0x54454D50;   // 'TEMP'
constexpr SInt32 kTemporaryMarkValue = 36546567;
constexpr OSType kSoundCharacteristic = 0x65617273;   // 'ears'
constexpr OSType kAudioMediaType = 0x61756469;        // 'audi'
constexpr RGBColor kHalfWeight{0x8000, 0x8000, 0x8000};

bool isVideo(OSType type)
{
    return type == VideoMediaType || type == MPEGMediaType;
}

// value (units of 1/from s) in units of 1/to s, truncated.
TimeValue rescaled(TimeValue value, TimeScale from, TimeScale to)
{
    return static_cast<TimeValue>(std::trunc(double(value) * to / std::max<TimeScale>(from, 1)));
}

// A new empty destination track of the source track's kind and source size, silent.
Track newTrackLike(Track source, Movie dst)
{
    SInt32 width = 0, height = 0;
    GetTrackSourceDimensions(source, &width, &height);
    return NewMovieTrackOfType(dst, GetTrackMediaType(source), width, height, 0);
}

// Each source track into a new destination track of its own; the last insertion error, else 0.
OSErr insertTrackByTrack(Movie src, Movie dst, TimeValue srcStart, TimeValue srcDuration, TimeValue dstTime)
{
    OSErr result = noErr;
    const long count = GetMovieTrackCount(src);
    for (long index = 1; index <= count; ++index) {
        const Track source = GetMovieIndTrack(src, index);
        const Track track = newTrackLike(source, dst);
        CopyTrackSettings(source, track);
        if (srcDuration > 0)
            if (const OSErr error = InsertTrackSegment(src, source, dst, track, srcStart, srcDuration, dstTime))
                result = error;
    }
    std::ignore = Dispose_Tracks_with_zero_duration(dst);
    return result;
}

// Inserts all of the source track's material (from its offset) at dstTime.
OSErr copyTrackMaterial(Movie src, Track source, Movie dst, Track track, TimeValue dstTime)
{
    const TimeValue offset = GetTrackOffset(source);
    return InsertTrackSegment(src, source, dst, track, offset, GetTrackDuration(source) - offset, dstTime);
}

// The same time in the destination's units.
TimeValue inDestination(Movie src, Movie dst, TimeValue time)
{
    return rescaled(time, GetMovieTimeScale(src), GetMovieTimeScale(dst));
}

void markPosition(Track track, SInt32 position, SInt32 across, SInt32 down)
{
    Str255 id{};
    Unique_ID_Time(id);
    USER_DATA_TEXT__SPLICED_TRACKS__Set_SPLICED_TRACK_position_INFO(track, position, across, down, id);
}

// Appends the source track of the pass to the destination's track of that kind at the position.
SInt32 appendAtPosition(Movie src, Movie dst, TimeValue insertionTime, SInt32 position, OSType type1, OSType type2)
{
    const Track source = TRACK__get_First_Track_of_type(src, 1, type1, type2);
    if (!source)
        return 0;
    Track track = USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position_with_longest_END_Time(
        dst, position, type1, type2);
    if (!track) {
        track = newTrackLike(source, dst);
        if (!track)
            return -1;
        if (!isVideo(type1)) {
            SetTrackVolume(track, 0x0100);
            KQSetTrackEnabled(track, position == 1);
        }
    }
    copyTrackMaterial(src, source, dst, track, std::max(insertionTime, GetTrackDuration(track)));
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kSplicedPosition, position);
    return 0;
}

bool isSound(OSType type)
{
    return type == SoundMediaType || type == kAudioMediaType;
}

// Widths handed out so that no two forced tracks share dimensions.
constexpr SInt32 kFirstForcedWidth = 320;
constexpr SInt32 kLastForcedWidth = 32000;
constexpr SInt32 kForcedHeight = 100;
SInt32 sForcedWidth = kFirstForcedWidth;

void giveUniqueDimensions(QTMovie* movie, bool (*ofKind)(OSType))
{
    if (!movie)
        return;
    Movie quickTimeMovie = movie->quickTimeMovie();
    for (long index = 1; index <= GetMovieTrackCount(quickTimeMovie); ++index) {
        const Track track = GetMovieIndTrack(quickTimeMovie, index);
        if (!ofKind(GetTrackMediaType(track)))
            continue;
        if (sForcedWidth > kLastForcedWidth)
            sForcedWidth = kFirstForcedWidth;
        SetTrackDimensions(track, X2Fix(sForcedWidth++), X2Fix(kForcedHeight));
    }
}

}  // namespace

void KQBodgyAudioTracksSizeToForceTheCreationOfNewTracks(QTMovie* movie)
{
    giveUniqueDimensions(movie, isSound);
}

void KQDatabaseBodgyMovieTracksSizeToForceTheCreationOfNewTracksWhenDabasing(QTMovie* movie)
{
    giveUniqueDimensions(movie, isVideo);
}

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
        std::ignore = QTMOVIE__InsertMovieSegment_(srcObject, dstObject, srcStart, srcDuration, dstTime);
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
        const Track track = newTrackLike(source, dst);
        if (withMedia)
            copyTrackMaterial(src, source, dst, track, inDestination(src, dst, GetTrackOffset(source)));
        CopyTrackSettings(source, track);
    }
    return 0;
}

SInt32 MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(Movie src, Movie dst, OSType mediaType,
                                                                      TimeValue startLimit, TimeValue endLimit,
                                                                      SInt32 blend, Rect placement, Track* lastNewTrack,
                                                                      SInt32 markPosition_, SInt32 basePosition,
                                                                      SInt32 across, SInt32 down, SInt32* created,
                                                                      SInt32 positionFilter)
{
    *created = 0;
    if (!src || !dst)
        return -1;
    const bool anyPosition = positionFilter == MOVIE_TRACKS__ALL_POSITIONS_ONE_NUMBER ||
                             positionFilter == MOVIE_TRACKS__ALL_POSITIONS_NUMBERED;
    const SInt32 step = positionFilter == MOVIE_TRACKS__ALL_POSITIONS_ONE_NUMBER ? 0 : 1;
    SInt32 position = basePosition - step;
    SInt32 result = 0;
    const long count = GetMovieTrackCount(src);
    for (long index = 1; index <= count; ++index) {
        const Track source = GetMovieIndTrack(src, index);
        if (TRACK__Get_Type(source) != mediaType ||
            !(anyPosition || USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(source) == positionFilter))
            continue;
        const TimeValue from = std::max(GetTrackOffset(source), startLimit);
        const TimeValue to = std::min(GetTrackDuration(source), endLimit);
        if (from >= to)
            continue;
        const Track track = newTrackLike(source, dst);
        if (!track)
            return invalidMovie;
        ++*created;
        if (const OSErr error = InsertTrackSegment(src, source, dst, track, from, to - from,
                                                   inDestination(src, dst, from - startLimit)))
            result = error;
        if (blend)
            if (const OSErr error = SetTrackGraphicsMode(track, graphicsModeBlend, &kHalfWeight))
                result = error;
        if (placement.right > 0)
            Movie_Track_To_right(track, placement);
        if (mediaType == SoundMediaType)
            SetTrackVolume(track, GetTrackVolume(source));
        if (markPosition_ && isVideo(mediaType))
            markPosition(track, position + step, across, down);
        position += step;
        KQSetTrackEnabled(track, GetTrackEnabled(source));
        *lastNewTrack = track;
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kTemporaryMark, kTemporaryMarkValue);
    }
    return result;
}

OSErr MOVIE_TRACKS__STACKED_TIMELINE__KQCutCuttimeFromEndOfMovie(Movie movie, QTTime cutTime)
{
    if (cutTime.timeValue <= 0 || cutTime.timeScale == 0)
        return noErr;
    const double seconds = double(cutTime.timeValue) / cutTime.timeScale;
    const auto length = static_cast<TimeValue>(std::trunc(GetMovieTimeScale(movie) * seconds));
    return DeleteMovieSegment(movie, GetMovieDuration(movie) - length, length);
}

SInt32 MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(Movie src, Movie dst,
                                                                                     SInt64 insertionTime,
                                                                                     SInt32 position, QTTime cutTime)
{
    if (!src || !dst || !(GetMovieDuration(src) > 0 && GetMovieTimeScale(src) > 0))
        return 0;
    std::ignore = MOVIE_TRACKS__STACKED_TIMELINE__KQCutCuttimeFromEndOfMovie(dst, cutTime);
    const auto at = static_cast<TimeValue>(insertionTime);
    if (appendAtPosition(src, dst, at, position, VideoMediaType, MPEGMediaType) != 0 ||
        appendAtPosition(src, dst, at, position, kSoundCharacteristic, SoundMediaType) != 0)
        return -1;
    return 0;
}

OSErr MOVIE_DISPLAY___Append_Movie_to_Movie_Track_by_track__711(Movie src, Movie dst)
{
    if (!src || !dst)
        return -1;
    OSErr result = noErr;
    const TimeValue end = GetMovieDuration(dst);
    const long count = GetMovieTrackCount(src);
    for (long index = 1; index <= count; ++index) {
        const Track source = GetMovieIndTrack(src, index);
        if (GetTrackDuration(source) == 0)
            continue;
        const Track track = newTrackLike(source, dst);
        const OSType type = GetTrackMediaType(source);
        if (isVideo(type) || type == SoundMediaType || type == kAudioMediaType)
            result = copyTrackMaterial(src, source, dst, track, end + inDestination(src, dst, GetTrackOffset(source)));
        CopyTrackSettings(source, track);
    }
    return result;
}

SInt32 Delete_Zero_duration_Tracks(Movie movie)
{
    std::ignore = Dispose_Tracks_with_zero_duration(movie);
    return 0;
}

void Scale_Movie_Segment(Movie movie, TimeValue start, TimeValue duration, TimeValue newDuration)
{
    const long count = GetMovieTrackCount(movie);
    for (long index = 1; index <= count; ++index)
        std::ignore = ScaleTrackSegment(GetMovieIndTrack(movie, index), start, duration, newDuration);
}

SInt32 Append_Slow_Motion_Segment(Movie movie, TimeValue start, TimeValue duration, double factor)
{
    if (!movie || duration <= 0 || !(factor > 0) || !std::isfinite(factor))
        return -1;
    const TimeValue end = GetMovieDuration(movie);
    std::ignore = InsertMovieSegment_(nullptr, nullptr, movie, movie, start, duration, end, kInsertWholeMovieOrTracks);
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
