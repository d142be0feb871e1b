// The movie display window object: creation and registration, construction and destruction, and
// its small members.
#include "movie_display.h"

#include "movie/services.h"
#include "moviewindow/services.h"
#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/full_screen_notices.h"
#include "movie/playing.h"
#include "controller_window.h"
#include "movie_cascade.h"
#include "movie_overlay_window.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/fullscreen/full_screen_display.h"
#include "moviewindow/fullscreen/full_screen_handover.h"
#include "movie_opening.h"
#include "movie_segments.h"
#include "movie_window_sizes.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/string.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/drawing_helpers.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

SInt16 g_MOVIE_DISPLAY_RIBBON_HEIGHT = 20;
bool g_MOVIE_DISPLAY_uses_QTMovies = false;
SInt32 g_OVERLAY_TEXT_block_access = 0;

namespace {

constexpr CFTypeID kCocoaCompanionTypeID = 0x4D44434F;   // 'MDCO'
constexpr SInt16 kWindowLeft = 30;
constexpr SInt16 kWindowWidth = 370;
constexpr SInt16 kWindowHeight = 300;
constexpr SInt16 kBelowToolbar = 23;
constexpr double kTimeDisplayStartDelay = 1.0;
constexpr double kTimeDisplayInterval = 0.5;
constexpr double kChapterRedrawDelays[] = {0.5, 2.0};
constexpr SInt32 kStripGap = 15;
constexpr SInt32 kZoomExtraHeight = 19;
constexpr RGBColor kBlack{0, 0, 0};

CFStringRef copyUniqueWindowName()
{
    static int counter = 0;
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %d"), KQTranslate(CFSTR("Movie"), CFSTR("window title")),
                                    ++counter);
}

// Runs work after a delay with the object of the host window, when both still exist.
void afterDelayWithObject(double seconds, NSWindow* host, std::function<void(Movie_Display_Class__*)> work)
{
    const NSInteger number = host->windowNumber();
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [number, work = std::move(work)](NSTimer*) {
        NSWindow* window = NSWindow::windowWithWindowNumber(number);
        if (Movie_Display_Class__* object = window ? Movie_Display_Object(window->windowRef_()) : nullptr)
            work(object);
    });
}

void deleteTemporaryFile(const FSSpec& spec)
{
    if (spec.name[0] == 0)
        return;
    FSRef ref{};
    if (FSSpec_to_FSRef(&spec, &ref) != 0)
        return;
    std::error_code error;
    if (!std::filesystem::remove(CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&ref)), error))
        Bug(CFSTR("Movie display: a temporary movie file could not be deleted"));
}

// The movie view's side of a window object.
class MovieDisplayViewObject : public MovieViewWindowObject {
public:
    explicit MovieDisplayViewObject(Movie_Display_Class__& display) : display_(display) {}

    QTMovie* qtMovie() const override { return display_.qt_Movie_MD.get(); }
    void dragMovie(const NSEvent* event) override { display_.DRAG__Movie_64_32(event); }
    bool synchronising() const override { return display_.synchronising; }
    void setWasPlaying(bool playing) override { display_.was_Playing = playing; }
    double lastRate() const override { return display_.last_Rate; }
    void setLastRate(double rate) override { display_.last_Rate = rate; }
    bool fullScreen() const override { return display_.full_Screen; }
    bool tabbingToNextInstance() const override { return display_.tabbing_To_Next_Instance; }
    void setTabbingToNextInstance(bool tabbing) override { display_.tabbing_To_Next_Instance = tabbing; }
    void insertMovie(QTMovie* inserted) override { ::insertMovie(display_, inserted); }
    UInt32 lastTimeDrawnInMovie() const override { return static_cast<UInt32>(display_.last_Time_Drawn_In_Movie); }
    void setLastTimeDrawnInMovie(UInt32 ticks) override { display_.last_Time_Drawn_In_Movie = ticks; }
    void drawCurrentTimeInMovie() override
    {
        Rect box{};
        Draw_Current_Time_Movie_Display__v2_710(display_.window_Ref_MD, box, 0);
    }
    void positionThumb() override
    {
        KQMovieControllerOverlayNSWindow* bar = display_.c_controller_Overlay_Window;
        if (KQMovieControllerThumbNSWindow* thumb = bar ? bar->getKQMovieControllerThumbNSWindow() : nullptr)
            thumb->positionWindowThumb();
    }

private:
    Movie_Display_Class__& display_;
};

void stopTimer(CFRef<NSTimer*>& timer)
{
    if (timer)
        timer->invalidate();
    timer = {};
}

}  // namespace

Movie_Display_Cocoa_Class::~Movie_Display_Cocoa_Class()
{
    stopLinkTimer();
    stopPlaybackTimer();
    stopTimeDisplayTimer();
}

CFTypeID Movie_Display_Cocoa_Class::typeID() const
{
    return kCocoaCompanionTypeID;
}

void Movie_Display_Cocoa_Class::stopLinkTimer()
{
    stopTimer(c_nsTimer__linked_to_source_instances);
}

void Movie_Display_Cocoa_Class::stopPlaybackTimer()
{
    stopTimer(playback_timer);
}

void Movie_Display_Cocoa_Class::stopTimeDisplayTimer()
{
    stopTimer(timer_update_movie_time_403);
}

Movie_Display_Class__::Movie_Display_Class__()
    : c_Cocoa_MD(CFRef<Movie_Display_Cocoa_Class*>::adopt(new Movie_Display_Cocoa_Class)),
      movieViewObject_(std::make_unique<MovieDisplayViewObject>(*this))
{
    ribbon_Height = g_MOVIE_DISPLAY_RIBBON_HEIGHT;
}

Movie_Display_Class__::~Movie_Display_Class__()
{
    if (terminating)
        return;
    Timer_Finish_timer_update_movie_time_403();
    terminating = true;
    if (full_Screen) {
        KQFullScreenDisplayWillFinish(c_ns_Window_MD, KQDontExitFullScreenMode());
        g_FULL_SCREEN__MOVIES_ON = 0;
        Show_ALL_FloatingWindows();
        Draw_Content_ALL_Floating_dialogs();
    }
    if (c_controller_Overlay_Window) {
        c_controller_Overlay_Window->setAlphaValue(0);
        c_controller_Overlay_Window->finishUp();
        c_controller_Overlay_Window = nullptr;
    }
    KQMovieOverlayWindowController::dismiss(c_movie_Overlay, c_ns_Window_MD);   // the host may be closing
    if (speed_Window_Ref)
        DisposeWindow(speed_Window_Ref);
    speed_Window_Ref = nullptr;
    g_OVERLAY_TEXT_block_access = 1;
    overlay_Text_Off = 1;
    if (qt_Movie_MD)
        qt_Movie_MD->stop();
    if (full_Screen && presented_Movie && presented_Movie->quickTimeMovie() && q_Movie_MD) {
        // The window the movie came from takes the time the presentation reached.
        const Movie home = presented_Movie->quickTimeMovie();
        SetMovieTimeValue(home, static_cast<TimeValue>(std::llround(GetMovieTime(q_Movie_MD, nullptr) * double(GetMovieTimeScale(home))
                                                                    / std::max<TimeScale>(GetMovieTimeScale(q_Movie_MD), 1))));
    }
    presented_Movie = {};
    if (qt_Movie_View) {
        qt_Movie_View->Remove_movie_notifications();
        qt_Movie_View->setMovie(nullptr);
        qt_Movie_View->removeFromSuperview();
        qt_Movie_View = nullptr;
    }
    if (!qt_Movie_MD)
        DisposeMovie(q_Movie_MD);
    qt_Movie_MD = {};
    q_Movie_MD = nullptr;
    if (c_ns_Window_MD)
        WINDOW_LIST_PRV__Remove_Window(c_ns_Window_MD);
    if (c_overlay_Child_Window) {
        c_overlay_Child_Window->close();
        c_overlay_Child_Window = nullptr;
    }
    if (c_ns_Window_MD) {
        c_ns_Window_MD->setDelegate(nullptr);
        WINDOW__DisposeWindow_Safely(c_ns_Window_MD, window_Ref_MD);
    }
    c_ns_Window_MD = nullptr;
    window_Ref_MD = nullptr;
    if (temp_Movie_File_Exists && !keep_Temp_Movie_File)
        deleteTemporaryFile(temp_Movie_FSSpec);
    if (!keep_Temp_Text_Movies) {
        deleteTemporaryFile(temp_movie_on_disk_for_IN_MOVIE_STRINGS);
        deleteTemporaryFile(c_FSSpec_temp_movie_on_disk_for_TEXT_TRACKS);
        deleteTemporaryFile(c_FSSpec_temp_movie_on_disk_for_STATIC_TEXT_v2_Movie);
    }
    if (c_Cocoa_MD) {
        c_Cocoa_MD->stopLinkTimer();
        c_Cocoa_MD->stopPlaybackTimer();
    }
    c_Cocoa_MD = {};
    setMarkerProportions({});
    g_OVERLAY_TEXT_block_access = 0;
    if (full_Screen) {
        movieWindowServices().endFullScreenCoding();
        KQFullScreenDisplayDidFinish();
        KQPostMovieDidExitFullScreen();
        KQFullScreenMovieFinished();
    }
}

void Movie_Display_Class__::windowWillClose(NSWindow* window)
{
    if (window != c_ns_Window_MD || terminating)
        return;
    // The window is closing already: the destructor must not close it again.
    WINDOW_LIST_PRV__Remove_Window(c_ns_Window_MD);
    c_ns_Window_MD->setDelegate(nullptr);
    c_ns_Window_MD = nullptr;
    window_Ref_MD = nullptr;
    delete this;
}

namespace {

}  // namespace

bool Movie_Display_Class__::mayCloseAfterSaveQuestion()
{
    if (!needs_Save)
        return true;
    const CFRef<CFStringRef> title = c_ns_Window_MD ? CFRef<CFStringRef>::retain(c_ns_Window_MD->title()) : CFRef<CFStringRef>();
    const SInt32 answer = Do_Save_Changes_yes_no_cancel_Dialog(title ? title.get() : CFSTR(""));
    if (answer == kSaveChangesNo)
        return true;
    const auto saveAs = movieWindowServices().saveMovieDisplayAs;
    if (answer == kSaveChangesYes && saveAs && saveAs(c_ns_Window_MD, window_Ref_MD) == 0 && !needs_Save)
        return true;
    g_Done_so_QUIT = 0;
    g_Cancel_Button_clicked = 1;
    return false;
}

bool Movie_Display_Class__::windowShouldClose(NSWindow* sender)
{
    return sender != c_ns_Window_MD || terminating || mayCloseAfterSaveQuestion();
}

SInt32 Movie_Display_Class__::Dispose_Movie_Display_Window_with_SaveAs_Check()
{
    if (!mayCloseAfterSaveQuestion())
        return 0;
    delete this;
    return 1;
}

SInt32 Movie_Display_Class__::Get_Centre_Strip_of_Movie_Display(Rect& r)
{
    Rect port{};
    GetWindowPortBounds(window_Ref_MD, &port);
    r.top = static_cast<SInt16>(ribbon_Height + 2);
    r.left = port.left;
    r.right = port.right;
    r.bottom = static_cast<SInt16>(port.bottom - strip_Height - kStripGap);
    return r.left;
}

void Movie_Display_Class__::Get_Zoom_Rect_for_movie_Display_Window(Rect& r)
{
    Rect content{};
    if (window_Ref_MD)
        std::ignore = GetWindowBounds(window_Ref_MD, kWindowContentRgn, &content);
    r.top = std::max<SInt16>(content.top, 0);   // the menu bars are inside the windows here
    r.left = content.left;
    r.bottom = static_cast<SInt16>(r.top + ribbon_Height + movie_Height + strip_Height + kZoomExtraHeight);
    r.right = static_cast<SInt16>(r.left + std::max(movie_Width + 2, minimum_Width));
}

SInt32 Movie_Display_Class__::Timer_Start_timer_update_movie_time_403()
{
    if (terminating || !NSWindow::isLive(c_ns_Window_MD))
        return -1;
    if (!c_Cocoa_MD) {
        Bug(CFSTR("Movie display: no timer companion"));
        return -1;
    }
    c_Cocoa_MD->stopTimeDisplayTimer();
    const NSInteger number = c_ns_Window_MD->windowNumber();
    c_Cocoa_MD->timer_update_movie_time_403 = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(kTimeDisplayInterval, true, [number](NSTimer*) {
            NSWindow* window = NSWindow::windowWithWindowNumber(number);
            Movie_Display_Class__* object = window ? Movie_Display_Object(window->windowRef_()) : nullptr;
            if (!object)
                return;
            object->drawCustomMovieControllerWithChapterMarkersAndThumb();
            NSNotificationCenter::defaultCenter()->postNotificationName(KQMovieDisplayTimeTickNotification, window);
            object->MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
            if (object->full_Screen)
                Movie_Display_Cocoa_Class::hide_cursor_if_at_bottom_of_screen(window);
        }));
    return 0;
}

SInt32 Movie_Display_Class__::Timer_Finish_timer_update_movie_time_403()
{
    if (c_Cocoa_MD)
        c_Cocoa_MD->stopTimeDisplayTimer();
    return 0;
}

CFRef<NSTimer*> MOVIE_DISPLAY__Schedule_Repeating_Timer(const Movie_Display_Class__& display, double interval,
                                                        SInt32 (*tick)(Movie_Display_Class__&))
{
    const NSInteger number = display.c_ns_Window_MD->windowNumber();
    return CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(interval, true, [number, tick](NSTimer*) {
        NSWindow* window = NSWindow::windowWithWindowNumber(number);
        if (Movie_Display_Class__* object = window ? Movie_Display_Object(window->windowRef_()) : nullptr)
            tick(*object);
    }));
}

Movie_Display_Class__* Movie_Display_Object(WindowRef window)
{
    if (!window || windowType_BASE(window) != MOVIE_DISPLAY_WINDOW)
        return nullptr;
    return static_cast<Movie_Display_Class__*>(Object_Ptr_BASE(window, MOVIE_DISPLAY_WINDOW));
}

namespace {

void clickInContent(NSWindow* window, const NSEvent* event)
{
    Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
    if (!display)
        return;
    display->Handle_Cocoa_Click_in_Content(event);
    if (auto* host = NSWindow_Carbon_replacement_YL::of(window->windowRef_()))
        host->draw_Content();
}

SInt32 makeMovieDisplayWindow(NSWindow*& window, WindowRef& windowRef, SInt32 offset)
{
    const SInt16 top = static_cast<SInt16>(Get_ToolBar_bottom_Global() + kBelowToolbar);
    const SInt16 left = static_cast<SInt16>(kWindowLeft + offset);
    const CFRef<CFStringRef> title = CFRef<CFStringRef>::adopt(copyUniqueWindowName());

    auto* object = new Movie_Display_Class__;
    g_MOVIE_DISPLAY_uses_QTMovies = true;
    auto* host = new NSWindow_Carbon_replacement_YL(NSMakeRect(0, 0, kWindowWidth, kWindowHeight),
                              NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable);
    object->c_ns_Window_MD = host;
    object->window_Ref_MD = host->windowRef_();
    NSWindow_setContentView(host, CFRef<NSView*>::adopt(new MovieIconRibbonContentView(
                                      NSMakeRect(0, 0, kWindowWidth, kWindowHeight), clickInContent))
                                      .get());
    // Set up first, then registered: the deferred background colour finds the window's type.
    host->set_up_nswindow();
    host->setDelegate(object);
    host->setInspectorFocusOwnerQuery([host]() -> NSObject* {
        const Movie_Display_Class__* display = Movie_Display_Object(host->windowRef_());
        return display ? KQMovieOverlayInspectorFocusOwner(display->c_movie_Overlay.get()) : nullptr;
    });
    window = host;

    object->c_controller_Overlay_Window = KQMovieControllerOverlayNSWindow::createKQMovieControllerOverlayNSWindow(host);
    auto* child = new NSWindow__no_display_event_YL(NSMakeRect(0, 800, 300, 100), NSWindowStyleMaskBorderless);
    child->setWindowType(NSWindow__no_display_event_YL::kOverlayTextWindowType);
    child->c_parent_nsWindow = host;
    child->setLevel(NSFloatingWindowLevel);
    child->setAlphaValue(0.8);
    child->setOpaque(false);
    object->c_overlay_Child_Window = child;

    windowRef = host->windowRef_();
    object->c_controller_Overlay_Window->setAlphaValue(0);
    host->setContentColor(kBlack);
    std::ignore = SetWindowTitleWithCFString(windowRef, title.get());
    MoveWindow(windowRef, left, top, false);
    SizeWindow(windowRef, kWindowWidth, kWindowHeight, false);
    if (WINDOW_LIST_PRV__Add_Window(host, MOVIE_DISPLAY_WINDOW, object, MOVIE_DISPLAY_WINDOW) != 1) {
        delete object;
        window = nullptr;
        windowRef = nullptr;
        return -1;
    }
    object->c_controller_Overlay_Window->updatePosition();
    object->Timer__update_displays_linked_to_source_instances__START_TIMER();
    followUserResizesOfMovieWindows();

    afterDelayWithObject(kTimeDisplayStartDelay, host, [](Movie_Display_Class__* display) {
        if (!display->terminating && display->c_Cocoa_MD)
            display->Timer_Start_timer_update_movie_time_403();
    });
    for (double delay : kChapterRedrawDelays) {
        afterDelayWithObject(delay, host, [](Movie_Display_Class__* display) {
            if (display->c_controller_Overlay_Window)
                display->c_controller_Overlay_Window->redraw_chapters();
        });
    }
    return 0;
}

}  // namespace

void registerMovieDisplayMakers()
{
    movieServices().displayWindows = {
        .state_of_window = [](WindowRef window) -> Movie_Display_State* { return Movie_Display_Object(window); },
        .make_window = makeMovieDisplayWindow,
        .open_movie_file = openMovieFileInNewDisplayWindow,
        .present_full_screen = presentMovieFullScreen,
        .exit_full_screen = KQExitFullScreenMode,
        .arrange_numbered = arrangeNumberedMovieDisplayWindows,
    };
}

void registerMovieDisplayWindows()
{
    // A display brought back from the Dock shows its overlay text again: the cleared overlay
    // window is told to display, which has the display draw it.
    static const NSNotificationCenter::Token deminiaturised = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowDidDeminiaturizeNotification, nullptr, [](const NSNotification& notice) {
            const auto* window = static_cast<const NSWindow*>(notice.object());
            Movie_Display_Class__* display = Movie_Display_Object(const_cast<NSWindow*>(window)->windowRef_());
            if (!display || !NSWindow::isLive(display->c_overlay_Child_Window))
                return;
            CG__Clear_Window_Contents(display->c_overlay_Child_Window);
            display->c_overlay_Child_Window->display();
        });
    (void)deminiaturised;
}

SInt32 Movie_Display_Class__::DRAG__Movie_64_32(const NSEvent* event)
{
    return qt_Movie_View ? qt_Movie_View->dragMovieFile(qt_Movie_MD.get(), event) : 0;
}
