#include "key_code_remote.h"

#include "codewindow/legacy/reserved_keys.h"
#include "diagnostics/analytics_reporter.h"
#include "keypad_actions.h"
#include "movie/movie_board.h"
#include "movie/movie_control.h"
#include "movie/player/chapter_tabbing.h"
#include "movie/playing.h"
#include "movie/qtmovie_tracks.h"
#include "platform/appkit/event.h"
#include "platform/cf/dictionary.h"
#include "platform/toolbox/events.h"

#include <cmath>
#include <functional>

const CFStringRef KQFenwyRemoteButtonFullPressedNotification = CFSTR("KQFenwyRemoteButtonFullPressedNotification");
const CFStringRef KQFenwyRemoteButtonPrevPressedNotification = CFSTR("KQFenwyRemoteButtonPrevPressedNotification");
const CFStringRef KQFenwyRemoteButtonNextPressedNotification = CFSTR("KQFenwyRemoteButtonNextPressedNotification");
const CFStringRef KQFenwyRemoteButtonRevPressedNotification = CFSTR("KQFenwyRemoteButtonRevPressedNotification");
const CFStringRef KQFenwyRemoteButtonSlowPressedNotification = CFSTR("KQFenwyRemoteButtonSlowPressedNotification");
const CFStringRef KQFenwyRemoteButtonRewPressedNotification = CFSTR("KQFenwyRemoteButtonRewPressedNotification");
const CFStringRef KQFenwyRemoteButtonTagPressedNotification = CFSTR("KQFenwyRemoteButtonTagPressedNotification");
const CFStringRef KQFenwyRemoteButtonPlayPressedNotification = CFSTR("KQFenwyRemoteButtonPlayPressedNotification");
const CFStringRef KQFenwyRemoteButtonFfPressedNotification = CFSTR("KQFenwyRemoteButtonFfPressedNotification");
const CFStringRef KQFenwyRemoteEventKey = CFSTR("KQFenwyRemoteEventKey");
const CFStringRef KQFenwyRemotePreferenceEnabledKey = CFSTR("KQFenwyRemotePreferenceEnabled");

namespace {

constexpr UInt16 kTagKeyCode = 28;
constexpr UInt32 kRemoteModifiers = kPhysicalControlKey | kPhysicalShiftKey;

// The front movie's board: its rate and its movie.
KQMovieBoard* frontBoard()
{
    return KQMovieBoard::nonCachedMovieBoardWithQTMovie(KQFrontMovie());
}

void goToChapter(bool backwards)
{
    KQMovieBoard* board = frontBoard();
    if (!board || !Does_Movie_Contain_Any_Active_Chapters(board->movie()->quickTimeMovie()))
        return;
    Movie movie = board->movie()->quickTimeMovie();
    SetMovieTimeValue(movie, static_cast<TimeValue>(Chapter_Tab_Target(movie, GetMovieTime(movie, nullptr), backwards)));
}

// A second press of a rate button returns to normal speed; another rate button's press takes its rate.
void toggleRate(float rate)
{
    if (KQMovieBoard* board = frontBoard())
        board->setRate(board->rate() == rate ? 1.0f : rate);
}

void playOrStop()
{
    KQMovieBoard* board = frontBoard();
    if (!board)
        return;
    const float rate = board->rate();
    if (rate != 0 || std::isnan(rate)) {
        MOVIE__Stop_All_Movies();
        return;
    }
    SetMoviePreferredRate(board->movie()->quickTimeMovie(), X2Fix(1.0));
    QTMovie_play::kqSetRateOrPlay(board->movie(), 1.0f);
}

struct KeyCodeButton {
    UInt16 keyCode;
    CFStringRef notification;
    const char* key;   // of the analytics line; null: no line
    const char* description;
    const char* func;
    void (*action)();
};
const KeyCodeButton kButtons[] = {
    {18, KQFenwyRemoteButtonFullPressedNotification, "FULL", "Full Screen", "handleFullScreenEvent", Remote_toggle_full_screen},
    {19, KQFenwyRemoteButtonPrevPressedNotification, "PREV", "Previous Instance", "handlePrevEvent", [] { goToChapter(true); }},
    {20, KQFenwyRemoteButtonNextPressedNotification, "NEXT", "Next Instance", "handleNextEvent", [] { goToChapter(false); }},
    {21, KQFenwyRemoteButtonRevPressedNotification, "REV", "Slow Rewind", "handleRevEvent", [] { toggleRate(-0.5f); }},
    {23, KQFenwyRemoteButtonSlowPressedNotification, "SLOW", "Slow Forward", "handleSlowEvent", [] { toggleRate(0.5f); }},
    {22, KQFenwyRemoteButtonRewPressedNotification, "REW", "Fast Rewind", "handleRewEvent", [] { toggleRate(-2.0f); }},
    {26, KQFenwyRemoteButtonFfPressedNotification, "FF", "Fast Forward", "handleFFEvent", [] { toggleRate(2.0f); }},
    {kTagKeyCode, KQFenwyRemoteButtonTagPressedNotification, nullptr, nullptr, "handleTagEvent", nullptr},
    {25, KQFenwyRemoteButtonPlayPressedNotification, "PLAY", "Play/Pause", "handlePlayEvent", playOrStop},
};

const KeyCodeButton* buttonOf(UInt16 keyCode)
{
    for (const KeyCodeButton& button : kButtons)
        if (button.keyCode == keyCode)
            return &button;
    return nullptr;
}

}  // namespace

KQFenwyRemoteManager* KQFenwyRemoteManager::sharedManager()
{
    static KQFenwyRemoteManager* const shared = new KQFenwyRemoteManager;   // lives for the whole run
    return shared;
}

bool KQFenwyRemoteManager::handleEvent(NSEvent* event, UInt32 physicalModifiers)
{
    if (!shouldHandleEvent(event, physicalModifiers))
        return false;
    handleTheEvent(event);
    return true;
}

bool KQFenwyRemoteManager::shouldHandleEvent(NSEvent* event, UInt32 physicalModifiers)
{
    if (!event || event->type() != NSEventTypeKeyDown || (physicalModifiers & kRemoteModifiers) != kRemoteModifiers)
        return false;
    if (!buttonOf(event->keyCode()))
        return false;
    if (event->keyCode() == kTagKeyCode) {
        KQAnalyticsReporter::logFenwyRemoteTagButtonClicked(event);
        return false;
    }
    return true;
}

void KQFenwyRemoteManager::handleTheEvent(NSEvent* event)
{
    const KeyCodeButton* button = buttonOf(event->keyCode());
    if (!button || (!allowRepeat_ && event->isARepeat()))
        return;
    const void* keys[] = {KQFenwyRemoteEventKey};
    const void* values[] = {event};
    const CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(button->notification, this, info.get());
    if (!button->key)
        return;
    KQAnalyticsAttributes attributes;
    attributes.addKey_description(button->key, std::string(button->description));
    KQAnalyticsReporter::logInfoWithOp_func("FenwyRemote", button->func, &attributes);
}

KQFenwyRemoteController* KQFenwyRemoteController::sharedRemoteController()
{
    static KQFenwyRemoteController* const shared = new KQFenwyRemoteController;   // lives for the whole run
    return shared;
}

KQFenwyRemoteController::KQFenwyRemoteController() : remoteManager_(KQFenwyRemoteManager::sharedManager())
{
    for (const KeyCodeButton& button : kButtons) {
        if (!button.action)
            continue;
        observers_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
            button.notification, remoteManager_, [action = button.action](const NSNotification&) { action(); }));
    }
}

bool KQFenwyRemoteController::handleEvent(NSEvent* event)
{
    if (!remoteEnabled())
        return false;
    const EventRef record = GetCurrentEvent();
    return remoteManager_->handleEvent(event, record ? record->physicalModifiers : 0);
}

bool KQFenwyRemoteController::remoteEnabled()
{
    return Key_code_remote_enabled();
}
