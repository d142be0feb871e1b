#include "movie/text_track_layers.h"

Track Find_TEXT_Track_with_LAYER(Movie movie, SInt16 layer)
{
    if (!movie || GetMovieDuration(movie) <= 0)
        return nullptr;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (track && GetTrackMediaType(track) == TextMediaType && GetTrackLayer(track) == layer)
            return track;
    }
    return nullptr;
}
