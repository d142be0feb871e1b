// Track dimensions of movies.
#include "movie/movie_resize.h"

#include <algorithm>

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
