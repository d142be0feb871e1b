// Movie time in seconds.
#include "timeline/movie_seconds.h"

#include <algorithm>

SInt32 SetMovieTime_Seconds(Movie movie, double seconds)
{
    if (!movie)
        return -1;
    const double value = GetMovieTimeScale(movie) * seconds + 0.5;
    const double duration = GetMovieDuration(movie);
    SetMovieTimeValue(movie, static_cast<TimeValue>(std::clamp(value, 0.0, duration)));
    return 0;
}
