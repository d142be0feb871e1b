#include "movie/instance_markers.h"

#include "movie/movie_display_state.h"

SInt32 Copy_instance_proportion_markers_for_movie_display_movies(WindowRef source, WindowRef target)
{
    const Movie_Display_State* from = Movie_Display_State_of_Window(source);
    Movie_Display_State* to = Movie_Display_State_of_Window(target);
    if (!from || !to)
        return -1;
    const std::vector<double>& markers = from->markerProportions();
    to->setMarkerProportions(markers.empty() ? std::vector<double>{}
                                             : std::vector<double>(markers.begin() + 1, markers.end()));
    return 0;
}
