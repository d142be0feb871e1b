// Durations and shapes of movies.
#include "movie/movie_info.h"

#include <algorithm>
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

double MOVIE__Get_Movie_Duration_Seconds(QTMovie* qtMovie, Movie movie)
{
    if (qtMovie)
        return MOVIE__Get_Movie_Duration_Seconds(qtMovie);
    return movie ? MOVIE__Get_Movie_Duration_Seconds(movie) : 0.0;
}

double GetMovieDuration_Seconds(Movie movie)
{
    return MOVIE__Get_Movie_Duration_Seconds(movie);
}

double MOVIE__Get_seconds_from_QTTime(QTTime time)
{
    return time.timeScale > 0 ? static_cast<double>(time.timeValue) / time.timeScale : 0.0;
}

double GetMovieTime_Seconds(Movie movie)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    return movie && scale > 0 ? static_cast<double>(GetMovieTime(movie, nullptr)) / scale : 0.0;
}

TimeValue TimeValue_from_Seconds(double seconds, TimeScale scale)
{
    return static_cast<TimeValue>(scale * seconds + 0.5);
}

SInt32 SetMovieTime_Seconds(Movie movie, double seconds)
{
    if (!movie)
        return -1;
    const TimeValue duration = GetMovieDuration(movie);
    const TimeValue value = TimeValue_from_Seconds(seconds, GetMovieTimeScale(movie));
    SetMovieTimeValue(movie, std::clamp<TimeValue>(value, 0, duration));
    return 0;
}

double MOVIE__Get_Ideal_movie_ratio(const Rect& box)
{
    return MOVIE__Get_Ideal_movie_ratio(static_cast<double>(box.right - box.left), static_cast<double>(box.bottom - box.top));
}

double MOVIE__Get_Ideal_movie_ratio(double width, double height)
{
    if (!(width > 0) || !(height > 0))
        return 4.0 / 3.0;
    const double ratio = width / height;
    if (std::abs(ratio - 4.0 / 3.0) < 0.1)
        return 4.0 / 3.0;
    if (std::abs(ratio - 16.0 / 9.0) < 0.1)
        return 16.0 / 9.0;
    return ratio;
}
