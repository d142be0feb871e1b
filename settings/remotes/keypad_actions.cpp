#include "keypad_actions.h"

#include "button_configuration.h"
#include "core/flags.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "core/event_pump.h"
#include "core/time.h"
#include "keypad_link.h"
#include "movie/movie_control.h"
#include "movie/playing.h"
#include "moviemaking/making/movies_from_rows.h"
#include "moviewindow/keyboard_control.h"
#include "platform/appkit/synthetic_events.h"
#include "platform/appkit/event.h"
#include "spreadsheet/spread_sheet.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kStepPace = 1.0 / 30.0;
constexpr double kFirstStepExtra = 0.1;
constexpr double kSecondStepExtra = 0.05;
constexpr double kEventWait = 0.001;
constexpr SInt32 kMovieKeyMarker = 10;

enum : SInt32 {
    kCommandCode = 0,
    kTogglePlay = 100,
    kPlay = 101,
    kPauseCommand = 102,
    kFirstStepping = 103,
    kLastStepping = 112,
    kFullScreen = 113,
    kHome = 114,
    kEnd = 115,
    kTab = 116,
    kShiftTab = 117,
    kUpSortRow = 119,
    kDownSortRow = 120,
};

// The stepping commands 103 to 112: direction, seconds per step (0: a frame), redraw per step.
struct Stepping {
    bool forward;
    double seconds;
    bool redraw;
};
constexpr Stepping kSteppings[] = {
    {false, 0, false},     {true, 0.01, false},  {false, 0.015, false}, {true, 0.05, false}, {false, 0.125, true},
    {true, 0.125, true},   {false, 0.5, true},   {true, 0.5, true},     {false, 5, false},   {true, 5, false},
};

struct FrontMovie {
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
};

FrontMovie frontMovie()
{
    FrontMovie front;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(front.nsWindow, front.qtMovie, front.window, front.movie);
    return front;
}

void redrawFront()
{
    KQRedrawMovieControllerAndMovieTime(frontMovie().nsWindow);
}

NSEventModifierFlags cocoaFlags(UInt32 modifiers)
{
    NSEventModifierFlags flags = 0;
    if (modifiers & cmdKey)
        flags |= NSEventModifierFlagCommand;
    if (modifiers & shiftKey)
        flags |= NSEventModifierFlagShift;
    if (modifiers & optionKey)
        flags |= NSEventModifierFlagOption;
    if (modifiers & controlKey)
        flags |= NSEventModifierFlagControl;
    return flags;
}

// Each synthetic key gets a time of its own, so that the filter of repeated events never takes two
// presses for one.
EventTime syntheticEventTime()
{
    static EventTime last = 0;
    last = std::max(Secs(), last + 1e-6);
    return last;
}

// The key that the pump just handled, when it handled one.
bool movieKeyHandledSince(EventTime before)
{
    EventRef current = GetCurrentEvent();
    return current && current->time != before && current->eventClass == kEventClassKeyboard &&
           current->eventKind == kEventRawKeyDown && MOVIE__has_movie_control_key_been_pressed(current);
}

void step(const Stepping& stepping)
{
    const SInt32 marker = g_apple_remote_button_pressed;
    MOVIE__Stop_All_Movies();
    Pause(0);
    for (SInt32 pass = 1; PALISADE_XL__QUE_is_empty() && g_apple_remote_button_pressed == marker; ++pass) {
        MOVIE__Move_Front_Movie_Foward_Backward(stepping.forward ? 1 : 0, nullptr, nullptr, stepping.seconds);
        Pause(kStepPace + (pass == 1 ? kFirstStepExtra : pass == 2 ? kSecondStepExtra : 0));
        const EventRef current = GetCurrentEvent();
        const EventTime before = current ? current->time : -1;
        core::handleNextEvent(kEventWait);
        if (stepping.redraw)
            redrawFront();
        if (movieKeyHandledSince(before))
            g_apple_remote_button_pressed = kMovieKeyMarker;
    }
}

void sendButtonKey(SInt32 button)
{
    if (const std::optional<RemoteButtonKey> key = Remote_button_key(button))
        Simulate_Keypress(static_cast<UInt16>(key->character), static_cast<UInt16>(key->keyCode),
                          static_cast<UInt32>(key->modifiers));
}

// The commands that end without the common ending: true when the command was one of them.
bool ranWithoutCommonEnding(SInt32 command)
{
    switch (command) {
    case kTogglePlay:
        MOVIE__Start_or_Stop_front_Movie();
        return true;
    case kPauseCommand:
        ARROW_KEYS__Do_DOWN_Arrow_for_front_Movie();
        redrawFront();
        return true;
    case kFullScreen:
        Remote_toggle_full_screen();
        redrawFront();
        return true;
    default:
        return false;
    }
}

void runCommand(SInt32 command, SInt32 button)
{
    if (command >= kFirstStepping && command <= kLastStepping) {
        if (command == kFirstStepping)
            std::fputs("left arroq\n", stderr);
        step(kSteppings[command - kFirstStepping]);
        return;
    }
    switch (command) {
    case kCommandCode: sendButtonKey(button); break;
    case kPlay: MOVIE__Start_Front_Movie_if_not_Playing(); break;
    case kHome: Simulate_Keypress(1, 115); break;
    case kEnd: Simulate_Keypress(4, 119); break;
    case kTab: Simulate_Keypress(9, kRemoteTabKeyCode); break;
    case kShiftTab: Simulate_Keypress(9, kRemoteTabKeyCode, shiftKey); break;
    case kUpSortRow: SPREADSHEET__Up_Down_one_row(0, kRemoteRowSource); break;
    case kDownSortRow: SPREADSHEET__Up_Down_one_row(1, kRemoteRowSource); break;
    default: break;   // Paste, the volume and drawing commands do nothing here
    }
}

}  // namespace

SInt32 Palisade_do_button_action(SInt32 button)
{
    return Palisade_do_command(Remote_button_command(button), button);
}

SInt32 Palisade_do_command(SInt32 command, SInt32 button)
{
    const bool wasPlaying = MOVIE__Is_Front_Movie_Window_Playing();
    if (ranWithoutCommonEnding(command))
        return 0;
    runCommand(command, button);
    redrawFront();
    if (wasPlaying)
        MOVIE__Start_Front_Movie_if_not_Playing();
    return 0;
}

SInt32 Simulate_Keypress(UInt16 character, UInt16 keyCode, UInt32 modifiers)
{
    OpaqueEventRef record;
    record.eventClass = kEventClassKeyboard;
    record.eventKind = kEventRawKeyDown;
    record.cocoaType = NSEventTypeKeyDown;
    record.time = syntheticEventTime();
    record.keyCode = keyCode;
    record.character = static_cast<UInt8>(keyCode & 0xFF);
    record.carbonModifiers = modifiers & (cmdKey | shiftKey | optionKey | controlKey);
    record.modifierFlags = cocoaFlags(modifiers);
    platform::recordInputEvent(record);
    const UniChar typed = character;
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, &typed, 1));
    NSEvent* event = NSEvent::keyEventWithType(NSEventTypeKeyDown, record.modifierFlags, text.get(), text.get(), true, keyCode);
    platform::sendProgramEvent(event);
    return 0;
}

SInt32 Simulate_Keypress(UInt16 character, UInt16 keyCode)
{
    return Simulate_Keypress(character, keyCode, 0);
}

void Remote_toggle_full_screen()
{
    if (g_FULL_SCREEN__MOVIES_ON)
        g_PALISADE__EXIT_FULL_SCREEN = 1;
    else
        Present_Front_Movie(1, 0);
}
