// The instance markers of a movie display window carried over to another one (a presentation of
// its movie). Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The target movie display window gets the source's instance markers: 0, or -1 when either window
// is not a movie display window.
SInt32 Copy_instance_proportion_markers_for_movie_display_movies(WindowRef source, WindowRef target);
