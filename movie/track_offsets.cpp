#include "movie/track_offsets.h"

#include "movie/user_data_text.h"
#include "platform/media/movie_editing.h"
#include "platform/media/text_media.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

constexpr long kMostIndexes = 1000;
constexpr OSType kSplicedPosition = 0x53505F50;   // 'SP_P'

bool isVideo(OSType type)
{
    return type == VideoMediaType || type == MPEGMediaType;
}

bool lasts(Track track)
{
    return GetTrackDuration(track) != 0;
}

// The first track, in index order within the first 1000 indexes, that passes the test.
Track firstTrack(Movie movie, const std::function<bool(Track)>& test)
{
    const long count = std::min(GetMovieTrackCount(movie), kMostIndexes);
    for (long index = 1; index <= count; ++index)
        if (Track track = GetMovieIndTrack(movie, index); track && test(track))
            return track;
    return nullptr;
}

SInt32 splicedPosition(Track track)
{
    double value = 0;
    USER_DATA_TEXT__Get_Movie_Track_Text(track, kSplicedPosition, &value);
    return static_cast<SInt32>(value);
}

void setTranslation(Track track, double dx, double dy)
{
    MatrixRecord matrix;
    matrix.matrix[2][0] = X2Fix(dx);
    matrix.matrix[2][1] = X2Fix(dy);
    SetTrackMatrix(track, &matrix);
}

}  // namespace

OSType TRACK__get_media_Type(Track track)
{
    return GetTrackMediaType(track);
}

SInt32 Count_Number_of_Tracks_of_type_in_Movie(Movie movie, OSType type, SInt32 onlyWithDuration)
{
    SInt32 count = 0;
    firstTrack(movie, [&](Track track) {
        count += GetTrackMediaType(track) == type && (!onlyWithDuration || lasts(track));
        return false;
    });
    return count;
}

Track Get_Nth_Track_of_Type(Movie movie, OSType type, SInt32 n, SInt32 onlyWithDuration)
{
    if (n <= 0)
        return nullptr;
    return firstTrack(movie, [&](Track track) {
        return GetTrackMediaType(track) == type && (!onlyWithDuration || lasts(track)) && --n == 0;
    });
}

SInt32 TRACK__get_Number_of_Video_Tracks_in_Movie(Movie movie)
{
    return Count_Number_of_Tracks_of_type_in_Movie(movie, VideoMediaType, 0) +
           Count_Number_of_Tracks_of_type_in_Movie(movie, MPEGMediaType, 0);
}

SInt32 Movie_has_MPEG_1(Movie movie)
{
    return Get_First_Track_of_Type(movie, MPEGMediaType) != nullptr;
}

Track TRACK__get_First_Video_Track(Movie movie, SInt32 onlyWithDuration)
{
    return TRACK__get_First_Track_of_type(movie, onlyWithDuration, VideoMediaType, MPEGMediaType);
}

Track TRACK__get_First_Track_of_type(Movie movie, SInt32 onlyWithDuration, OSType type1, OSType type2)
{
    if (static_cast<SInt32>(type1) <= 0)
        return nullptr;
    return firstTrack(movie, [&](Track track) {
        const OSType type = GetTrackMediaType(track);
        return (type == type1 || type == type2) && (!onlyWithDuration || lasts(track));
    });
}

Track Get_First_Track_of_Type(Movie movie, OSType type)
{
    return firstTrack(movie, [&](Track track) { return GetTrackMediaType(track) == type; });
}

SInt32 TRACK__get_First_Video_Track_Number(Movie movie)
{
    const long count = GetMovieTrackCount(movie);
    for (long index = 1; index <= count; ++index)
        if (isVideo(GetTrackMediaType(GetMovieIndTrack(movie, index))))
            return static_cast<SInt32>(index);
    return 0;
}

Track TRACK__get_First_Video_Track_with_Size_and_Codec(Movie movie, SInt16 width, SInt16 height, OSType codec,
                                                       OSType vendor)
{
    return firstTrack(movie, [&](Track track) {
        TrackMediaDescription description;
        return isVideo(GetTrackMediaType(track)) && GetTrackMediaDescription(track, &description) == noErr &&
               description.width == width && description.height == height && description.codecType == codec &&
               description.vendor == vendor;
    });
}

SInt32 Get_Track_Number_for_Track_Type(Movie movie, Track track)
{
    if (!track)
        return 0;
    SInt32 number = 0;
    const Track found = firstTrack(movie, [&](Track candidate) {
        number += GetTrackMediaType(candidate) == GetTrackMediaType(track);
        return candidate == track;
    });
    return found ? number : 0;
}

Track Get_First_Track_with_Similar_Characteristics(Movie movie, Track track)
{
    TrackMediaDescription wanted;
    if (!track || GetTrackMediaDescription(track, &wanted) != noErr)
        return nullptr;
    return firstTrack(movie, [&](Track candidate) {
        TrackMediaDescription description;
        return GetTrackMediaDescription(candidate, &description) == noErr &&
               GetTrackMediaType(candidate) == GetTrackMediaType(track) && description.width == wanted.width &&
               description.height == wanted.height && description.codecType == wanted.codecType &&
               GetTrackMediaTimeScale(candidate) == GetTrackMediaTimeScale(track);
    });
}

TimeValue Get_Track_TimeValue_Egde_Closest_To_TimeValue(Track track, TimeValue time)
{
    const short flags = nextTimeMediaSample | nextTimeEdgeOK;
    TimeValue forward = -1, backward = -1;
    GetTrackNextInterestingTime(track, flags, time, fixed1, &forward, nullptr);
    GetTrackNextInterestingTime(track, flags, time, -fixed1, &backward, nullptr);
    if (forward == -1)
        forward = GetTrackDuration(track);
    if (backward == -1)
        backward = 0;
    return std::llabs(SInt64(forward) - time) < std::llabs(SInt64(time) - backward) ? forward : backward;
}

TimeValue Get_Track_TimeValue_Egde_Closest_To_TimeValue(Movie movie, TimeValue time, OSType mediaType)
{
    TimeValue closest = 0;
    SInt64 least = 1000000000;
    firstTrack(movie, [&](Track track) {
        if (GetTrackMediaType(track) == mediaType && GetTrackEnabled(track) && lasts(track)) {
            const TimeValue edge = Get_Track_TimeValue_Egde_Closest_To_TimeValue(track, time);
            if (const SInt64 distance = std::llabs(SInt64(edge) - time); distance < least) {
                least = distance;
                closest = edge;
            }
        }
        return false;
    });
    return closest;
}

Track Get_First_Track_of_with_Reference(Movie movie, OSType referenceType)
{
    return firstTrack(movie, [&](Track track) { return GetTrackReferenceCount(track, referenceType) > 0; });
}

SInt32 TRACK__get_Next_Interesting_duration_secs(Track track, double* seconds, SInt32 direction)
{
    *seconds = 0;
    const Movie movie = GetTrackMovie(track);
    if (!movie)
        return 0;
    TimeValue unused = 0, duration = 0;
    GetTrackNextInterestingTime(track, nextTimeStep, GetMovieTime(movie, nullptr), direction > 0 ? fixed1 : -fixed1,
                                &unused, &duration);
    if (duration == 0)
        GetTrackNextInterestingTime(track, nextTimeStep, 0, fixed1, &unused, &duration);
    if (const TimeScale scale = GetMovieTimeScale(movie))
        *seconds = (direction < 0 ? -1.0 : 1.0) * duration / scale;
    return 0;
}

double TRACK__get_offset_seconds(Movie movie, Track track)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    return track && scale ? static_cast<double>(GetTrackOffset(track)) / scale : 0;
}

double TRACK__get_end_time(Movie movie, Track track)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    return track && scale ? static_cast<double>(GetTrackDuration(track)) / scale : 0;   // the duration counts the offset
}

SInt32 TRACK__move_track_offset_secs(Movie movie, Track track, double seconds)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    if (!track || scale == 0)
        return 0;
    const SInt64 moved = SInt64(GetTrackOffset(track)) + static_cast<SInt64>(std::trunc(seconds * scale));
    SetTrackOffset(track, static_cast<TimeValue>(std::max<SInt64>(moved, 0)));
    return 0;
}

SInt32 TRACK__move_track_offset_secs(Movie movie, double seconds, SInt32 position, SInt32 except)
{
    firstTrack(movie, [&](Track track) {
        if (lasts(track) && (splicedPosition(track) == position) != (except != 0))
            TRACK__move_track_offset_secs(movie, track, seconds);
        return false;
    });
    return 0;
}

SInt32 TRACK__reduce_track_offsets_to_a_minimum__1009(Movie movie, double* shift)
{
    *shift = 0;
    double least = -1;
    firstTrack(movie, [&](Track track) {
        if (lasts(track)) {
            const double offset = TRACK__get_offset_seconds(movie, track);
            least = least < 0 ? offset : std::min(least, offset);
        }
        return false;
    });
    if (least <= 0)
        return 0;
    firstTrack(movie, [&](Track track) {
        if (lasts(track))
            TRACK__move_track_offset_secs(movie, track, -0.5 * least);
        return false;
    });
    *shift = least;
    return 0;
}

SInt32 Scale_All_Video_Tracks_to_maximum_Source_Width_and_Height(Movie movie, double proportion)
{
    const auto videoWithDuration = [](Track track) { return isVideo(GetTrackMediaType(track)) && lasts(track); };
    SInt32 widest = 0, tallest = 0;
    firstTrack(movie, [&](Track track) {
        SInt32 width = 0, height = 0;
        if (videoWithDuration(track)) {
            GetTrackSourceDimensions(track, &width, &height);
            widest = std::max(widest, width);
            tallest = std::max(tallest, 2 * height < width ? 2 * height : height);
        }
        return false;
    });
    const double targetWidth = proportion != 0 ? std::trunc(tallest * proportion) : widest;
    firstTrack(movie, [&](Track track) {
        SInt32 width = 0, height = 0;
        if (videoWithDuration(track)) {
            GetTrackSourceDimensions(track, &width, &height);
            MatrixRecord matrix;
            if (width > 0 && height > 0) {
                matrix.matrix[0][0] = X2Fix(targetWidth / width);
                matrix.matrix[1][1] = X2Fix(double(tallest) / height);
            }
            SetTrackMatrix(track, &matrix);
        }
        return false;
    });
    return 0;
}

SInt32 Movie_Track_To_right(Track track, Rect rect)
{
    if (!track || !isVideo(GetTrackMediaType(track)))
        return -1;
    setTranslation(track, rect.right - rect.left, 0);
    return 0;
}

SInt32 Translate_Video_Track_delta(Track track, SInt32 dx, SInt32 dy)
{
    if (!track || !isVideo(GetTrackMediaType(track)))
        return -1;
    MatrixRecord matrix;
    GetTrackMatrix(track, &matrix);
    matrix.matrix[2][0] += X2Fix(dx);
    matrix.matrix[2][1] += X2Fix(dy);
    SetTrackMatrix(track, &matrix);
    return 0;
}
