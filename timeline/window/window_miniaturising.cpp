#include "timeline/window/window_miniaturising.h"

#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/notification_center.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/play_head.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/services.h"
#include "moviewindow/window_groups.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

namespace {

Time_Line__* timelineOfHost(NSWindow* window)
{
    return windowType_FB(window) == TIMELINE_WINDOW ? Class_TiLi(window->windowRef_()) : nullptr;
}

// The timeline's live source movie window, or null.
NSWindow* liveMovieWindow(const Time_Line__& timeline)
{
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source && NSWindow::isLive(source->ns_window) ? source->ns_window : nullptr;
}

// The line is made transparent and, where the window system draws no transparency, taken away.
void hidePlayHeadLine(const Time_Line__& timeline)
{
    if (NSWindow* line = timeline.window_state().c_LINE_CURSOR__ns_Window) {
        line->setAlphaValue(0);
        line->orderOut();
    }
}

}  // namespace

void Host_Window_Did_Miniaturize(NSWindow* window)
{
    if (windowType_FB(window) == SOURCE_MOVIE_WINDOW) {
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(window, 0, 0);
        return;
    }
    Time_Line__* timeline = timelineOfHost(window);
    if (!timeline)
        return;
    hidePlayHeadLine(*timeline);
    if (NSWindow* movie = liveMovieWindow(*timeline); movie && !movie->isMiniaturized()) {
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(window, 0, 0);
        movie->orderOut();
    }
}

void Host_Window_Did_Deminiaturize(NSWindow* window)
{
    Time_Line__* timeline = timelineOfHost(window);
    if (!timeline)
        return;
    Update_window(*timeline);
    NSWindow* movie = liveMovieWindow(*timeline);
    const bool shownWhileCapturing =
        Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("show_timeline_movie_during_capture"));
    if (movie && (shownWhileCapturing || !timelineServices().captureRecordsInto(timeline))) {
        movie->orderFront();
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(window, 1, 0);
    }
    if (NSWindow* line = timeline->window_state().c_LINE_CURSOR__ns_Window) {
        line->setAlphaValue(1);
        PLAY_HEAD__Position_Timeline_Cursor_window(*timeline, timeline->window_state().c_last_playhead_x);
    }
}

void registerTimelineMiniaturising()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->addObserver(NSWindowDidMiniaturizeNotification, nullptr, [](const NSNotification& notice) {
        Host_Window_Did_Miniaturize(static_cast<NSWindow*>(const_cast<void*>(notice.object())));
    });
    centre->addObserver(NSWindowDidDeminiaturizeNotification, nullptr, [](const NSNotification& notice) {
        Host_Window_Did_Deminiaturize(static_cast<NSWindow*>(const_cast<void*>(notice.object())));
    });
}
