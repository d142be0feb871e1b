#include "movie/overlapping_tracks.h"

#include "movie/movie_resize.h"
#include "movie/remembered_windows.h"
#include "movie/spliced_tracks.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr double kOverlapTolerance = 0.5;
constexpr long kLastCountedPosition = 99;
constexpr long kLastFreePosition = 100;
constexpr OSType kSplicedPositionKey = 0x53505F50;   // 'SP_P'

Movie overlapMovie(QTMovie* qtMovie)
{
    return qtMovie ? qtMovie->quickTimeMovie() : nullptr;
}

bool overlapInTime(Movie movie, Track a, Track b)
{
    const double startA = TRACK__get_offset_seconds(movie, a), endA = TRACK__get_end_time(movie, a);
    const double startB = TRACK__get_offset_seconds(movie, b), endB = TRACK__get_end_time(movie, b);
    return startA < endB - kOverlapTolerance && startB < endA - kOverlapTolerance;
}

long nextFreePosition(Movie movie, Track track)
{
    std::array<long, kLastFreePosition + 1> used{};
    for (Track other : SPLICED_TRACKS__Video_Tracks(movie, false))
        if (other != track && overlapInTime(movie, other, track))
            if (const SInt32 position = USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(other);
                position >= 0 && position <= kLastCountedPosition)
                ++used[static_cast<std::size_t>(position)];
    for (long position = 1; position <= kLastFreePosition; ++position)
        if (used[static_cast<std::size_t>(position)] == 0)
            return position;
    return kLastFreePosition;
}

void moveToFreePositions(Movie movie, Track track)
{
    bool moved = true;
    while (moved) {
        moved = false;
        for (Track other : SPLICED_TRACKS__Video_Tracks(movie, false)) {
            if (!MOVIE_RESIZE__KQIsThisTrackAnOverlappingTrackForThisSplicedPosition(movie, track, other))
                continue;
            const long free = nextFreePosition(movie, track);
            if (free > 0) {
                USER_DATA_TEXT__Set_Movie_Track_Text(track, kSplicedPositionKey, static_cast<SInt32>(free));
                moved = true;
            }
            break;
        }
    }
}

// Unpacking tracks that had no cell leaves the first of them without one, and a laid-out movie
// shows only tracks with a cell: each such track still playing beside a track given a cell takes
// the next free cell too.
void giveCellsBesideUnpackedTracks(Movie movie, const std::vector<Track>& hadNoCell)
{
    const auto cellOf = [](Track track) { return USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track); };
    for (Track track : hadNoCell) {
        if (cellOf(track) != 0)
            continue;
        const bool besideAnUnpacked = std::any_of(hadNoCell.begin(), hadNoCell.end(), [&](Track other) {
            return other != track && cellOf(other) > 0 && overlapInTime(movie, track, other);
        });
        if (besideAnUnpacked)
            USER_DATA_TEXT__Set_Movie_Track_Text(track, kSplicedPositionKey, static_cast<SInt32>(nextFreePosition(movie, track)));
    }
}

}  // namespace

bool MOVIE_RESIZE__KQIsThisTrackAnOverlappingTrackForThisSplicedPosition(Movie movie, Track a, Track b)
{
    return a && b && a != b
           && USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(a) == USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(b)
           && overlapInTime(movie, a, b);
}

long KQCountOverlappingSplicedTracks(QTMovie* movie)
{
    const Movie quickTime = overlapMovie(movie);
    const std::vector<Track> tracks = SPLICED_TRACKS__Video_Tracks(quickTime, false);
    long count = 0;
    for (Track a : tracks)
        for (Track b : tracks)
            count += MOVIE_RESIZE__KQIsThisTrackAnOverlappingTrackForThisSplicedPosition(quickTime, a, b);
    return count / 2;
}

long MOVIE_RESIZE__KQGetNextFreeSplicedPositionForTracksOverlappingThisTrack(QTMovie* movie, Track track)
{
    return nextFreePosition(overlapMovie(movie), track);
}

void MOVIE_RESIZE__KQMoveSplicePositionOfOtherTracksToFreePositionIfTracksOverlapThisTrackAndInTheSameSplicedPosition(
    QTMovie* movie, Track track)
{
    moveToFreePositions(overlapMovie(movie), track);
}

void MOVIE_RESIZE__KQUnpackStackIfOverlappingStacks(QTMovie* qtMovie, Movie movie)
{
    movie = movie ? movie : overlapMovie(qtMovie);
    const std::vector<Track> tracks = SPLICED_TRACKS__Video_Tracks(movie, false);
    std::vector<Track> withoutCell;
    for (Track track : tracks)
        if (USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) == 0)
            withoutCell.push_back(track);
    for (auto track = tracks.rbegin(); track != tracks.rend(); ++track)
        moveToFreePositions(movie, *track);
    giveCellsBesideUnpackedTracks(movie, withoutCell);
}

SInt32 MOVIE_RESIZE__Calculate_Movie_Box_from_USER_DATA_tracks_closest_to_existing_box_height__y702(QTMovie* qtMovie,
                                                                                                 Movie movie, Rect* rect)
{
    movie = movie ? movie : overlapMovie(qtMovie);
    if (!rect || USER_DATA__Movie_Contains_User_Data_info(movie) == 0)
        return 0;
    MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_largest_SOURCE_Dimensions_and_USER_PROPORTION_info(qtMovie, movie);
    MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_fit_SPLICED_Tracks(qtMovie, movie);
    Rect natural{};
    GetMovieNaturalBoundsRect(movie, &natural);
    const SInt32 height = rect->bottom - rect->top;
    Rect box{rect->top, rect->left, static_cast<SInt16>(rect->top + natural.bottom - natural.top),
             static_cast<SInt16>(rect->left + natural.right - natural.left)};
    Adjust_Rect_so_it_is_closest_Height(box, height);
    *rect = box;
    return 0;
}
