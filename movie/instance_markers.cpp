#include "movie/instance_markers.h"

#include "movie/window/movie_display.h"

SInt32 Copy_instance_proportion_markers_for_movie_display_movies(WindowRef source, WindowRef target)
{
    const Movie_Display_Class__* from = Movie_Display_Object(source);
    Movie_Display_Class__* to = Movie_Display_Object(target);
    if (!from || !to)
        return -1;
    const std::vector<double>& markers = from->markerProportions();
    to->setMarkerProportions(markers.empty() ? std::vector<double>{}
                                             : std::vector<double>(markers.begin() + 1, markers.end()));
    return 0;
}
