// Durations and shapes of movies.
#include "movie/player/movie_info.h"

#include <cmath>

double MOVIE__Get_Movie_Duration_Seconds(QTMovie* movie)
{
    double seconds = 0.0;
    return movie && QTGetTimeInterval(movie->duration(), &seconds) ? seconds : 0.0;
}

double MOVIE__Get_Movie_Duration_Seconds(Movie movie)
{
    TimeScale scale = GetMovieTimeScale(movie);
    return scale > 0 ? static_cast<double>(GetMovieDuration(movie)) / scale : 0.0;
}

double MOVIE__Get_Ideal_movie_ratio(const Rect& box)
{
    if (box.left >= box.right || box.top >= box.bottom)
        return 4.0 / 3.0;
    double ratio = static_cast<double>(box.right - box.left) / (box.bottom - box.top);
    if (std::abs(ratio - 4.0 / 3.0) < 0.1)
        return 4.0 / 3.0;
    if (std::abs(ratio - 16.0 / 9.0) < 0.1)
        return 16.0 / 9.0;
    return ratio;
}
