#include "movie/window/registration.h"

#include "diagnostics/analytics_reporter.h"
#include "movie/making/list_from_timeline.h"
#include "movie/organiser/organiser_window.h"
#include "movie/window/angle_drag.h"
#include "movie/window/angle_presenting.h"
#include "movie/window/angle_zoom.h"
#include "movie/window/instance_edit_movie.h"
#include "movie/window/movie_action_filter.h"
#include "movie/window/movie_display.h"
#include "movie/window/movie_segments.h"
#include "movie/window/movie_wheel.h"
#include "movie/window/overlay_text_window.h"
#include "movie/window/stacked_track_offsets.h"
#include "movie/window/track_arrangement.h"
#include "movie/window/window_kinds.h"
#include "platform/appkit/window.h"
#include "timeline/window/movie_request.h"

void registerMovieHooks()
{
    registerMovieWindowKinds();
    registerMovieDisplayWindows();
    registerOrganiserWindows();
    registerInstanceEditMovieUndo();
    registerInstanceEditOpeners();
    registerMovieSegmentUndo();
    registerTrackArrangementMenu();
    registerAngleZoom();
    registerAngleDrag();
    registerAnglePresenting();
    registerMovieWheel();
    registerStackedTrackOffsets();
    registerMovieDisplayActionFilter();
    registerOverlayText();
    KQAnalyticsReporter::setInstanceEditMovieSourceTypeLookup([] {
        const Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object();
        return front && front->analytics_Source_Type ? CFStringToUTF8(front->analytics_Source_Type.get()) : std::string();
    });
    timeline::setMovieMaker([](Time_Line__& timeline, CFStringRef source) -> NSWindow* {
        WindowRef made = nullptr;
        PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline, made, source);
        return NSWindow::fromWindowRef(made);
    });
}
