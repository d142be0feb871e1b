// Video tracks of one spliced position that play at the same time would be drawn into one cell:
// finding such overlapping tracks and moving each to the lowest position free at its time. Two
// tracks overlap in time when each starts more than half a second before the other ends. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/quickdraw.h"

// The two tracks of the movie are different, share a position (none counts as 0) and overlap in time.
bool MOVIE_RESIZE__KQIsThisTrackAnOverlappingTrackForThisSplicedPosition(Movie movie, Track a, Track b);
// The number of unordered pairs of video tracks overlapping in a position.
long KQCountOverlappingSplicedTracks(QTMovie* movie);
// The lowest position 1 ... 100 that no other video track playing at the track's time occupies.
long MOVIE_RESIZE__KQGetNextFreeSplicedPositionForTracksOverlappingThisTrack(QTMovie* movie, Track track);
// Moves the track to free positions while another track overlaps it in its position.
void MOVIE_RESIZE__KQMoveSplicePositionOfOtherTracksToFreePositionIfTracksOverlapThisTrackAndInTheSameSplicedPosition(
    QTMovie* movie, Track track);
// Moves tracks, from the last video track to the first, until no two overlap in a position. The
// movie is taken when given, else the QTMovie's.
void MOVIE_RESIZE__KQUnpackStackIfOverlappingStacks(QTMovie* qtMovie, Movie movie);
// With layout user data: lays the tracks out and sets *rect to the natural bounds at its top-left,
// halved or doubled to the height closest to its own. Without, the rectangle stays. 0.
SInt32 MOVIE_RESIZE__Calculate_Movie_Box_from_USER_DATA_tracks_closest_to_existing_box_height__y702(QTMovie* qtMovie,
                                                                                                 Movie movie, Rect* rect);
