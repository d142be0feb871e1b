#include "app/capture_events.h"

#include "analysis/matrix/live_code_signals.h"
#include "app/delayed_events.h"
#include "app/event_pumping.h"
#include "app/event_sending.h"
#include "capture/older/grabber_window.h"
#include "codewindow/legacy/code_input_coding.h"
#include "core/flags.h"
#include "core/machine_queries.h"
#include "core/time.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "documents/live_xml_import.h"
#include "model/capture/legacy_capture_state.h"
#include "movie/movie_control.h"
#include "movie/movie_display_state.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "platform/appkit/application.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

SInt32 g_CAPTURING__dont_process_events = 0;
double g_last_time_event_got_during_capture = 0;
UInt8 g_skip_the_next___Handle_Event__Get_EVENT = 0;
SInt32 g_FULL_SCREEN_PRESENTATION__present_front_movie_requested = 0;

namespace {

constexpr double kLeastEventGap = 0.005;
constexpr double kWaitAfterNull = 0.01;
constexpr double kWaitOnFastProcessor = 0.0001;
constexpr SInt32 kFastProcessorMHz = 1500;
constexpr double kTextEntryEventWait = 0.1;

// What one pass of the pump sent: the record kind of the event, and whether the application
// became active meanwhile.
struct SentEvent {
    UInt16 what = nullEvent;
    bool activated = false;
};

SentEvent sendOneEvent(double wait)
{
    SentEvent sent;
    bool any = false;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto afterEvent = centre->addObserver(CFSTR("NOTIFICATION__After_Event_Sent"), nullptr, [&](const NSNotification&) {
        any = true;
        sent.what = g_TheEvent.what;
    });
    const auto activation = centre->addObserver(NSApplicationDidBecomeActiveNotification, nullptr,
                                                [&](const NSNotification&) { sent.activated = true; });
    platform::eventPump().dispatchNextEvent(wait);
    centre->removeObserver(afterEvent);
    centre->removeObserver(activation);
    if (!any)
        NSApplication__::sendEvent(nullptr);
    return sent;
}

void throttledTasks()
{
    if (Do_Null_Block(1, 0.07))
        Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
    if (Do_Null_Block(2, 0.1))
        Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING();
    Do_Null_Block(3, 0.9);   // the movie controllers update themselves
    if (Do_Null_Block(4, 1.0)) {
        Draw_Battery_Level_Now_and_then(0);
        XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory();
    }
    if (Do_Null_Block(5, 6.0))
        UpdateSystemActivity_();
}

// The recording shows no black background window here, so there is nothing to send behind.
void applicationActivated()
{
    MOVIE__Stop_All_Movies(0);
    Bring_ALL_Windows_To_Front();
}

}  // namespace

SInt32 Handle_Event_during_capturing()
{
    if (!g_CAPTURING || g_CAPTURING__dont_process_events)
        return 0;
    NSAutoreleasePool pool;
    const double now = SecondsN();
    if (now - g_last_time_event_got_during_capture < kLeastEventGap && !g_skip_the_next___Handle_Event__Get_EVENT)
        return 0;
    g_last_time_event_got_during_capture = now;
    double wait = kWaitAfterNull;
    if (g_TheEvent.what != nullEvent)
        wait = CPU() < kFastProcessorMHz ? 0 : kWaitOnFastProcessor;
    const SentEvent sent = sendOneEvent(wait);
    if (sent.what == nullEvent)
        throttledTasks();
    if (sent.activated)
        applicationActivated();
    else if (sent.what == mouseDown && !NSApplication::sharedApplication()->isActive())
        NSApplication::sharedApplication()->activateIgnoringOtherApps(true);
    Process_Any_LAG_Code_Input_Buttons();
    if (sent.what == nullEvent)
        Process_DELAYED_event();
    return 0;
}

bool Do_Windows_Update_during_CAPTURING(WindowRef window)
{
    if (!g_CAPTURING)
        return false;
    Idle_();
    if (Window_Exists(window)) {
        switch (windowType_BASE(window)) {
        case MOVIE_DISPLAY_WINDOW:
        case TIMELINE_WINDOW:
            if (NSWindow_Carbon_replacement_YL* host = NSWindow_Carbon_replacement_YL::of(window))
                host->draw_Content();
            break;
        case CAPTURE_WINDOW:
        case BASE_CLASS_WINDOW: WINDOW__Draw_Content(window); break;
        default: break;
        }
    }
    Idle_();
    return true;
}

bool KQChechIfHDCaotureWindowExists()
{
    return Front_Window_Of_Type(RECORDER_WINDOW) != nullptr;
}

void KQAllowTextEntryWindowToRemainFocused(NSWindow* window)
{
    platform::eventPump().takeInputEvent(kTextEntryEventWait);
    if (NSWindow::isLive(window))
        window->makeKeyAndOrderFront();
    platform::eventPump().takeInputEvent(kTextEntryEventWait);
}

void FULL_SCREEN_PRESENTATION__Present_Front_Movie_when_ready()
{
    static bool running = false;
    if (running || !g_FULL_SCREEN_PRESENTATION__present_front_movie_requested || g_FULL_SCREEN__MOVIES_ON)
        return;
    g_FULL_SCREEN_PRESENTATION__present_front_movie_requested = 0;
    running = true;
    if (Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object(); front && front->q_Movie_QP)
        FULL_SCREEN__Present_Movie(front->qt_Movie_QP.get(), front->q_Movie_QP, 0);
    g_Disable_DisableScreenUpdates__2 = 0;
    EVENT__Set_Handle_PENDING_Event_SUSPEND_count(0);
    if (!g_SKIP_WHEN_COMBINING_TIMELINES) {
        if (g_Disable_DisableScreenUpdates > 0)
            --g_Disable_DisableScreenUpdates;
        else
            Enable_Screen_Updates(-1);
    }
    running = false;
}
