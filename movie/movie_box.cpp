// The box of a movie.
#include "movie/movie_box.h"

void GetMovieBox_(Movie movie, Rect* box)
{
    GetMovieBox(movie, box);
}

void SetMovieBox_(Movie movie, const Rect* box)
{
    SetMovieBox(movie, box);
}
