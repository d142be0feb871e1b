#include "movie/spliced_tracks.h"

#include "movie/media_info.h"
#include "movie/movie_resize.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr OSType kPosition = 0x53505F50;   // 'SP_P'
constexpr OSType kAcross = 0x53505F48;     // 'SP_H'
constexpr OSType kDown = 0x53505F56;       // 'SP_V'
constexpr OSType kUniqueId = 0x555F4944;   // 'U_ID'
constexpr OSType kTemporary = 0x54454D50;  // 'TEMP'

Movie splicedMovie(QTMovie* qtMovie)
{
    return qtMovie ? qtMovie->quickTimeMovie() : nullptr;
}

}  // namespace

std::vector<Track> SPLICED_TRACKS__Video_Tracks(Movie movie, bool onlyWithDuration)
{
    std::vector<Track> tracks;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        const Track track = GetMovieIndTrack(movie, index);
        const OSType type = GetTrackMediaType(track);
        if ((type == VideoMediaType || type == MPEGMediaType) && (!onlyWithDuration || GetTrackDuration(track) != 0))
            tracks.push_back(track);
    }
    return tracks;
}

void TRACK_ARRANGEMENT__Grid_for_Number_of_Positions(SInt32 n, SInt32* across, SInt32* down)
{
    // across x down for 2 ... 20 positions
    static constexpr SInt32 kTable[19][2] = {{2, 1}, {3, 1}, {2, 2}, {3, 2}, {3, 2}, {4, 2}, {4, 2}, {3, 3}, {5, 2},
                                             {4, 3}, {4, 3}, {5, 3}, {5, 3}, {5, 3}, {4, 4}, {5, 4}, {5, 4}, {5, 4},
                                             {5, 4}};
    SInt32 h = 1, v = 1;
    if (n >= 2 && n <= 20) {
        h = kTable[n - 2][0];
        v = kTable[n - 2][1];
    } else if (n > 20) {
        h = static_cast<SInt32>(std::sqrt(static_cast<double>(n)));
        v = n / h + 1;
    }
    if (across)
        *across = h;
    if (down)
        *down = v;
}

SInt32 Get_Vertical_Frames_given_total_number_of_movies(long n, long& across, long& down)
{
    across = down = 0;
    if (n <= 0)
        return -1;
    down = n <= 3 ? 1 : (n == 4 || n == 5 || n == 6 || n == 8 || n == 10) ? 2 : 3;
    across = static_cast<long>(static_cast<double>(n) / static_cast<double>(down) + 0.999);
    return 0;
}

long USER_DATA_TEXT__SPLICED_TRACKS__Get_Maximum_SPLICED_POSITION_ACROSS__804(Movie movie)
{
    const std::vector<Track> tracks = SPLICED_TRACKS__Video_Tracks(movie, true);
    long largest = 0;
    for (Track track : tracks)
        largest = std::max<long>(largest, USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track));
    return largest > 0 ? largest : tracks.empty() ? 0 : 1;
}

long MOVIE_RESIZE__VGetMaximunSplicedPosition(QTMovie* qtMovie, Movie movie)
{
    long largest = 0;
    for (Movie source : {splicedMovie(qtMovie), movie}) {
        for (Track track : SPLICED_TRACKS__Video_Tracks(source, false))
            largest = std::max<long>(largest, USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track));
        if (largest > 0)
            break;
    }
    return largest;
}

Track USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(Movie movie, SInt32 position)
{
    if (position == 0)
        return nullptr;
    for (Track track : SPLICED_TRACKS__Video_Tracks(movie, true))
        if (USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) == position)
            return track;
    return nullptr;
}

SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Set_track_in_SPLICED_POSITION_to_relative_OFFSET(Movie movie, OSType mediaType,
                                                                                      SInt32 position, double seconds)
{
    if (position == 0 || !movie)
        return 0;
    std::vector<Track> tracks;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        const Track track = GetMovieIndTrack(movie, index);
        if (GetTrackMediaType(track) == mediaType && GetTrackDuration(track) != 0 &&
            USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) == position)
            tracks.push_back(track);
    }
    double earliest = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const double offset = TRACK__get_offset_seconds(movie, tracks[i]);
        earliest = i == 0 ? offset : std::min(earliest, offset);
    }
    for (Track track : tracks)
        TRACK__move_track_offset_secs(movie, track, seconds - earliest);
    return 0;
}

SInt32 USER_DATA_TEXT__Calculate_FULL_SIZE_Track_Rect_from_user_data(Movie movie, SInt32 position, Rect* rect)
{
    if (rect)
        *rect = Rect{};
    if (!movie)
        return -1;
    SInt32 cellWidth = 0, cellHeight = 0, across = 0, down = 0;
    USER_DATA_TEXT__Get_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(movie, &cellWidth, &cellHeight);
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    across = std::max(across, 1);
    const SInt32 cell = std::max(position, 1) - 1;
    const SInt32 left = cellWidth * (cell % across), top = cellHeight * (cell / across);
    if (rect)
        *rect = Rect{static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(top + cellHeight),
                     static_cast<SInt16>(left + cellWidth)};
    return 0;
}

void TRACK_ARRANGEMENT__SetSuitableHorizontalAndVerticalMaximumTrackPositionsGiveTotalNumberOfTracks(QTMovie* qtMovie)
{
    const Movie movie = splicedMovie(qtMovie);
    const long positions = USER_DATA_TEXT__SPLICED_TRACKS__Get_Maximum_SPLICED_POSITION_ACROSS__804(movie);
    if (positions == 0)
        return;
    SInt32 across = 1, down = 1;
    TRACK_ARRANGEMENT__Grid_for_Number_of_Positions(static_cast<SInt32>(positions), &across, &down);
    USER_DATA_TEXT__SPLICED_TRACKS__Set_Maximum_Horizontal_spliced_tracks(movie, across, down);
}

void USER_DATA_TEXT__ChangeSplicedPositions(QTMovie* qtMovie, SInt32 from, SInt32 to)
{
    for (Track track : SPLICED_TRACKS__Video_Tracks(splicedMovie(qtMovie), false))
        if (USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) == from)
            USER_DATA_TEXT__Set_Movie_Track_Text(track, kPosition, to);
}

SInt32 USER_DATA_TEXT__ReadjustTrackPositionToReflectPositionInOriginalMovie(QTMovie* destination, QTMovie* source,
                                                                           SInt32 k)
{
    const std::vector<Track> sourceTracks = SPLICED_TRACKS__Video_Tracks(splicedMovie(source), false);
    const std::vector<Track> destinationTracks = SPLICED_TRACKS__Video_Tracks(splicedMovie(destination), false);
    for (std::size_t i = 0; i < sourceTracks.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(std::max(k, 0)) + i;
        if (at >= destinationTracks.size()) {
            platform::developerLog(platform::LogLevel::Note, "movie/spliced_tracks", "destinationTrack == 0");
            continue;
        }
        const SInt32 position = std::max(USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(sourceTracks[i]), 1);
        USER_DATA_TEXT__Set_Movie_Track_Text(destinationTracks[at], kPosition, k + position);
    }
    return 0;
}

SInt32 MOVIE_RESIZE__USER_DATA_TEXT__Move_User_Track_SPLICED_Positions__y701(Movie movie, SInt32 a, SInt32 b)
{
    if (!movie || a == b || a == 0 || b == 0)
        return 0;
    SInt32 across = 0, down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    const SInt32 cells = across * down;
    std::vector<SInt32> order;
    for (SInt32 place = 1; place <= cells; ++place)
        order.push_back(place);
    if (a <= cells && b <= cells && a > 0 && b > 0) {
        const SInt32 moved = order[b - 1];
        order.erase(order.begin() + (b - 1));
        order.insert(order.begin() + (a - 1), moved);
    }
    for (SInt32 place = 1; place <= cells; ++place)
        if (Track track = USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(movie, place)) {
            USER_DATA_TEXT__Remove_Movie_Track_Text(track, kTemporary);
            USER_DATA_TEXT__Set_Movie_Track_Text(track, kTemporary, order[place - 1]);
        }
    for (Track track : SPLICED_TRACKS__Video_Tracks(movie, true)) {
        double value = 0;
        USER_DATA_TEXT__Get_Movie_Track_Text(track, kTemporary, &value);
        if (static_cast<SInt32>(value) != 0) {
            USER_DATA_TEXT__Remove_Movie_Track_Text(track, kPosition);
            USER_DATA_TEXT__Set_Movie_Track_Text(track, kPosition, static_cast<SInt32>(value));
        }
        USER_DATA_TEXT__Remove_Movie_Track_Text(track, kTemporary);
    }
    return 0;
}

SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in(Point point, Movie movie, Track* track)
{
    return USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in__803(point, movie, track);
}

SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in__803(Point point, Movie movie, Track* track)
{
    if (track)
        *track = nullptr;
    for (Track candidate : SPLICED_TRACKS__Video_Tracks(movie, true)) {
        Rect bounds{};
        Get_Track_Display_Bounding_Rect(candidate, &bounds);
        if (point.h >= bounds.left && point.h <= bounds.right && point.v >= bounds.top && point.v <= bounds.bottom) {
            if (track)
                *track = candidate;
            return USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(candidate);
        }
    }
    return 0;
}

SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Set_SPLICED_TRACK_position_INFO(Track track, SInt32 position, SInt32 across,
                                                                       SInt32 down, ConstStr255Param uniqueId)
{
    if (!track)
        return -1;
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kPosition, position);
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kAcross, across);
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kDown, down);
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kUniqueId, uniqueId);
    return 0;
}

Track USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position_with_longest_END_Time(Movie movie,
                                                                                                  SInt32 position,
                                                                                                  OSType type1,
                                                                                                  OSType type2)
{
    if (position == 0 || static_cast<SInt32>(type1) <= 0)
        return nullptr;
    Track latest = nullptr;
    double latestEnd = 0;
    const long count = GetMovieTrackCount(movie);
    for (long index = 1; index <= count; ++index) {
        const Track track = GetMovieIndTrack(movie, index);
        const OSType type = GetTrackMediaType(track);
        if ((type != type1 && type != type2) || USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) != position)
            continue;
        if (const double end = TRACK__get_end_time(movie, track); end > latestEnd) {
            latest = track;
            latestEnd = end;
        }
    }
    return latest;
}
