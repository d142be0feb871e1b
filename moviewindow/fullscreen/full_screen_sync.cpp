#include "full_screen_sync.h"

#include "core/flags.h"
#include "core/time.h"
#include "core/window_types.h"
#include "movie/instance_text_tracks.h"
#include "movie/movie_control.h"
#include "movie/text_track_layers.h"
#include "movie/timecode.h"
#include "full_screen_time_overlay.h"
#include "full_screen.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/cursor_hiding.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "ui/windows/front_windows.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <cmath>

const CFStringRef NOTIFICATION__FULL_SCREEN_Movie_Time = CFSTR("NOTIFICATION__FULL_SCREEN_Movie_Time");

namespace {

constexpr double kOutOfStep = 0.01;
constexpr double kAhead = 0.001;
constexpr double kStopOthersEvery = 2.0;
constexpr double kStopOthersAfter = 0.2;
constexpr double kDisplaySyncAfter = 0.01;
constexpr double kTimeNoticeEvery = 0.01;
constexpr SInt32 kStandingTimeNoticeEvery = 50;
constexpr UInt32 kCursorCheckTicks = 10;
// How long the pointer rests over the playing presentation before it is hidden.
constexpr double kCursorRestSeconds = 2.0;

double lastStopOthers = -1e9;
double lastSynchronisation = -1;

void noteSync(const char* text)
{
    platform::developerLog(platform::LogLevel::Note, "movie/full_screen_sync", "%s", text);
}

double secondsOf(Movie movie)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    return scale > 0 ? static_cast<double>(GetMovieTime(movie, nullptr)) / scale : 0;
}

void after(double seconds, std::function<void()> work)
{
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [work = std::move(work)](NSTimer*) { work(); });
}

// Runs 0.2 s after it was scheduled: while the presentation runs, the movies that move in other
// movie windows stop. A presentation that has ended by then leaves alone the movies started since.
void stopOtherMovies()
{
    WindowRef presentation = FULL_SCREEN__Presentation_Window();
    if (!presentation)
        return;
    const Movie_Display_Class__* shown = Movie_Display_Object(presentation);
    const Movie presented = shown ? shown->q_Movie_MD : nullptr;
    for (NSWindow* window : NSWindow::windows()) {
        const WindowRef ref = window->windowRef_();
        const SInt32 type = windowType_F(ref);
        if (!MOVIE__Is_Movie_Window_Type(type) || MOVIE__Is_Full_Screen_Display(ref))
            continue;
        const MovieWindowMovies movies = MOVIE__Movies_of_Window(ref);
        if (movies.movie && movies.movie != presented)
            KQ_stop_movie_if_required(movies.qtMovie);
    }
}

bool presentationKind(SInt32 variation)
{
    return variation == MOVIE_DISPLAY_FULL_SCREEN || variation == MOVIE_DISPLAY_FULL_SCREEN_SPLICED
           || variation == MOVIE_DISPLAY_FULL_SCREEN_OVERLAID || variation == MOVIE_DISPLAY_FULL_SCREEN_ALL_FRAMES;
}

double minimumInterval(UInt32 modifiers)
{
    if (modifiers & shiftKey)
        return 0.25;
    if (modifiers & controlKey)
        return 1.0;
    return 0.03;
}

// The home window follows the presentation: an instance edit movie or a movie display on another
// screen takes its time; a source movie window's timeline pages after it.
void followPresentation(Movie_Display_Class__& display, bool force)
{
    const WindowRef home = display.synchronized_Window;
    const MovieWindowMovies movies = MOVIE__Movies_of_Window(home);
    switch (windowType_F(home)) {
    case INSTANCE_EDIT_POPUP_MOVIE_WINDOW:
        KQFullScreenSetTheSynchronizedTime(display.qt_Movie_MD.get(), movies.qtMovie, force);
        break;
    case MOVIE_DISPLAY_WINDOW:
        if (platform::screens().screens().size() >= 2
            && Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"),
                                                            CFSTR("Synchronize_source_movies_with_full_screen_movie"))) {
            const WindowRef master = display.window_Ref_MD;
            after(kDisplaySyncAfter, [master, home, force] {
                KQ_FULL_SCREEN_Handle_SYNCHRONIZATION_with_Movie_Display(master, home, force);
            });
        }
        break;
    case SOURCE_MOVIE_WINDOW:
        if (auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(home, SOURCE_MOVIE_WINDOW)))
            source->ScrollLeftOrRightIfZoomedInOnTimelineWhenPlayingFullScreen(
                display.c_ns_Window_MD, force ? 1 : 0, static_cast<SInt32>(platform::screens().screens().size()),
                Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"),
                                                             CFSTR("Synchronize_source_movies_with_full_screen_movie"))
                    ? 1
                    : 0);
        break;
    default:
        break;
    }
}

CFStringRef timeText(Movie movie, double seconds)
{
    const CFStringRef pane = CFSTR("Overlay text");
    CFStringRef text = nullptr;
    const SInt32 option =
        Quillmatch_Preferences::int_forPane_withKey(pane, CFSTR("Full_Screen_time_window__time_output_radio_button_options"));
    const bool wholeSeconds = Quillmatch_Preferences::bool_forPane_withKey(pane, CFSTR("Display_whole_seconds"));
    // Option 1: the time in the source movie of the instance playing, when the movie was made from instances.
    if (option == 1 && Find_TEXT_Track_with_LAYER(movie, kTextLayerInstanceStart))
        seconds += TEXT_TRACK__Get_Original_Instance_Start_Time_given_Movie_Time(seconds + 0.001, movie);
    if (option != 2 || TIMECODE__Get_Current_TimeCode_for_Movie_cf__805(movie, 1, text) != 0 || !text)
        Get_Formatted_Time_from_Seconds_cf__805(seconds, text, wholeSeconds);
    else if (wholeSeconds && CFStringGetLength(text) > 3) {
        CFStringRef whole = CFStringCreateWithSubstring(nullptr, text, CFRangeMake(0, CFStringGetLength(text) - 3));
        CFRelease(text);
        text = whole;
    }
    return text;
}

}  // namespace

void KQFullScreenSetTheSynchronizedTime(Movie master, Movie slave, bool force)
{
    if (!master || !slave)
        return;
    const double at = secondsOf(master);
    if (!force && std::fabs(at - secondsOf(slave)) <= kOutOfStep)
        return;
    SetMovieTimeValue(slave, static_cast<TimeValue>(std::llround((at + kAhead) * GetMovieTimeScale(slave))));
}

void KQFullScreenSetTheSynchronizedTime(QTMovie* master, QTMovie* slave, bool force)
{
    if (!master || !slave)
        return;
    if (master->quickTimeMovie() == slave->quickTimeMovie()) {
        noteSync("synchronisation: master and slave are one movie");
        return;
    }
    KQFullScreenSetTheSynchronizedTime(master->quickTimeMovie(), slave->quickTimeMovie(), force);
}

void KQ_FULL_SCREEN_Handle_SYNCHRONIZATION_with_Movie_Display(WindowRef master, WindowRef slave, bool force)
{
    Movie_Display_Class__* from = Movie_Display_Object(master);
    Movie_Display_Class__* to = Movie_Display_Object(slave);
    if (!from || !to)
        return;
    to->synchronising = true;
    KQFullScreenSetTheSynchronizedTime(from->qt_Movie_MD.get(), to->qt_Movie_MD.get(), force);
    to->drawCustomMovieControllerWithChapterMarkersAndThumb();
    to->synchronising = false;
}

void KQ_stop_movie_if_required(QTMovie* movie)
{
    if (movie && movie->rate() != 0)
        movie->setRate(0);
}

void KQ_FULL_SCREEN_Stop_any_OTHER_playing_movies()
{
    const double now = Secs();
    if (now - lastStopOthers < kStopOthersEvery)
        return;
    lastStopOthers = now;
    after(kStopOthersAfter, stopOtherMovies);
}

SInt32 FULL_SCREEN__Handle_SYNCHRONIZATION_with_slave_movie(WindowRef window, bool force)
{
    if (g_temp_disable_full_screen_movie_synching > 0) {
        --g_temp_disable_full_screen_movie_synching;
        return 0;
    }
    if (!g_FULL_SCREEN__MOVIES_ON)
        return 0;
    KQ_FULL_SCREEN_Stop_any_OTHER_playing_movies();
    const UInt32 modifiers = GetCurrentKeyModifiers();
    if (modifiers & optionKey)
        return 0;
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display || display->variation != MOVIE_DISPLAY_FULL_SCREEN || !display->synchronized_Window || !display->q_Movie_MD)
        return 0;
    const double now = Secs();
    if (lastSynchronisation < 0)
        lastSynchronisation = now;
    else if (!force && now - lastSynchronisation < minimumInterval(modifiers))
        return 0;
    lastSynchronisation = now;
    followPresentation(*display, force);
    lastSynchronisation = Secs();
    return 0;
}

SInt32 NOTIFICATION__post_FULL_SCREEN_Time_notification(NSWindow* host, WindowRef window, SInt32 kind)
{
    static double lastPostedAt = -1;
    static double lastPostedTime = -1;
    static SInt32 standingCalls = 0;
    if (!g_FULL_SCREEN__MOVIES_ON || !host || !NSWindow::isLive(host))
        return 0;
    const bool forced = kind == kFullScreenTimeNoticeForced;
    const double now = Secs();
    if (!forced && now - lastPostedAt < kTimeNoticeEvery)
        return 0;
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display || !display->q_Movie_MD || !presentationKind(display->variation))
        return 0;
    const double seconds = secondsOf(display->q_Movie_MD);
    if (!forced && seconds == lastPostedTime && ++standingCalls % kStandingTimeNoticeEvery != 0)
        return 0;
    lastPostedAt = now;
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(timeText(display->q_Movie_MD, seconds));
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &seconds));
    const void* keys[] = {CFSTR("movie_time__seconds"), CFSTR("movie_time_as_string")};
    const void* values[] = {number.get(), text.get()};
    const CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, text ? 2 : 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(NOTIFICATION__FULL_SCREEN_Movie_Time, nullptr, info.get());
    lastPostedTime = seconds;
    return 0;
}

WindowRef FULL_SCREEN__Presentation_Window()
{
    if (!g_FULL_SCREEN__MOVIES_ON)
        return nullptr;
    for (NSWindow* window : NSWindow::windows())
        if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()); display && display->full_Screen)
            return display->window_Ref_MD;
    return nullptr;
}

SInt32 FULL_SCREEN__Handle_Extra_Events()
{
    NSWindow* front = g_FULL_SCREEN__MOVIES_ON ? Front_Visible_NSWindow_Of_Type(MOVIE_DISPLAY_WINDOW) : nullptr;
    const Movie_Display_Class__* display = front ? Movie_Display_Object(front->windowRef_()) : nullptr;
    if (display && display->variation == MOVIE_DISPLAY_FULL_SCREEN)
        UpdateSystemActivity_();
    return 0;
}

SInt32 Obscure_Cursor_if_over_Window_and_playing_and_not_moved_cursor(NSWindow* window, WindowRef windowRef, Movie movie,
                                                                     double seconds)
{
    static UInt32 lastCheckTick = 0;
    static double lastCheckSeconds = 0;
    static double stillFor = 0;
    static Point lastPoint{};
    const UInt32 tick = platform::clock().ticks();
    if (tick - lastCheckTick < kCursorCheckTicks && lastCheckTick != 0)
        return 0;
    const double now = Secs();
    Point mouse{};
    GetGlobalMouse(&mouse);
    Rect bounds{};
    const bool over = window && windowRef && GetWindowBounds(windowRef, kWindowContentRgn, &bounds) == noErr &&
                      mouse.v >= bounds.top && mouse.v < bounds.bottom && mouse.h >= bounds.left && mouse.h < bounds.right;
    const bool still = mouse.v == lastPoint.v && mouse.h == lastPoint.h;
    stillFor = over && still && movie && GetMovieRate(movie) != 0 ? stillFor + (now - lastCheckSeconds) : 0;
    if (stillFor > seconds)
        NSCursor_setHiddenUntilMouseMoves(true);
    lastCheckTick = tick;
    lastCheckSeconds = now;
    lastPoint = mouse;
    return 0;
}

void FULL_SCREEN__Do_Presentation_Null_Events()
{
    const WindowRef window = FULL_SCREEN__Presentation_Window();
    FULL_SCREEN__Update_Time_Overlay(window);
    if (!window)
        return;
    if (g_PALISADE__EXIT_FULL_SCREEN) {
        g_PALISADE__EXIT_FULL_SCREEN = 0;
        if (NSWindow* host = NSWindow::fromWindowRef(window))
            host->close();
        return;
    }
    FULL_SCREEN__Handle_Extra_Events();
    if (const Movie_Display_Class__* display = Movie_Display_Object(window))
        Obscure_Cursor_if_over_Window_and_playing_and_not_moved_cursor(NSWindow::fromWindowRef(window), window,
                                                                       display->q_Movie_MD, kCursorRestSeconds);
    FULL_SCREEN__Handle_SYNCHRONIZATION_with_slave_movie(window, false);
    NOTIFICATION__post_FULL_SCREEN_Time_notification(NSWindow::fromWindowRef(window), window, 0);
}
