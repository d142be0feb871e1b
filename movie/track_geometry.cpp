// Geometry of video tracks.
#include "movie/track_geometry.h"

#include "movie/user_data_text.h"
#include "platform/media/text_media.h"

#include <cmath>

namespace {

constexpr OSType kMpeg1CodecType = 0x6D703176;   // 'mp1v'

// The matrix mapping the rectangle (0, 0)-(fromWidth, fromHeight) onto (0, 0)-(toWidth, toHeight).
MatrixRecord scaling(double fromWidth, double fromHeight, double toWidth, double toHeight)
{
    MatrixRecord matrix;
    matrix.matrix[0][0] = X2Fix(fromWidth > 0 ? toWidth / fromWidth : 1.0);
    matrix.matrix[1][1] = X2Fix(fromHeight > 0 ? toHeight / fromHeight : 1.0);
    return matrix;
}

bool isWide(SInt32 width, SInt32 height)
{
    const double ratio = height <= 0 ? 100000.0 : double(width) / height;
    return ratio >= 2.0;
}

bool hasMpeg1Video(Movie movie)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        TrackMediaDescription description;
        if (GetTrackMediaType(track) == MPEGMediaType)
            return true;
        if (Is_Video_Track(track) && GetTrackMediaDescription(track, &description) == noErr
            && description.codecType == kMpeg1CodecType)
            return true;
    }
    return false;
}

template <typename Keep>
SInt32 stretchToNaturalBounds(Movie movie, Keep keep)
{
    if (!movie)
        return -1;
    Rect bounds{};
    GetMovieNaturalBoundsRect(movie, &bounds);
    SInt32 k = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (!Is_Video_Track(track))
            continue;
        ++k;
        if (GetTrackDuration(track) == 0 || keep(track))
            continue;
        SInt32 width = 0, height = 0;
        GetTrackSourceDimensions(Get_Nth_Track_of_Type(movie, 0, k), &width, &height);
        MatrixRecord matrix = scaling(width, height, bounds.right - bounds.left, bounds.bottom - bounds.top);
        SetTrackMatrix(track, &matrix);
    }
    return 0;
}

template <typename Match>
SInt32 disposeWhile(Movie movie, Match match)
{
    for (;;) {
        Track found = nullptr;
        for (long index = 1; index <= GetMovieTrackCount(movie) && !found; ++index)
            if (Track track = GetMovieIndTrack(movie, index); track && match(track))
                found = track;
        if (!found)
            return 0;
        std::ignore = RemoveMovieTrack(movie, found);
    }
}

}  // namespace

bool Is_Video_Track(Track track)
{
    const OSType type = GetTrackMediaType(track);
    return type == VideoMediaType || type == MPEGMediaType;
}

SInt32 Get_Source_Width_Height_of_video_track(Track track, SInt32* width, SInt32* height)
{
    *width = 0;
    *height = 0;
    if (!track)
        return -1;
    if (GetTrackDuration(track) == 0)
        return -2;
    if (Is_Video_Track(track))
        GetTrackSourceDimensions(track, width, height);
    return 0;
}

SInt32 Get_Source_Width_Height_nth_VIDEO_track(Movie movie, SInt32 n, SInt32* width, SInt32* height)
{
    *width = 0;
    *height = 0;
    if (!movie || GetMovieTrackCount(movie) == 0)
        return -1;
    SInt32 seen = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (Is_Video_Track(track) && GetTrackDuration(track) > 0 && ++seen == n) {
            GetTrackSourceDimensions(track, width, height);
            return 0;
        }
    }
    return 0;
}

Track Get_Nth_Track_of_Type(Movie movie, OSType mediaType, SInt32 n)
{
    SInt32 seen = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        const bool matches = mediaType == 0 ? Is_Video_Track(track) : GetTrackMediaType(track) == mediaType;
        if (matches && ++seen == n)
            return track;
    }
    return nullptr;
}

double Get_Ratio_of_Source_Width_Height_for_1st_Video_Track(Movie movie)
{
    SInt32 width = 0, height = 0;
    if (Get_Source_Width_Height_nth_VIDEO_track(movie, 1, &width, &height) != 0 && !movie)
        return -1.0;
    return width == 0 || height == 0 ? 1.0 : double(width) / height;
}

SInt32 Set_All_Video_Track_Tranlations_to_Identity(Movie movie)
{
    if (!movie)
        return -1;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        Set_Video_Track_Translations_to_Identity(GetMovieIndTrack(movie, index));
    return 0;
}

SInt32 Set_Video_Track_Translations_to_Identity(Track track)
{
    if (!track)
        return -1;
    if (Is_Video_Track(track)) {
        MatrixRecord identity;
        SetTrackMatrix(track, &identity);
    }
    return 0;
}

SInt32 MOVIE_RESIZE__Set_All_Video_Tracks_with_this_LAYER_to_Identity(Movie movie, SInt16 layer)
{
    if (!movie)
        return -1;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        if (Track track = GetMovieIndTrack(movie, index); GetTrackLayer(track) == layer)
            Set_Video_Track_Translations_to_Identity(track);
    return 0;
}

SInt32 Scale_This_Video_Vertical_Track_Tranlations_to_Factor(Track track, double factor)
{
    if (!track || !Is_Video_Track(track))
        return -1;
    MatrixRecord matrix = scaling(100, 100, 100, std::trunc(100 * factor));
    SetTrackMatrix(track, &matrix);
    return 0;
}

SInt32 Scale_All_Video_Vertical_Track_Tranlations_to_Factor(Movie movie, double factor)
{
    if (!movie)
        return -1;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        if (Track track = GetMovieIndTrack(movie, index); Is_Video_Track(track))
            Scale_This_Video_Vertical_Track_Tranlations_to_Factor(track, factor);
    return 0;
}

SInt32 Scale_Vertical_Tracks_by_2_for_small_and_wide_TRACKS(Movie movie)
{
    if (!movie)
        return -1;
    if (hasMpeg1Video(movie))
        return 0;
    SInt32 result = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (!Is_Video_Track(track) || GetTrackDuration(track) == 0)
            continue;
        SInt32 width = 1, height = 1;
        GetTrackSourceDimensions(track, &width, &height);
        if (isWide(width, height))
            result = Scale_This_Video_Vertical_Track_Tranlations_to_Factor(track, 2.0);
    }
    return result;
}

SInt32 Scale_Vertial_Video_Tracks_by_2_for_small_and_wide_movies(Movie movie)
{
    return movie ? Scale_Vertical_Tracks_by_2_for_small_and_wide_TRACKS(movie) : -1;
}

SInt32 Reset_all_video_tracks_to_maximum_natural_bounds(Movie movie)
{
    return stretchToNaturalBounds(movie, [](Track) { return false; });
}

SInt32 MOVIE_RESIZE__Reset_all_video_tracks_NON_SPLICED_TRACKS_to_maximum_natural_bounds(Movie movie)
{
    return stretchToNaturalBounds(movie, [](Track track) {
        return USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) != 0;
    });
}

OSErr Reset_all_movie_tracks_in_movie_to_correct_bounds(Movie movie, Rect box)
{
    if (!movie)
        return -1;
    if (box.right - box.left < 50) {
        box.left = 0;
        box.right = 320;
    }
    if (box.bottom - box.top < 50) {
        box.top = 0;
        box.bottom = 240;
    }
    ClearMoviesStickyError();
    SetMovieBox(movie, &box);
    Set_All_Video_Track_Tranlations_to_Identity(movie);
    Scale_Vertical_Tracks_by_2_for_small_and_wide_TRACKS(movie);
    Reset_all_video_tracks_to_maximum_natural_bounds(movie);
    return GetMoviesStickyError();
}

SInt32 MOVIE_RESIZE__Does_This_Video_Track_Overlap_in_time_with_any_other_Video_Track__06_05_18(Movie movie,
                                                                                              Track track)
{
    if (!movie || !track || GetTrackDuration(track) == 0)
        return 0;
    // A track's duration counts its offset: it occupies [offset, duration).
    const SInt64 start = GetTrackOffset(track), end = GetTrackDuration(track);
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track other = GetMovieIndTrack(movie, index);
        if (other == track || !Is_Video_Track(other) || GetTrackDuration(other) == 0)
            continue;
        const SInt64 otherStart = GetTrackOffset(other), otherEnd = GetTrackDuration(other);
        if (!(otherEnd <= start || otherStart >= end))
            return 1;
    }
    return 0;
}

OSType Get_Track_Media_Type(Track track)
{
    return GetTrackMediaType(track);
}

SInt32 Dispose_all_tracks(Movie movie)
{
    return disposeWhile(movie, [](Track) { return true; });
}

SInt32 Dispose_all_tracks_of_Type(Movie movie, OSType mediaType)
{
    return disposeWhile(movie, [mediaType](Track track) { return GetTrackMediaType(track) == mediaType; });
}

SInt32 Dispose_all_tracks_of_Type__Except(Movie movie, OSType mediaType, Track keep)
{
    return disposeWhile(movie, [mediaType, keep](Track track) { return track != keep && GetTrackMediaType(track) == mediaType; });
}

SInt32 Dispose_all_tracks_of_Type__Except_Nth_track(Movie movie, OSType mediaType, SInt32 n)
{
    return Dispose_all_tracks_of_Type__Except(movie, mediaType, Get_Nth_Track_of_Type(movie, mediaType, n));
}

SInt32 Does_movie_contain_Track_Type(Movie movie, OSType mediaType)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        if (GetTrackMediaType(GetMovieIndTrack(movie, index)) == mediaType)
            return 1;
    return 0;
}

Track CLONE_Movie_Track_basics(Movie movie, Track track, OSType mediaType)
{
    if (!movie || !track || mediaType != TextMediaType)
        return nullptr;
    Fixed width = 0, height = 0;
    GetTrackDimensions(track, &width, &height);
    Track clone = NewMovieTrack(movie, width, height, 0);
    if (!clone || NewTrackTextMedia(clone, GetMovieTimeScale(movie)) != noErr) {
        std::ignore = RemoveMovieTrack(movie, clone);
        return nullptr;
    }
    MatrixRecord matrix;
    GetTrackMatrix(track, &matrix);
    SetTrackMatrix(clone, &matrix);
    return clone;
}
