#include "app/application_delegate.h"

#include "app/application_event_handlers.h"
#include "app/delayed_events.h"
#include "app/event_pumping.h"
#include "app/startup.h"
#include "capture/older/grabber_window.h"
#include "capture/recording_scheduler.h"
#include "diagnostics/analytics_reporter.h"
#include "diagnostics/log_upload.h"
#include "diagnostics/system_info.h"
#include "model/capture/legacy_capture_state.h"
#include "core/flags.h"
#include "core/time.h"
#include "movie/movie_control.h"
#include "movie/movie_display_state.h"
#include "moviewindow/overlay_text_window.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "settings/remotes/keypad_link.h"
#include "model/timeline/time_line.h"
#include "moviewindow/fading_windows.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/floating_objects.h"
#include "ui/keyboard_focus.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_updates.h"

namespace {

constexpr double kNullEventInterval = 0.04;
constexpr double kMoviesTaskInterval = 0.01;
constexpr double kCarbonTimerInterval = 0.01;
constexpr double kMoviesOverlayInterval = 0.005;
constexpr double kNullWorkThrottle = 0.2;
constexpr UInt32 kCaptureIdleTicks = 2;
constexpr SInt32 kActivationLevels = 10;
constexpr SInt32 kScreenChangeEventPeeks = 10;

KQApplicationDelegate* g_delegate = nullptr;

CFRef<NSTimer*> repeating(double seconds, NSTimer::Callback callback)
{
    return CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(seconds, true, std::move(callback)));
}

void TimerAction(NSTimer*)
{
    Idle_Sequence_Grabbers_VX2();
}
void my_Movies_Task__TimerAction(NSTimer*)
{
    OVERLAY_TEXT__Draw_on_ALL_Movies();
}

}  // namespace

KQApplicationDelegate* KQApplicationDelegate::sharedDelegate()
{
    return g_delegate;
}

KQApplicationDelegate* KQApplicationDelegate::create()
{
    if (!g_delegate)
        g_delegate = new KQApplicationDelegate;   // lives for the whole run
    return g_delegate;
}

KQApplicationDelegate::KQApplicationDelegate()
{
    _nullEventTimer = repeating(kNullEventInterval, [this](NSTimer* timer) { nullEventTimerFired(timer); });
    _moviesTaskTimer = repeating(kMoviesTaskInterval, [this](NSTimer* timer) { moviesTaskTimerFired(timer); });
    NSNotificationCenter::defaultCenter()->addObserver(NSApplicationDidChangeScreenParametersNotification, nullptr,
                                                       [this](const NSNotification&) {
                                                           applicationDidChangeScreenParameters();
                                                       });
    _sleepWatch = std::make_unique<platform::SleepWatch>([] {}, [this] { workspaceDidWake(); });
}

void KQApplicationDelegate::nullEventTimerFired(NSTimer*)
{
    KQTrackDrags();
    PALISADE_XL__Process_Next_event_from_QUE();
    Process_FADING_Windows();
    if (last_secs_ < 0)
        last_secs_ = Secs();
    if (g_do_fast_EVENTS_for_a_while > 0)
        --g_do_fast_EVENTS_for_a_while;
    else if (Secs() - last_secs_ < kNullWorkThrottle)
        return;
    last_secs_ = Secs();
    Do_NULL_Events();
    Process_DELAYED_event();
    UpdateSystemActivity_during_Capture();
}

// The play-heads of the timeline windows follow their movies, except while the older capture records
// (the timer then only keeps its tick).
void KQApplicationDelegate::moviesTaskTimerFired(NSTimer*)
{
    if (!g_CAPTURING)
        Update_Each_Timeline_LINE_and_THUMB_and_TIME_during_null(platform::clock().ticks());
    else
        Simple_Update_Time_Bar_and_Movies_OR_Idle_if_capturing(kCaptureIdleTicks);
}

void KQApplicationDelegate::applicationWillFinishLaunching()
{
    setIsApplicationFinishedStartup(false);
    startup_application();
    KQUpdateManager* updates = KQUpdateManager::sharedManager();
    updates->setUpdateDelegate(this);
    updates->loadAsyncFeedInfoAndUpdate(false);
    setIsApplicationFinishedStartup(true);
}

void KQApplicationDelegate::applicationDidFinishLaunching()
{
    KQSystemInfo::shareInstance();
    KQAnalyticsReporter::logInfoWithOp_func("mainApp", "appLaunched");
    KQLogUpload::uploadingLoggingFiles();
    KQRecordingScheduler::defaultKQRecordingScheduler()->enable();
}

void KQApplicationDelegate::updateUpdaterFeedURL(CFURLRef feedURL)
{
    _updaterFeedURL = CFRef<CFURLRef>::retain(feedURL);
}

bool KQApplicationDelegate::application_openFile(CFStringRef path)
{
    KQOpenFileWhenLaunched(path);
    return true;
}

void KQApplicationDelegate::handleOpenDocumentEvent(const std::vector<CFStringRef>& urls)
{
    KQRememberFilesFromApplicationEvent(urls);
}

void KQApplicationDelegate::applicationDidBecomeActive()
{
    Disable_Screen_Updates(kActivationLevels);
    Handle_Event(2);
    NSWINDOW__setViewsNeedDisplay__for_All_Windows();
    Draw_All_Floating_Objects();
    Enable_Screen_Updates(kActivationLevels);
}

void KQApplicationDelegate::applicationDidChangeScreenParameters()
{
    FULL_SCREEN__Exit_Presentation();
    MOVIE__Stop_All_Movies(0);
    ReceiveNextEvent_dont_Pull(kScreenChangeEventPeeks);
    EVENT_HANDLER__Send_EVENT_to_Handle_Available_Window_Bounds_Changed();
}

void KQApplicationDelegate::workspaceDidWake()
{
    KQRedrawAllCarbonWindows();
}

OSStatus Install_High_Level_Events()
{
    static CFRef<NSTimer*> carbonTimer;
    static CFRef<NSTimer*> moviesTimer;
    if (!carbonTimer)
        carbonTimer = repeating(kCarbonTimerInterval, TimerAction);
    if (!moviesTimer)
        moviesTimer = repeating(kMoviesOverlayInterval, my_Movies_Task__TimerAction);
    return moviesTimer ? 0 : -1;
}

OSStatus MyHandle_Print_Doc()
{
    Msg(CFSTR("Please print documents from within the application."));
    return 1;
}
