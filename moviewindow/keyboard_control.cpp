// Keyboard movie control: the window-situation test, the key handler and the arrow loops.
#include "keyboard_control.h"

#include "moviewindow/services.h"
#include "model/capture/legacy_capture_state.h"
#include "core/event_pump.h"
#include "core/input_state.h"
#include "core/time.h"
#include "core/window_types.h"
#include "movie/front_movie_start.h"
#include "movie/layer/half_frame_step.h"
#include "movie/playing.h"
#include "movie/movie_control.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "movie_display.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/text/text_view.h"
#include "platform/toolbox/events.h"
#include "movie/movie_stepping.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <cmath>

namespace {

enum : SInt8 {
    kHome = 1,
    kEnd = 4,
    kTab = 9,
    kEscape = 27,
    kLeft = 28,
    kRight = 29,
    kUp = 30,
    kDown = 31,
    kSpace = 32,
};

constexpr double kSecondPress = 0.4;
constexpr double kStopWait = 5.0 / 60.0;
constexpr double kFirstPassPace = 0.1;
constexpr double kEventWait = 0.1;

constexpr UInt16 kLeftArrowKeyCode = 123;
constexpr UInt16 kRightArrowKeyCode = 124;

bool sg_handling_key = false;
bool sg_right_arrow_running = false;
double sg_last_up_arrow_exit = 0;
// The presses of the left and the right arrow not yet stepped. Each press is one frame, also one
// that comes while a stepping loop runs: the loop reads the input between its steps.
SInt32 sg_unstepped_presses[2] = {0, 0};

SInt32& unsteppedPresses(bool forward)
{
    return sg_unstepped_presses[forward ? 1 : 0];
}

// Counts the event being handled when it is a press of an arrow (not a repeat of a held one).
void countArrowPress()
{
    const EventRef event = GetCurrentEvent();
    if (!event || GetEventClass(event) != kEventClassKeyboard || GetEventKind(event) != kEventRawKeyDown)
        return;
    if (event->keyCode == kLeftArrowKeyCode || event->keyCode == kRightArrowKeyCode)
        ++unsteppedPresses(event->keyCode == kRightArrowKeyCode);
}

// Takes one press of the arrow not yet stepped; false when there is none.
bool takeUnsteppedPress(bool forward)
{
    SInt32& presses = unsteppedPresses(forward);
    if (presses == 0)
        return false;
    --presses;
    return true;
}

void forgetUnsteppedPresses()
{
    sg_unstepped_presses[0] = sg_unstepped_presses[1] = 0;
}

bool firstResponderIsTextView(NSWindow* window)
{
    return window && dynamic_cast<NSTextView*>(window->firstResponder()) != nullptr;
}

bool controlHeld()
{
    return Control_Key() != 0;
}

// A spreadsheet cell is being typed into.
bool spreadsheetCellHasFocus(NSWindow* window)
{
    return firstResponderIsTextView(window) ||
           WINDOW__Kind(windowType_F(window->windowRef_())).textHasFocus(window->windowRef_());
}

// The candidate answer by the window's type (step 5 of the situation test).
SInt32 candidateByType(SInt8 key, NSWindow* window, bool editMovieOpen)
{
    const SInt32 type = windowType_FB(window);
    const bool arrows = key == kLeft || key == kRight || key == kUp || key == kDown;
    switch (type) {
    case MOVIE_DISPLAY_WINDOW:
    case SOURCE_MOVIE_WINDOW:
    case TIMELINE_WINDOW:
    case INSTANCE_EDIT_POPUP_MOVIE_WINDOW:
    case CAPTURE_VX2_WINDOW:
    case RECORDER_WINDOW:
    case RECORDER_WINDOW_CONTROLLER_WINDOW:
        return 1;
    case MOVIE_ORGANISER_WINDOW:
    case SPREAD_SHEET_WINDOW:
        if (controlHeld())
            return 0;
        if (key == kUp || key == kDown)
            return 1;
        return (key == kLeft || key == kRight) && editMovieOpen ? 1 : 0;
    case CODE_WINDOW_2:
        if ((key == kUp || key == kDown) && Option_Key())
            return 0;
        [[fallthrough]];
    case CODE_INPUT_WINDOW: {
        const SInt32 mode = frontCodingMode();
        return (mode == 1 || mode == 2) && (arrows || key == kSpace) ? 1 : 0;
    }
    default:
        return 0;
    }
}

bool windowLives(WindowRef window)
{
    return window && NSWindow::fromWindowRef(window);
}

WindowRef frontMovieWindow()
{
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie);
    return window;
}

void dispatchTwoEvents()
{
    core::handleNextEvent(kEventWait);
    core::handleNextEvent(kEventWait);
}

// One frame of the front movie in the direction, then the pause that the modifiers ask for.
void stepFrontMovie(bool forward)
{
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    if (!QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie) || !qtMovie)
        return;
    // Command and Option together step half a frame.
    const bool halfFrame =
        Command_Key_Real_Time() && Option_Key_Real_Time() && Step_Movie_Forward_BackWard_HALF_a_Frame(forward);
    if (!halfFrame)
        MOVIE__Move_QTMovie_Foward_Backward(forward ? 1 : 0, window, qtMovie, 0);
    if (Quick_Popup_Movie_class__* popup = Quick_Popup_Object(window))
        popup->KEY_DOWN_MOVIE_CONTROL__Edit_Instance_Movie___Step_Back_SpreadSheet_Row_if_necessary(forward ? 1 : 0);
    Pause(Get_PAUSE_given_Keyboard_combination(forward ? 1 : 0));
}

// The paced pause of the stepping loops: twice 0.1 s in pass 1, once in pass 2, then none.
void paceStepping(SInt32 pass)
{
    for (SInt32 i = 0; i < 3 - pass; ++i)
        Pause(kFirstPassPace);
}

// Handles one arrow-held loop; left ends also when the right arrow goes down or another movie
// window comes to the front.
SInt32 steppingLoop(bool forward, UInt8 keepGoing)
{
    MOVIE__Stop_All_Movies();
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie);
    const auto gone = [&] {
        return !windowLives(window) || !NSWindow::isLive(nsWindow) || (!forward && frontMovieWindow() != window);
    };
    for (SInt32 pass = 1;; ++pass) {
        if (gone())
            return 1;
        const bool pressed = takeUnsteppedPress(forward);
        if (pressed || (forward ? Right_Arrow_Key() : Left_Arrow_Key()))
            stepFrontMovie(forward);
        if (gone())
            return 1;
        KQRedrawMovieControllerAndMovieTime(nsWindow);
        paceStepping(pass);
        // The key state follows the input events, so the release must be read before asking.
        platform::eventPump().processPendingEvents();
        if (gone())
            return 1;
        const bool held = forward ? Right_Arrow_Key() || keepGoing || unsteppedPresses(true) > 0
                                  : (Left_Arrow_Key() || unsteppedPresses(false) > 0) && !Right_Arrow_Key();
        if (!held || !windowLives(window))
            break;
    }
    dispatchTwoEvents();
    return 0;
}

// The stepping loop of the direction, then those of the presses that came meanwhile; 1 when the
// movie window went away.
SInt32 stepForPresses(bool forward)
{
    for (;;) {
        const SInt32 gone = forward ? KQHandleRightArrowKeyDownForMovieControlFromKeyBoard(0)
                                    : KQHandleLeftArrowKeyDownForMovieControlFromKeyBoard();
        if (gone == 1) {
            forgetUnsteppedPresses();
            return 1;
        }
        if (unsteppedPresses(forward) == 0 && unsteppedPresses(!forward) == 0)
            return 0;
        forward = unsteppedPresses(forward) > 0 ? forward : !forward;
    }
}

}  // namespace

SInt32 Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(SInt8 key, WindowRef windowRef)
{
    NSWindow* window = NSWindow::fromWindowRef(windowRef);
    const bool editMovieOpen = Window_of_type_Exists(INSTANCE_EDIT_POPUP_MOVIE_WINDOW);
    const SInt32 type = window ? windowType_FB(window) : 0;
    if (type == SPREAD_SHEET_WINDOW && !spreadsheetCellHasFocus(window))
        return 1;
    if (type == MOVIE_ORGANISER_WINDOW && editMovieOpen)
        return 1;
    if (key == kSpace && (type == FREE_TEXT_EDIT_WINDOW || type == SPREAD_SHEET_WINDOW || type == INSPECTOR_WINDOW))
        return 0;
    if (!window)
        return 0;
    const bool control = controlHeld();
    const bool movieKey = key == kEnd || key == kTab || key == kLeft || key == kRight || key == kUp || key == kDown ||
                          key == kSpace || (key == kHome && !control);
    if (!movieKey)
        return 0;
    SInt32 d = candidateByType(key, window, editMovieOpen);
    if (editMovieOpen && !control)
        return d;
    if (d == 0 && KQGetFrontFullScreenMovieWindow())
        d = 1;
    if (control && editMovieOpen && d == 1 && Window_of_type_Exists(SPREAD_SHEET_WINDOW))
        d = KQGetFrontFullScreenMovieWindow() ? 1 : 0;
    return KQBlockMovieKeyStrokeControl() ? 0 : d;
}

SInt32 KEYDOWN__Handle_Movie_control_from_keyboard(SInt8 key, SInt16, UInt32)
{
    countArrowPress();
    if (sg_handling_key)
        return 0;
    sg_handling_key = true;
    Movie movie = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = MOVIE__Get_Front_Movie_Window_For_Keyboard_Control(movie, qtMovie);
    if (windowLives(g_KEYBOARD_CONTROL_preferred_movie_windowPtr)) {
        window = g_KEYBOARD_CONTROL_preferred_movie_windowPtr;
        movie = g_KEYBOARD_CONTROL_preferred_movie;
    }
    if (!window || (!movie && !qtMovie)) {
        forgetUnsteppedPresses();
        sg_handling_key = false;
        return 0;
    }
    bool wasPlaying = MOVIE__Is_Movie_Playing(qtMovie, movie);
    KQSetMoviePlayingDirectionToForwardIfNecessary(qtMovie, movie);
    if (key == kSpace)
        key = wasPlaying ? kDown : kUp;
    const bool control = controlHeld();
    SInt32 result = 0;
    switch (key) {
    case kHome:
        if (!control && movie)
            SetMovieTimeValue(movie, 0);
        break;
    case kEnd:
        if (movie)
            SetMovieTimeValue(movie, GetMovieDuration(movie));
        break;
    case kTab:
        if (control || movieWindowServices().tabTimeline())
            break;
        if (Movie_Display_Class__* display = Movie_Display_Object(window)) {
            display->Tab_To_Next_Marker_Time_In_Movie_Display_Window(Shift_Key_Real_Time());
            sg_handling_key = false;
            return 1;
        }
        break;
    case kLeft:
    case kRight:
        if (stepForPresses(key == kRight) == 1) {
            sg_handling_key = false;
            return 1;
        }
        result = 1;
        break;
    case kUp:
        ARROW_KEYS__Do_Up_Arrow_for_front_Movie();
        KQSetMovieWasStartedManually(NSWindow::fromWindowRef(window), true);
        result = 1;
        break;
    case kDown:
        MOVIE__Stop_All_Movies(3);
        if (!g_CAPTURING)
            Pause(kStopWait);
        wasPlaying = false;
        KQSetMovieWasStartedManually(NSWindow::fromWindowRef(window), false);
        result = 1;
        break;
    default:
        break;
    }
    // Presses of the arrows that came while another key was being handled.
    if (unsteppedPresses(true) > 0 || unsteppedPresses(false) > 0) {
        if (stepForPresses(unsteppedPresses(true) > 0) == 1) {
            sg_handling_key = false;
            return 1;
        }
        result = 1;
    }
    if (wasPlaying && !MOVIE__Is_Movie_Playing(qtMovie, movie) &&
        (allowLoopingBackToTheStartOfTheMovie() || !MOVIE__Is_Movie_Close_To_end(movie, 0)))
        MOVIE__start_QT(qtMovie);
    if (windowLives(window))
        KQRedrawMovieControllerAndMovieTime(NSWindow::fromWindowRef(window));
    sg_handling_key = false;
    return result;
}

SInt32 ARROW_KEYS__Do_Up_Arrow_for_front_Movie()
{
    const EventRef event = GetCurrentEvent();
    const double now = event ? GetEventTime(event) : Secs();
    const double interval = now - sg_last_up_arrow_exit;
    Movie movie = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = MOVIE__Get_Front_Movie_Window_For_Keyboard_Control(movie, qtMovie);
    if (MOVIE__Is_Movie_Playing(qtMovie, movie)) {
        sg_last_up_arrow_exit = now;
        if (interval >= kSecondPress)
            return 0;
    }
    if (g_CAPTURING) {
        Start_Movie_during_Capture(movie);
        sg_last_up_arrow_exit = Secs();
        if (interval >= kSecondPress)
            return 0;
    }
    Stop_All_Movies_except_front_Movie_Window();
    if (window)
        UnCollapseWindow_if_necessary(window);
    const SInt32 type = windowType_F(window);
    if (type == MOVIE_DISPLAY_WINDOW) {
        if (MOVIE__Is_Movie_Close_To_end(movie, 0)) {
            MOVIE__Stop(window, 3);
            GoToBeginningOfMovie(movie);
        }
        if (Movie_Display_Class__* display = Movie_Display_Object(window))
            display->was_Playing = true;
    } else if (type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW && MOVIE__Is_Movie_Close_To_end(movie, 0)) {
        TimeValue start = 0;
        TimeValue duration = 0;
        GetMovieActiveSegment_(movie, &start, &duration);
        SetMovieTimeValue(movie, start);
    }
    core::handlePendingEvents();
    MOVIE__Start_Movie_with_restart(qtMovie, movie);
    sg_last_up_arrow_exit = Secs();
    return 1;
}

SInt32 ARROW_KEYS__Do_DOWN_Arrow_for_front_Movie()
{
    MOVIE__Stop_All_Movies(3);
    if (!g_CAPTURING)
        Pause(kStopWait);
    return 0;
}

SInt32 KQHandleLeftArrowKeyDownForMovieControlFromKeyBoard()
{
    return steppingLoop(false, 0);
}

SInt32 KQHandleRightArrowKeyDownForMovieControlFromKeyBoard(UInt8 keepGoing)
{
    if (sg_right_arrow_running)
        return 0;
    sg_right_arrow_running = true;
    const SInt32 result = steppingLoop(true, keepGoing);
    sg_right_arrow_running = false;
    return result;
}

double Get_PAUSE_given_Keyboard_combination(SInt32 forward)
{
    const int command = Command_Key_Real_Time() ? 1 : 0;
    const int shift = Shift_Key_Real_Time() ? 1 : 0;
    const int option = Option_Key_Real_Time() ? 1 : 0;
    const int control = Control_Key_Real_Time() ? 1 : 0;
    const int held = command + shift + option + control;
    if (held == 0)
        return forward ? 0.1 : 0.0;
    if (held > 1)
        return 0.0;
    return command || shift ? 0.04 : 0.02;
}

SInt32 MOVIE__has_movie_control_key_been_pressed(EventRef event)
{
    if (!event)
        return 0;
    switch (static_cast<SInt8>(event->character)) {
    case kEnd:
    case kTab:
    case kEscape:
    case kLeft:
    case kRight:
    case kUp:
    case kDown:
    case kSpace:
        return 1;
    case kHome:
        return (event->carbonModifiers & controlKey) ? 0 : 1;
    default:
        return 0;
    }
}

SInt32 KQBlockMovieKeyStrokeControl()
{
    NSWindow* key = NSWindow::keyWindow();
    const SInt32 type = key ? windowType_FB(key) : 0;
    if (type == CODE_WINDOW_2)
        return firstResponderIsTextView(key) ? 1 : 0;
    return type == INSPECTOR_WINDOW || type == LIVE_TRANSCRIPTION_WINDOW ? 1 : 0;
}

void KQSetMoviePlayingDirectionToForwardIfNecessary(QTMovie* qtMovie, Movie movie)
{
    if (qtMovie)
        movie = qtMovie->quickTimeMovie();
    if (!movie)
        return;
    const Fixed rate = GetMovieRate(movie);
    if (rate < 0) {
        if (qtMovie)
            qtMovie->setRate(static_cast<float>(-Fix2X(rate)));
        else
            SetMovieRate(movie, -rate);
    }
    const Fixed preferred = GetMoviePreferredRate(movie);
    if (preferred < 0)
        SetMoviePreferredRate(movie, -preferred);
}

SInt32 MOVIE__Move_Front_Movie_Foward_Backward(SInt32 direction, QTMovie* qtMovie, WindowRef window, double seconds)
{
    if (!qtMovie || !window) {
        NSWindow* nsWindow = nullptr;
        Movie movie = nullptr;
        QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie);
    }
    if (!qtMovie || !window)
        return -1;
    MOVIE__Move_QTMovie_Foward_Backward(direction > 0 ? 1 : 0, window, qtMovie, seconds);
    return 0;
}

void KQRedrawMovieControllerAndMovieTime(NSWindow* window)
{
    if (!window)
        return;
    if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()))
        display->drawCustomMovieControllerWithChapterMarkersAndThumb();
}
