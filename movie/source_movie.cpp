// The source movie windows' movies, as the movie windows answer them.
#include "movie/source_movie.h"

#include "movie/services.h"

Source_Movie* Source_Movie_of_Window(WindowRef window)
{
    Source_Movie* (*lookup)(WindowRef) = movieServices().sourceMovieOfWindow;
    return window && lookup ? lookup(window) : nullptr;
}
