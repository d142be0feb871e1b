// The registered lookup of source movies.
#include "movie/source_movie.h"

namespace {

Source_Movie* (*sg_lookup)(WindowRef window) = nullptr;

}  // namespace

Source_Movie* Source_Movie_of_Window(WindowRef window)
{
    return window && sg_lookup ? sg_lookup(window) : nullptr;
}

void registerSourceMovieLookup(Source_Movie* (*lookup)(WindowRef window))
{
    sg_lookup = lookup;
}
