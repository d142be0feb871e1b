#include "movie_action_filter.h"

#include "model/capture/legacy_capture_state.h"
#include "core/time.h"
#include "movie/movie_info.h"
#include "movie/movie_control.h"
#include "movie_display.h"
#include "overlay_text_window.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/media/qtmovie.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr double kStandingInterval = 0.5;
constexpr SInt32 kQuickPosts = 10;

double g_lastFrontTimePost = 0;
double g_lastFrontTime = -1;
double g_frontTimeInterval = 0;
SInt32 g_quickPostsLeft = 0;

void postWithInfo(CFStringRef name, std::initializer_list<std::pair<CFStringRef, CFTypeRef>> values)
{
    const CFRef<CFMutableDictionaryRef> info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (const auto& [key, value] : values)
        CFDictionarySetValue(info.get(), key, value);
    NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, info.get());
}

CFRef<CFNumberRef> secondsNumber(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

void postPlayState(bool playing, double rate)
{
    g_Secs_1 = Secs();
    postWithInfo(NOTIFICATION__Movie_Play_State,
         {{CFSTR("Key_message"), playing ? CFSTR("PLAY") : CFSTR("STOP")}, {CFSTR("play_rate"), secondsNumber(rate).get()}});
}

// The movie display window showing the movie; null when none does.
WindowRef displayWindowShowing(const void* movie)
{
    for (NSWindow* window : NSWindow::windows())
        if (const Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
            display && display->qt_Movie_MD && display->qt_Movie_MD.get() == movie)
            return window->windowRef_();
    return nullptr;
}

}  // namespace

const CFStringRef NOTIFICATION__Movie_Play_State = CFSTR("NOTIFICATION__Movie_Play_State");
const CFStringRef NOTIFICATION__Front_Movie_Time = CFSTR("NOTIFICATION__Front_Movie_Time");
SInt32 g_dont_do__my_Movie_Display_ActionFilter = 0;
SInt32 g_suppress_PLAY_PAUSE_button_update_using_action_filter = 0;
double g_Secs_1 = 0;

SInt32 NOTIFICATION__post_Front_Movie_Time_notification(WindowRef window, SInt32 what)
{
    if (what == mcActionPlay || what == mcActionGoToTime)
        g_frontTimeInterval = 0;
    const double now = Secs();
    if (g_frontTimeInterval > 0 && now - g_lastFrontTimePost < g_frontTimeInterval)
        return 0;
    WindowRef front = nullptr;
    Movie movie = nullptr;
    Get_Front_Movie_Window_and_Movie(front, movie);
    if (!front || !movie || front != window)
        return 0;
    const double seconds = GetMovieTime_Seconds(movie);
    if (seconds != g_lastFrontTime) {
        g_frontTimeInterval = 0;
        g_quickPostsLeft = kQuickPosts;
    } else if (g_quickPostsLeft > 0) {
        --g_quickPostsLeft;
    } else {
        g_frontTimeInterval = kStandingInterval;
    }
    const double duration = GetMovieDuration_Seconds(movie);
    postWithInfo(NOTIFICATION__Front_Movie_Time, {{CFSTR("front_movie_time__seconds"), secondsNumber(seconds).get()},
                                          {CFSTR("front_movie_time__proportion"),
                                           secondsNumber(duration > 0 ? seconds / duration : 0).get()}});
    g_lastFrontTime = seconds;
    g_lastFrontTimePost = now;
    return 0;
}

SInt32 my_Movie_Display_ActionFilter(WindowRef window, SInt32 action, double rate)
{
    static bool running = false;
    if (running || g_dont_do__my_Movie_Display_ActionFilter || g_CAPTURING)
        return 0;
    running = true;
    NOTIFICATION__post_Front_Movie_Time_notification(window, action);
    if (action == mcActionDraw)
        OVERLAY_TEXT__Draw_on_ALL_Movies();
    if (action == mcActionPlay && !g_suppress_PLAY_PAUSE_button_update_using_action_filter)
        postPlayState(rate != 0, rate);
    running = false;
    return 0;
}

void registerMovieDisplayActionFilter()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->addObserver(QTMovieRateDidChangeNotification, nullptr, [](const NSNotification& notice) {
        if (const WindowRef window = displayWindowShowing(notice.object()))
            my_Movie_Display_ActionFilter(window, mcActionPlay,
                                          static_cast<const QTMovie*>(notice.object())->rate());
    });
    centre->addObserver(QTMovieTimeDidChangeNotification, nullptr, [](const NSNotification& notice) {
        if (const WindowRef window = displayWindowShowing(notice.object()))
            my_Movie_Display_ActionFilter(window, mcActionGoToTime, 0);
    });
}
