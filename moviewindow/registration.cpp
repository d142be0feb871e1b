#include "registration.h"

#include "diagnostics/analytics_reporter.h"
#include "moviemaking/organiser/organiser_window.h"
#include "moviemaking/outputs/text_window.h"
#include "spreadsheet/output_printing.h"
#include "spreadsheet/spread_sheet.h"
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
    registerOutputWindowPrinting();
    registerTextWindowClosing();
    SPREADSHEET__Set_Placement_Movie_Sizer(MOVIE_RESIZE__Size_Movie_for_Sheet_Placement);
    KQAnalyticsReporter::setInstanceEditMovieSourceTypeLookup([] {
        const Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object();
        return front && front->analytics_Source_Type ? CFStringToUTF8(front->analytics_Source_Type.get()) : std::string();
    });
}
