// Track dimensions of movies.
#include "movie/movie_resize.h"

#include "core/text/numbers_text.h"
#include "movie/movie_box.h"
#include "movie/spliced_tracks.h"
#include "movie/text_tracks.h"
#include "movie/user_data_text.h"
#include "platform/cf/developer_log.h"
#include "ui/port_accessors.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr OSType kLayoutZoomKey = 0x5A4F4F4D;          // 'ZOOM'
constexpr OSType kLayoutFullKey = 0x46554C4C;          // 'FULL'
constexpr OSType kCellWidth = 0x53435F48;     // 'SC_H'
constexpr OSType kCellHeight = 0x53435F56;    // 'SC_V'
constexpr OSType kProportionH = 0x50525F48;   // 'PR_H'
constexpr OSType kProportionV = 0x50525F56;   // 'PR_V'
constexpr SInt16 kNotesLayers[] = {-12400, -12800};
constexpr SInt16 kNotesLevels = 30;

bool isResizedVideoTrack(Track track)
{
    const OSType type = GetTrackMediaType(track);
    return (type == VideoMediaType || type == MPEGMediaType) && GetTrackDuration(track) != 0;
}

std::vector<Track> resizedVideoTracks(Movie movie)
{
    return SPLICED_TRACKS__Video_Tracks(movie, true);
}

double layoutTrackValue(Track track, OSType key)
{
    double value = 0;
    USER_DATA_TEXT__Get_Movie_Track_Text(track, key, &value);
    return value;
}

SInt32 layoutZoomMark(Track track)
{
    return static_cast<SInt32>(layoutTrackValue(track, kLayoutZoomKey));
}

double layoutMovieValue(Movie movie, OSType key)
{
    Str255 text{};
    USER_DATA_TEXT__Get_Movie_Text(movie, key, text);
    return text[0] ? pString_to_Double(text) : 0.0;
}

Movie resizedMovie(QTMovie* qtMovie, Movie movie)
{
    return movie ? movie : qtMovie ? qtMovie->quickTimeMovie() : nullptr;
}

Track textTrackOnLayer(Movie movie, SInt16 layer)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        if (Track track = GetMovieIndTrack(movie, index);
            GetTrackMediaType(track) == TextMediaType && GetTrackLayer(track) == layer)
            return track;
    return nullptr;
}

MatrixRecord cellTranslation(SInt32 x, SInt32 y)
{
    MatrixRecord matrix;
    matrix.matrix[2][0] = X2Fix(x);
    matrix.matrix[2][1] = X2Fix(y);
    return matrix;
}

// Places every video track in its cell of an across-wide grid of cellWidth x cellHeight cells
// (zoomed: among the zoomed tracks); tracks marked "FULL" take the whole width x height.
void placeInCells(Movie movie, SInt32 zoomed, SInt32 across, SInt32 width, SInt32 height, SInt32 cellWidth,
                  SInt32 cellHeight)
{
    for (Track track : resizedVideoTracks(movie)) {
        SInt32 position = zoomed != 0
                              ? USER_DATA_TEXT__ZOOM_TRACK__Get_Adjustmed_SPLICED_POSITION_for_track_given_some_tracks_are_zoomed_in_on__1109(movie, track)
                              : USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track);
        position = std::max(position, 1);
        if (layoutTrackValue(track, kLayoutFullKey) > 0)
            position = 0;
        if (position > 0) {
            const SInt32 row = (position - 1) / across + 1;
            const SInt32 column = position - across * (row - 1);
            const SInt32 x = cellWidth * (column - 1), y = cellHeight * (row - 1);
            if (x != 0 || y != 0) {
                const MatrixRecord matrix = cellTranslation(x, y);
                SetTrackMatrix(track, &matrix);
            }
        } else if (width > 1 && height > 1) {
            SetTrackDimensions(track, X2Fix(width), X2Fix(height));
        }
    }
}

}  // namespace

void MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(Movie movie, SInt32* width, SInt32* height)
{
    SInt32 largestWidth = 0, largestHeight = 0;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        OSType type = GetTrackMediaType(track);
        if ((type != VideoMediaType && type != MPEGMediaType) || GetTrackDuration(track) == 0)
            continue;
        SInt32 w = 0, h = 0;
        GetTrackSourceDimensions(track, &w, &h);
        if (2 * h < w)
            h *= 2;
        largestWidth = std::max(largestWidth, w);
        largestHeight = std::max(largestHeight, h);
    }
    if (width)
        *width = largestWidth;
    if (height)
        *height = largestHeight;
}

SInt32 MOVIE_RESIZE__Rescale_Rect_to_be_less_than_Maximum_Screen_Rect__y702(Rect* rect)
{
    const Rect screen = Get_Biggest_Screen_Rect();
    const int screenWidth = screen.right - screen.left, screenHeight = screen.bottom - screen.top;
    if (!rect || screenHeight < 100 || rect->bottom - rect->top < 100)
        return 0;
    int width = rect->right - rect->left, height = rect->bottom - rect->top;
    while (width > screenWidth || height > screenHeight) {
        width /= 2;
        height /= 2;
    }
    rect->right = static_cast<SInt16>(rect->left + width);
    rect->bottom = static_cast<SInt16>(rect->top + height);
    return 0;
}

SInt32 USER_DATA_TEXT__Get_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(Movie movie, SInt32* width, SInt32* height)
{
    if (width)
        *width = static_cast<SInt32>(layoutMovieValue(movie, kCellWidth));
    if (height)
        *height = static_cast<SInt32>(layoutMovieValue(movie, kCellHeight));
    return 0;
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(Movie movie)
{
    const std::vector<Track> tracks = resizedVideoTracks(movie);
    SInt32 mark = 0;
    for (Track track : tracks)
        if (const SInt32 value = layoutZoomMark(track); value != 0) {
            mark = value;
            break;
        }
    for (Track track : tracks) {
        if (mark == 0) {
            SetTrackEnabled(track, true);
        } else if (USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) != 0) {
            const bool enabled = layoutZoomMark(track) > 0;
            if ((GetTrackEnabled(track) != 0) != enabled)
                SetTrackEnabled(track, enabled);
        }
    }
    return mark;
}

SInt32 disableMovieTracksWhenDisablePlayerAnglesInMovie(Movie movie)
{
    return USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(movie);
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__Count_Zoomed_in_Tracks__1108(Movie movie)
{
    SInt32 largest = 0;
    for (Track track : resizedVideoTracks(movie))
        largest = std::max(largest, USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track));
    SInt32 count = 0;
    for (SInt32 position = 1; position <= largest; ++position)
        if (Track track = USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(movie, position);
            track && layoutZoomMark(track) != 0)
            ++count;
    return count;
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__Get_Adjustmed_SPLICED_POSITION_for_track_given_some_tracks_are_zoomed_in_on__1109(
    Movie movie, Track track)
{
    const SInt32 own = layoutZoomMark(track);
    if (own < 1)
        return 0;
    std::set<SInt32> marks;
    for (Track other : resizedVideoTracks(movie))
        if (const SInt32 mark = layoutZoomMark(other); mark > 0 && mark <= own)
            marks.insert(mark);
    return static_cast<SInt32>(marks.size());
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__QT_Set_All_tracks_to_ZOOMED_in_on(QTMovie* qtMovie)
{
    for (Track track : resizedVideoTracks(resizedMovie(qtMovie, nullptr)))
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kLayoutZoomKey, USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track));
    return 0;
}

SInt32 MOVIE_RESIZE__set_all_Track_Dimensions(QTMovie* qtMovie, Movie movie, SInt32 width, SInt32 height)
{
    movie = resizedMovie(qtMovie, movie);
    const MatrixRecord identity;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        const Track track = GetMovieIndTrack(movie, index);
        if (isResizedVideoTrack(track)) {
            SetTrackMatrix(track, &identity);
            SetTrackDimensions(track, X2Fix(width), X2Fix(height));
        } else if (GetTrackMediaType(track) == TextMediaType) {
            Fixed textWidth = 0, textHeight = 0;
            GetTrackDimensions(track, &textWidth, &textHeight);
            if (textWidth > X2Fix(width))
                SetTrackDimensions(track, X2Fix(width), textHeight);
        }
    }
    return 0;
}

SInt32 USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(Movie movie, double* width, double* height)
{
    double w = 0, h = 0;
    SInt32 result = -1;
    if (movie) {
        USER_DATA_TEXT__Get_Movie_Proportions_Info(movie, &w, &h);
        result = 0;
        if (w == 0 || h == 0) {
            w = h = 0;
            for (Track track : resizedVideoTracks(movie)) {
                w = layoutTrackValue(track, kProportionH);
                h = layoutTrackValue(track, kProportionV);
                if (w != 0 && h != 0)
                    break;
                w = h = 0;
            }
        }
        if (w == 0 || h == 0) {
            w = layoutMovieValue(movie, kCellWidth);
            h = layoutMovieValue(movie, kCellHeight);
            result = w != 0 && h != 0 ? 0 : -4;
        }
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return result;
}

SInt32 MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_largest_SOURCE_Dimensions_and_USER_PROPORTION_info(
    QTMovie* qtMovie, Movie movie)
{
    movie = resizedMovie(qtMovie, movie);
    if (!movie)
        return 0;
    double proportionWidth = 0, proportionHeight = 0;
    USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(movie, &proportionWidth, &proportionHeight);
    SInt32 width = 0, height = 0;
    MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(movie, &width, &height);
    if (proportionWidth == 0 && proportionHeight == 0) {
        Rect box{};
        GetMovieBox_(movie, &box);
        if (box.right != box.left && box.bottom != box.top) {
            proportionWidth = 100.0 * (box.right - box.left) / (box.bottom - box.top);
            proportionHeight = 100;
        }
    }
    if (proportionWidth != 0 && proportionHeight != 0)
        width = static_cast<SInt32>(proportionWidth * height / proportionHeight);
    if (width <= 0 && height <= 0 && !resizedVideoTracks(movie).empty()) {
        platform::developerLog(platform::LogLevel::Note, "movie/movie_resize", "video tracks without a source size");
        return 0;
    }
    USER_DATA_TEXT__Set_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(movie, width, height);
    return MOVIE_RESIZE__set_all_Track_Dimensions(nullptr, movie, width, height);
}

SInt32 MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_fit_SPLICED_Tracks(QTMovie* qtMovie, Movie movie)
{
    movie = resizedMovie(qtMovie, movie);
    if (!movie)
        return 0;
    SInt32 zoomed = 0;
    if (USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(movie) != 0) {
        zoomed = USER_DATA_TEXT__ZOOM_TRACK__Count_Zoomed_in_Tracks__1108(movie);
        if (zoomed == 1)
            return 0;
    }
    SInt32 cellWidth = 0, cellHeight = 0, across = 0, down = 0;
    USER_DATA_TEXT__Get_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(movie, &cellWidth, &cellHeight);
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    if (across == 0 || down == 0)
        return 0;
    placeInCells(movie, zoomed, across, across * cellWidth, down * cellHeight, cellWidth, cellHeight);
    return 0;
}

SInt32 MOVIE_RESIZE__Reposition_TEXT_TRACKS__for_INSTANCE_NOTES_tracks__907(QTMovie* qtMovie, Movie movie)
{
    movie = resizedMovie(qtMovie, movie);
    SInt32 placed = 0, offset = 0;
    for (SInt16 level = 0; level < kNotesLevels; ++level)
        for (SInt16 base : kNotesLayers)
            if (Track track = textTrackOnLayer(movie, static_cast<SInt16>(base + level))) {
                std::ignore = TEXT_TRACK___Resposition_NATURAL_offset_at_bottom_of_Movie_v2(movie, track, offset);
                SetTrackEnabled(track, true);
                Fixed width = 0, height = 0;
                GetTrackDimensions(track, &width, &height);
                offset += static_cast<SInt32>(Fix2X(height));
                ++placed;
            }
    return placed;
}

SInt32 MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(QTMovie* qtMovie, Movie movie)
{
    movie = resizedMovie(qtMovie, movie);
    if (!movie) {
        platform::developerLog(platform::LogLevel::Note, "movie/movie_resize", "resize: no movie");
        return -1;
    }
    for (int pass = 0; pass < 2; ++pass) {
        MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_largest_SOURCE_Dimensions_and_USER_PROPORTION_info(qtMovie, movie);
        MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_fit_SPLICED_Tracks(qtMovie, movie);
        if (MOVIE_RESIZE__Reposition_TEXT_TRACKS__for_INSTANCE_NOTES_tracks__907(nullptr, movie) == 0)
            break;
    }
    UpdateMovie(movie);
    return 0;
}
