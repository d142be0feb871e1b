#include "apple_remote_actions.h"

#include "button_configuration.h"
#include "core/time.h"
#include "keypad_actions.h"
#include "movie/movie_control.h"
#include "movie/playing.h"
#include "movie/qtmovie_tracks.h"
#include "moviewindow/keyboard_control.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "spreadsheet/spread_sheet.h"

#include <string>

namespace {

// The winding commands, movie indexes 3 to 12: seconds per step (0: a frame) and direction.
struct Winding {
    double seconds;
    bool reverse;
};
constexpr Winding kWindings[] = {
    {0, true},       {0.01, false}, {0.015, true}, {0.05, false}, {0.125, true},
    {0.125, false},  {0.5, true},   {0.5, false},  {5, true},     {5, false},
};
constexpr SInt32 kFirstWinding = 3;
constexpr SInt32 kLastWinding = 12;
constexpr double kVolumeStep = 0.1;

enum : SInt32 {
    kMoviePlayPause = 0,
    kMovieUpArrow = 1,
    kMovieDownArrow = 2,
    kMovieFullScreen = 13,
    kMovieHome = 14,
    kMovieEnd = 15,
    kMovieTab = 16,
    kMovieShiftTab = 17,
    kMovieUpSorterRow = 19,
    kMovieDownSorterRow = 20,
    kMovieVolumeUp = 21,
    kMovieVolumeDown = 22,
};

struct ButtonNotification {
    CFStringRef name;
    SInt32 button;   // 0: ends the simulated play
};
const ButtonNotification kNotifications[] = {
    {CFSTR("apple_remote_select_notification"), 1},
    {CFSTR("apple_remote_selectHeld_notification"), 1},
    {CFSTR("apple_remote_left_notification"), 2},
    {CFSTR("apple_remote_leftHold_notification"), 2},
    {CFSTR("apple_remote_leftHoldRelease_notification"), 0},
    {CFSTR("apple_remote_volumeMinus_notification"), 3},
    {CFSTR("apple_remote_menu_notification"), 4},
    {CFSTR("apple_remote_menuHold_notification"), 4},
    {CFSTR("apple_remote_volumePlus_notification"), 5},
    {CFSTR("apple_remote_right_notification"), 6},
    {CFSTR("apple_remote_rightHold_notification"), 6},
    {CFSTR("apple_remote_rightHoldRelease_notification"), 0},
    {CFSTR("apple_remote_play_notification"), 7},
    {CFSTR("apple_remote_playSleep_notification"), 7},
};

// The number under which the button configuration knows remote button n.
SInt32 configuredButton(SInt32 button)
{
    return kFirstAppleRemoteButton - 1 + button;
}

}  // namespace

Apple_Remote* Apple_Remote::sharedApple_Remote()
{
    static Apple_Remote* const shared = new Apple_Remote;   // lives for the whole run
    return shared;
}

Apple_Remote::Apple_Remote()
{
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    for (const ButtonNotification& entry : kNotifications) {
        const SInt32 button = entry.button;
        observers_.push_back(center->addObserver(entry.name, nullptr, [this, button](const NSNotification&) {
            if (button)
                performActionForButton(button);
            else
                cancelPlayMovie();
        }));
    }
}

bool Apple_Remote::cancelPlayMovie()
{
    if (cancelPlayMovie_)
        return false;
    cancelPlayMovie_ = true;
    return true;
}

bool Apple_Remote::performActionForButton(SInt32 button)
{
    if (cancelPlayMovie())
        return true;
    const SInt32 command = Remote_button_command(configuredButton(button));
    if (command == 0)
        performCodeActionForButton(button);
    else if (command >= kMovieCommandBase && command < kDrawingCommandBase)
        performMovieActionForButton(button);
    else if (command > kDrawingCommandBase)
        performDrawingActionForButton(button);
    return true;
}

bool Apple_Remote::performCodeActionForButton(SInt32 button)
{
    if (const std::optional<RemoteButtonKey> key = Remote_button_key(configuredButton(button)))
        Simulate_Keypress(static_cast<UInt16>(key->character), static_cast<UInt16>(key->keyCode),
                          static_cast<UInt32>(key->modifiers));
    return true;
}

bool Apple_Remote::performMovieActionForButton(SInt32 button)
{
    const SInt32 index = Remote_button_command(configuredButton(button)) - kMovieCommandBase;
    if (index >= kFirstWinding && index <= kLastWinding) {
        const Winding& winding = kWindings[index - kFirstWinding];
        playFrontMovieAtSpeed_inReverse(winding.seconds, winding.reverse);
        return true;
    }
    switch (index) {
    case kMoviePlayPause: MOVIE__Start_or_Stop_front_Movie(); break;
    case kMovieUpArrow: MOVIE__Start_Front_Movie_if_not_Playing(); break;
    case kMovieDownArrow: ARROW_KEYS__Do_DOWN_Arrow_for_front_Movie(); break;
    case kMovieFullScreen: Remote_toggle_full_screen(); break;
    case kMovieHome: Simulate_Keypress(1, 115); break;
    case kMovieEnd: Simulate_Keypress(4, 119); break;
    case kMovieTab: Simulate_Keypress(9, kRemoteTabKeyCode); break;
    case kMovieShiftTab: Simulate_Keypress(9, kRemoteTabKeyCode, shiftKey); break;
    case kMovieUpSorterRow: SPREADSHEET__Up_Down_one_row(0, kRemoteRowSource); break;
    case kMovieDownSorterRow: SPREADSHEET__Up_Down_one_row(1, kRemoteRowSource); break;
    case kMovieVolumeUp: QTMOVIE__Change_Front_Movie_Volume(kVolumeStep); break;
    case kMovieVolumeDown: QTMOVIE__Change_Front_Movie_Volume(-kVolumeStep); break;
    default: break;   // pasting into an organiser has no remote action
    }
    return true;
}

bool Apple_Remote::performDrawingActionForButton(SInt32)
{
    return true;   // the drawing commands change no drawing
}

void Apple_Remote::playFrontMovieAtSpeed_inReverse(double seconds, bool reverse)
{
    endPlay();
    cancelPlayMovie_ = false;
    QTMovie* movie = KQFrontMovie();
    if (!movie)
        return;
    movie_ = CFRef<QTMovie*>::retain(movie);
    steps_ = 1;
    start_ = Secs();
    seconds_ = seconds;
    reverse_ = reverse;
    // A move of the movie from elsewhere stops the play at its next step.
    timeObserver_ = NSNotificationCenter::defaultCenter()->addObserver(QTMovieTimeDidChangeNotification, movie,
                                                                        [this](const NSNotification&) {
                                                                            if (!stepping_)
                                                                                cancelPlayMovie();
                                                                        });
    timer_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(1.0 / KQAppleRemoteRefreshRate, true, [this](NSTimer*) { step(); }));
}

// The second, third and fifth ticks are skipped, for a slow start. Each step moves by what keeps
// 30 × seconds of movie per second of real time at the measured rate of steps.
void Apple_Remote::step()
{
    WindowRef window = nullptr;
    const bool shown = MOVIE__Get_Window_from_Movie(movie_->quickTimeMovie(), window) == 0 && window;
    if (cancelPlayMovie_ || !shown || movie_->rate() != 0) {
        endPlay();
        return;
    }
    if (steps_ == 1 || steps_ == 4 || steps_ > 5) {
        const double elapsed = Secs() - start_;
        const double rate = elapsed > 0 ? steps_ / elapsed : KQAppleRemoteRefreshRate;
        stepping_ = true;
        MOVIE__Move_Front_Movie_Foward_Backward(reverse_ ? 0 : 1, movie_.get(), window,
                                                KQAppleRemoteRefreshRate * seconds_ / rate);
        stepping_ = false;
    }
    ++steps_;
}

void Apple_Remote::endPlay()
{
    if (timer_)
        timer_->invalidate();
    timer_ = {};
    NSNotificationCenter::defaultCenter()->removeObserver(timeObserver_);
    timeObserver_ = 0;
    movie_ = {};
}
