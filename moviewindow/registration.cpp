#include "registration.h"

#include "moviemaking/organiser/organiser_window.h"
#include "moviemaking/outputs/text_window.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "movie_action_filter.h"
#include "movie_display.h"
#include "movie_segments.h"
#include "movie_window_sizes.h"
#include "window_kinds.h"
#include "platform/appkit/views/window.h"

void registerMovieHooks()
{
    registerMovieWindowKinds();
    registerMovieDisplayWindows();
    registerOrganiserWindows();
    registerMovieDisplayActionFilter();
    registerTextWindowKind();
}
