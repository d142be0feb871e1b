#include "app/application_event_handlers.h"

#include "app/application_events.h"
#include "app/event_pumping.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "ui/windows/window_timeline.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/overlay_text_window.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "timeline/window/play_head.h"
#include "ui/cursors.h"
#include "ui/drawing_helpers.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr SInt32 kOverlayScreenUpdateLevels = 100;

void enableAllUnlessCombining()
{
    if (!g_SKIP_WHEN_COMBINING_TIMELINES)
        Enable_Screen_Updates(-1);
}

// The overlay window over the movie, when it is shown: the movie view draws the overlay text
// itself, and the window stays hidden unless something shows it.
NSWindow* shownOverlay(Movie_Display_Class__& display)
{
    NSWindow* overlay = display.c_overlay_Child_Window;
    return overlay && overlay->isVisible() ? overlay : nullptr;
}

void clearOverlay(Movie_Display_Class__& display)
{
    NSWindow* overlay = shownOverlay(display);
    if (!overlay)
        return;
    Disable_Screen_Updates(kOverlayScreenUpdateLevels);
    std::ignore = CG__Clear_Window_Contents(overlay->windowRef_());
    Handle_Pending_Events();
    enableAllUnlessCombining();
}

void restoreOverlay(WindowRef window, Movie_Display_Class__& display)
{
    OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw(display);
    NSWindow* overlay = shownOverlay(display);
    if (!overlay)
        return;
    Disable_Screen_Updates(kOverlayScreenUpdateLevels);
    Handle_Pending_Events();
    overlay->makeKeyAndOrderFront();
    Set_Arrow_Cursor(0);
    WINDOW__SelectWindow(NSWindow::fromWindowRef(window), window);
    Handle_Pending_Events();
    enableAllUnlessCombining();
    Set_Arrow_Cursor(0);
}

void observeMinimising(CFStringRef name, UInt32 kind)
{
    NSNotificationCenter::defaultCenter()->addObserver(name, nullptr, [kind](const NSNotification& notice) {
        auto* window = const_cast<NSWindow*>(static_cast<const NSWindow*>(notice.object()));
        if (window)
            EVENT_HANDLER__Collapse_Window(window->windowRef_(), kind);
    });
}

}  // namespace

void KQRedrawAllCarbonWindows()
{
    for (NSWindow* window : NSWindow::windows())
        if (window->carbonClass() != 0)
            WINDOW__Draw_Content(window->windowRef_());
}

SInt32 EVENT_HANDLER__APPLICATION_Event(UInt32 kind)
{
    if (kind == kEventAppAvailableWindowBoundsChanged)
        KQRedrawAllCarbonWindows();
    return 0;
}

SInt32 EVENT_HANDLER__Send_EVENT_to_Handle_Available_Window_Bounds_Changed()
{
    Create_QmEV_Event(kQmEV_Available_Window_Bounds_Changed, CFSTR(""));
    return 0;
}

SInt32 EVENT_HANDLER__Handle_Available_Window_Bounds_Changed()
{
    WINDOW_LIST__Invalidate_all_windows();
    for (NSWindow* window : NSWindow::orderedWindows()) {
        WindowRef ref = window->windowRef_();
        switch (windowType_F(ref)) {
        case TIMELINE_WINDOW:
            if (Time_Line__* timeline = timelineOfWindow(ref))
                PLAY_HEAD__Draw_window_Contents(*timeline);
            break;
        case MOVIE_DISPLAY_WINDOW:
            if (Movie_Display_Class__* display = Movie_Display_Object(ref))
                display->Force_Zoom_to_Movie_Size();
            break;
        default: break;
        }
    }
    return 0;
}

SInt32 EVENT_HANDLER__Collapse_Window(WindowRef window, UInt32 kind)
{
    if (windowType_F(window) != MOVIE_DISPLAY_WINDOW)
        return 0;
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display)
        return 0;
    if (kind == kEventWindowCollapsing)
        clearOverlay(*display);
    else if (kind == kEventWindowExpanded)
        restoreOverlay(window, *display);
    return 0;
}

void EVENT_HANDLER_INSTALL__Application_Handlers__912()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->addObserver(NSApplicationDidChangeScreenParametersNotification, nullptr, [](const NSNotification&) {
        EVENT_HANDLER__APPLICATION_Event(kEventAppAvailableWindowBoundsChanged);
    });
    observeMinimising(NSWindowDidMiniaturizeNotification, kEventWindowCollapsing);
    observeMinimising(NSWindowDidDeminiaturizeNotification, kEventWindowExpanded);
}
