#include "full_screen.h"

#include "core/flags.h"
#include "core/input_state.h"
#include "core/window_types.h"
#include "drawing/movie_drawings.h"
#include "movie/full_screen_cover.h"
#include "movie/full_screen_notices.h"
#include "movie/presentation_geometry.h"
#include "movie/text_track_layers.h"
#include "movie/track_offsets.h"
#include "moviewindow/controller_window.h"
#include "full_screen_display.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/clock.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/events.h"
#include "ui/windows/best_screen.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/windows/front_windows.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/window_below_toolbar.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <vector>


SInt32 g_PALISADE__EXIT_FULL_SCREEN = 0;

namespace {

constexpr UInt16 kEscapeKeyCode = 0x35;
constexpr UInt16 kSpaceKeyCode = 0x31;
constexpr UInt16 kWKeyCode = 0x0D;
constexpr UInt16 kQKeyCode = 0x0C;
constexpr UInt16 kIKeyCode = 0x22;
constexpr UInt16 kOKeyCode = 0x1F;
constexpr double kNearTheEnd = 0.1;   // seconds: a movie this close to its end starts again
constexpr double kWindowCheckDelay = 0.01;
constexpr double kLongestKeyRelease = 2;   // seconds
constexpr double kKeyReleaseWait = 0.01;

NSRect presentationFrame()
{
    const SInt32 chosen = q_full_screen();
    if (chosen < 0)
        return NSMakeRect(0, 0, 640, 480);
    return platform::screens().screens()[static_cast<size_t>(chosen)].frame;
}

// The movie placed by the presentation option within the screen above the display's controller
// bar, which stays at the foot of the screen; the picture fills the option's rectangle (stretched
// for full screen, 4 x 3 and 16 x 9) and the view's own controller is hidden.
void placeMovie(Movie_Display_Class__& display)
{
    if (!display.qt_Movie_View)
        return;
    display.qt_Movie_View->setControllerVisible(false);
    display.qt_Movie_View->setPreservesAspectRatio(false);
    FULL_SCREEN__Position_Movie_in_centre_of_Window_using_Movie_Presentation_Options(display.window_Ref_MD,
                                                                                    display.q_Movie_MD, nullptr);
}

bool endsPresentation(UInt16 keyCode, UInt32 modifiers)
{
    if (keyCode == kEscapeKeyCode)
        return !(modifiers & controlKey);
    if (keyCode == kWKeyCode || keyCode == kQKeyCode)
        return (modifiers & cmdKey) != 0;
    return keyCode == kSpaceKeyCode && (modifiers & optionKey);
}

// A window's place before the presentation.
struct RememberedPosition {
    NSInteger windowNumber;
    Point topLeft;
};

std::vector<RememberedPosition> g_window_position_classes;

void rememberWindowPositions()
{
    g_window_position_classes.clear();
    for (NSWindow* window : NSWindow::windows()) {
        Rect bounds{};
        std::ignore = GetWindowBounds(window->windowRef_(), kWindowContentRgn, &bounds);
        g_window_position_classes.push_back({window->windowNumber(), {bounds.top, bounds.left}});
    }
}

// Waits, within a bound, until the key that ends the presentation is released: its release must
// reach the presentation's window, since no window takes it once that one is gone, and the key
// would read as held ever after.
void waitForRelease(UInt16 keyCode)
{
    const double until = platform::clock().uptimeSeconds() + kLongestKeyRelease;
    while (Key_Is_Down(keyCode) && platform::clock().uptimeSeconds() < until)
        platform::eventPump().dispatchNextEvent(kKeyReleaseWait);
}

}  // namespace

SInt32 Restore_All_window_positions()
{
    for (const RememberedPosition& remembered : g_window_position_classes) {
        NSWindow* window = NSWindow::windowWithWindowNumber(remembered.windowNumber);
        if (window && windowType_F(window->windowRef_()) != FLOATING_OBJECT_WINDOW)
            MoveWindow(window->windowRef_(), remembered.topLeft.h, remembered.topLeft.v, false);
    }
    g_window_position_classes.clear();
    return 0;
}

bool KQFullScreenProcessCustomEditInstanceEvents(UInt16 keyCode, UInt32 modifiers)
{
    if (!(modifiers & controlKey) || (keyCode != kIKeyCode && keyCode != kOKeyCode))
        return false;
    const bool extend = (modifiers & shiftKey) != 0;
    if (keyCode == kIKeyCode)
        extend ? MENU__Mark_In_Extend() : MENU__Mark_In();
    else
        extend ? MENU__Mark_Out_Extend() : MENU__Mark_Out();
    return true;
}

void KQMovieCopyAudioMutingSettings(QTMovie* source, QTMovie* destination)
{
    if (!source || !destination || !source->quickTimeMovie() || !destination->quickTimeMovie())
        return;
    for (SInt32 n = 1;; ++n) {
        const Track from = Get_Nth_Track_of_Type(source->quickTimeMovie(), SoundMediaType, n, 0);
        const Track to = Get_Nth_Track_of_Type(destination->quickTimeMovie(), SoundMediaType, n, 0);
        if (!from || !to)
            return;
        if (GetTrackDuration(to) > 0 && GetTrackDuration(from) != 0) {
            SetTrackEnabled(to, GetTrackEnabled(from));
            SetTrackVolume(to, GetTrackVolume(from));
        }
    }
}

void KQFullScreenSetSameActiveMovieSegments(QTMovie* source, QTMovie* destination)
{
    const Movie from = source ? source->quickTimeMovie() : nullptr;
    const Movie to = destination ? destination->quickTimeMovie() : nullptr;
    if (!from || !to || GetMovieTimeScale(from) <= 0 || GetMovieTimeScale(to) <= 0)
        return;
    const auto seconds = [](Movie movie, TimeValue value) { return double(value) / GetMovieTimeScale(movie); };
    if (seconds(from, GetMovieDuration(from)) != seconds(to, GetMovieDuration(to)))
        return;
    TimeValue fromStart = 0, fromLength = 0, toStart = 0, toLength = 0;
    GetMovieActiveSegment(from, &fromStart, &fromLength);
    GetMovieActiveSegment(to, &toStart, &toLength);
    if (seconds(from, fromStart) == seconds(to, toStart) && seconds(from, fromLength) == seconds(to, toLength))
        return;
    const double scale = GetMovieTimeScale(to);
    SetMovieActiveSegment(to, fromStart < 0 ? -1 : static_cast<TimeValue>(std::llround(seconds(from, fromStart) * scale)),
                          static_cast<TimeValue>(std::llround(seconds(from, fromLength) * scale)));
}

WindowRef presentMovieFullScreen(QTMovie* qtMovie, Movie movie, SInt32)
{
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    const Movie given = qtMovie ? qtMovie->quickTimeMovie() : movie;
    const bool fromInstanceEdit = windowType_F(FrontWindow()) == INSTANCE_EDIT_POPUP_MOVIE_WINDOW;
    if (g_FULL_SCREEN__MOVIES_ON || !given || GetMovieDuration(given) <= 0 ||
        MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0) != 0)
        return nullptr;
    rememberWindowPositions();
    // The movie's pictures are decoded while the window is being made.
    platform::media::moviePictures(given);
    const bool switched = KQFullScreenDisplayWillPresent(q_full_screen() + 1);
    Movie_Display_Class__* display = Movie_Display_Object(ref);
    display->variation = MOVIE_DISPLAY_FULL_SCREEN;
    display->full_Screen = true;
    // The presentation plays a private copy, at the presented movie's time, with its chapters'
    // drawings, its sound muting and, from an instance edit movie, its active segment.
    CFRef<QTMovie*> home = CFRef<QTMovie*>::retain(qtMovie);
    if (!home)
        home = CFRef<QTMovie*>::adopt(new QTMovie(movie, ""));
    const CFRef<QTMovie*> shown = CFRef<QTMovie*>::adopt(home->copy());
    QTMovie_KQMovieDrawings::kq_takeChapterInfoFrom(shown.get(), home.get());
    if (fromInstanceEdit)
        KQFullScreenSetSameActiveMovieSegments(home.get(), shown.get());
    SetMovieTimeValue(shown->quickTimeMovie(),
                      static_cast<TimeValue>(std::llround(GetMovieTime(given, nullptr) * double(GetMovieTimeScale(shown->quickTimeMovie()))
                                                          / std::max<TimeScale>(GetMovieTimeScale(given), 1))));
    display->presented_Movie = home;
    display->QTMOVIE__Attach_Movie_to_Window(shown.get(), shown->quickTimeMovie(), 1, 1, nullptr);
    KQMovieCopyAudioMutingSettings(home.get(), shown.get());
    window->setStyleMask(NSWindowStyleMaskBorderless);
    // Above every other window, yet not modal: its own keys (Escape) and the code windows raised
    // over it for full-screen coding take input.
    window->setLevel(NSStatusWindowLevel);
    const NSRect frame = presentationFrame();
    window->setFrame_display(frame, true);
    placeMovie(*display);
    if (!switched)
        KQFadeInFullScreenPresentation(window);
    g_FULL_SCREEN__MOVIES_ON = 1;
    g_PALISADE__EXIT_FULL_SCREEN = 0;
    HideFloatingWindows_for_FULL_SCREEN_Movies();
    window->makeKeyAndOrderFront();
    const Movie presented = shown->quickTimeMovie();
    if (GetMovieTime(presented, nullptr) + GetMovieTimeScale(presented) * kNearTheEnd >= GetMovieDuration(presented))
        shown->gotoBeginning();
    if (Find_TEXT_Track_with_LAYER(presented, kTextLayerPlaybackRate))
        display->Timer_custom_playback_rate_start();
    KQFullScreenDisplayDidPresent();
    shown->play();
    KQPostMovieDidEnterFullScreen(shown.get());
    return ref;
}

SInt32 FULL_SCREEN__Position_Movie_in_centre_of_Window_using_Movie_Presentation_Options(WindowRef window, Movie movie,
                                                                                        Rect* rect)
{
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host || !movie)
        return 0;
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display || !display->qt_Movie_View) {
        platform::developerLog(platform::LogLevel::Note, "movie/full_screen", "centring a movie: not a movie display window");
        return 0;
    }
    const NSSize size = host->frame().size;
    const Rect port{0, 0, static_cast<SInt16>(size.height - kMovieControllerBarHeight), static_cast<SInt16>(size.width)};
    Rect placed{};
    FULL_SCREEN__Get_Presentation_Rect_using_Movie_Presentation_Options__1012(port, movie, placed);
    if (placed.right <= placed.left || placed.bottom <= placed.top)
        return 0;
    display->movie_Width = placed.right - placed.left;
    display->movie_Height = placed.bottom - placed.top;
    display->QTMOVIE__Reposition_Movie_and_Controller();
    display->qt_Movie_View->setFrameOrigin({static_cast<CGFloat>(placed.left), size.height - placed.bottom});
    if (rect)
        *rect = placed;
    return 0;
}

bool FULL_SCREEN__Handle_Key(WindowRef window, UInt16 keyCode, UInt32 modifiers)
{
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display || !display->full_Screen)
        return false;
    if (KQFullScreenProcessCustomEditInstanceEvents(keyCode, modifiers))
        return true;
    if (!endsPresentation(keyCode, modifiers))
        return false;
    if (display->qt_Movie_MD)
        display->qt_Movie_MD->stop();
    waitForRelease(keyCode);
    if (NSWindow* host = NSWindow::fromWindowRef(window))
        host->close();
    if (keyCode == kQKeyCode)
        if (NSResponder* delegate = NSMenu::actionResponder())
            delegate->tryToPerform_with(CFSTR("terminate:"), nullptr);
    return true;
}

void KQSetAKeyWindowIfRequired()
{
    if (NSWindow::keyWindow())
        return;
    if (NSWindow* front = FrontVisibleNonFloatingWindowOfAnyType())
        WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(front->windowRef_());
}

void KQCheckAllSreadSheetsAndMOsAreBelowMenuBarAndOnBestScreen40917()
{
    for (NSWindow* window : NSWindow::windows()) {
        const SInt32 type = windowType_FB(window);
        if (type != SPREAD_SHEET_WINDOW && type != MOVIE_ORGANISER_WINDOW)
            continue;
        WINDOW__Move_Window_below_TOOLBAR_If_Necessary(window);
        WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(window, window->windowRef_());
    }
}

void KQFullScreenMovieFinished()
{
    g_PALISADE__EXIT_FULL_SCREEN = 0;
    Restore_All_window_positions();
    KQSetAKeyWindowIfRequired();
    NSTimer::scheduledTimerWithTimeInterval(kWindowCheckDelay, false, [](NSTimer*) {
        KQCheckAllSreadSheetsAndMOsAreBelowMenuBarAndOnBestScreen40917();
    });
}
