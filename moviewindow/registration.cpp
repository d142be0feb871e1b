#include "registration.h"

#include "moviemaking/organiser/organiser_window.h"
#include "moviemaking/outputs/text_window.h"
#include "spreadsheet/output_printing.h"
#include "angle_drag.h"
#include "angle_presenting.h"
#include "angle_zoom.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "movie_action_filter.h"
#include "movie_display.h"
#include "movie_segments.h"
#include "movie_window_sizes.h"
#include "movie_wheel.h"
#include "overlay_text_window.h"
#include "stacked_track_offsets.h"
#include "track_arrangement.h"
#include "window_kinds.h"
#include "platform/appkit/views/window.h"

void registerMovieHooks()
{
    registerMovieWindowKinds();
    registerMovieDisplayWindows();
    registerOrganiserWindows();
    registerInstanceEditMovieUndo();
    registerMovieSegmentUndo();
    registerMovieDisplayActionFilter();
    registerOutputWindowPrinting();
    registerTextWindowClosing();
}

void registerMovieServices()
{
    registerInstanceEditOpeners();
    registerTrackArrangementMenu();
    registerAngleZoom();
    registerAngleDrag();
    registerAnglePresenting();
    registerMovieWheel();
    // Over the plain wheel: a stacked movie's frame takes the wheel first.
    registerStackedTrackOffsets();
    registerOverlayText();
}
