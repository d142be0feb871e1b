#include "app/movie_services.h"

#include "app/companion_coding.h"
#include "movie/services.h"
#include "moviewindow/angle_drag.h"
#include "moviewindow/angle_presenting.h"
#include "moviewindow/angle_zoom.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/movie_wheel.h"
#include "moviewindow/overlay_text_window.h"
#include "moviewindow/source/source_movie_window.h"
#include "moviewindow/track_arrangement.h"

void registerMovieServices()
{
    registerInstanceEditOpeners();
    registerTrackArrangementMenu();
    registerAngleZoom();
    registerAngleDrag();
    registerAnglePresenting();
    registerMovieWheel();
    registerOverlayText();
    registerMovieDisplayMakers();
    MovieServices& movie = movieServices();
    movie.sourceMovieOfWindow = [](WindowRef window) -> Source_Movie* { return Source_Movie_Class_of_Window(window); };
    movie.reportSync64 = COMPANION__Report_Movie_Time;
}
