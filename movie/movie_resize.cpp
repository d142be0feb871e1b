// Track dimensions of movies.
#include "movie/movie_resize.h"

#include "ui/port_accessors.h"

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
