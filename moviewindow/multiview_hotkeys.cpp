#include "multiview_hotkeys.h"

#include "movie/movie_resize.h"
#include "movie/movie_control.h"
#include "movie/spliced_tracks.h"
#include "angle_zoom.h"
#include "movie/zoom_marks.h"
#include "movie/playing.h"
#include "movie_overlay_window.h"
#include "core/window_types.h"
#include "ui/keyboard_focus.h"
#include "platform/toolbox/window_ref.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdlib>
#include <string>

bool g_dont_Handle_Key_Down_for_stacked_Movie_Zoom_Keys = false;

namespace {

constexpr SInt32 kHotkeyCount = 14;
constexpr SInt32 kPreviousAngle = 12;
constexpr SInt32 kNextAngle = 13;
constexpr UInt32 kCapsLock = 0x400;
// The windows in front of which the hotkeys work.
constexpr SInt32 kHotkeyWindowTypes[] = {5, 6, 7, 107, 109, 112, 114, 119, 121, 126, 163};

bool handling = false;

struct HandlingGuard {
    HandlingGuard() { handling = true; }
    ~HandlingGuard() { handling = false; }
    HandlingGuard(const HandlingGuard&) = delete;
    HandlingGuard& operator=(const HandlingGuard&) = delete;
};

constexpr SInt32 kScreenUpdateNests = 500;

struct MultiviewScreenUpdatesOff {
    MultiviewScreenUpdatesOff() { Disable_Screen_Updates(kScreenUpdateNests); }
    ~MultiviewScreenUpdatesOff() { Enable_Screen_Updates(-1); }
    MultiviewScreenUpdatesOff(const MultiviewScreenUpdatesOff&) = delete;
    MultiviewScreenUpdatesOff& operator=(const MultiviewScreenUpdatesOff&) = delete;
};

// The integer between <tag> and </tag>; -1 when absent.
long taggedNumber(const std::string& text, const std::string& tag)
{
    const std::size_t open = text.find("<" + tag + ">");
    if (open == std::string::npos)
        return -1;
    return std::strtol(text.c_str() + open + tag.size() + 2, nullptr, 10);
}

std::string hotkeyText(SInt32 index)
{
    CFStringRef text = Quillmatch_Preferences::string_forPane_withKey_atArrayPosition(
        CFSTR("Movies"), CFSTR("multiview_xml_buttons"), index);
    return text ? CFStringToUTF8(text) : std::string();
}

// The hotkey of the key (modifiers without Caps Lock); -1 when none.
SInt32 hotkeyIndex(UInt16 keyCode, UInt32 modifiers)
{
    for (SInt32 index = 0; index < kHotkeyCount; ++index) {
        const std::string text = hotkeyText(index);
        if (text.empty())
            continue;
        const long storedModifiers = taggedNumber(text, "MODIFIERS") & ~static_cast<long>(kCapsLock);
        if (storedModifiers == static_cast<long>(modifiers) && taggedNumber(text, "KEY") == keyCode)
            return index;
    }
    return -1;
}

// The window type that decides: the key window's (the drawing overlay over a movie counts as a
// movie display window), else the user focus window's.
SInt32 decidingWindowType(NSWindow* key)
{
    if (dynamic_cast<KQMovieOverlayWindow*>(key))
        return MOVIE_DISPLAY_WINDOW;
    if (const SInt32 type = key ? windowType_F(key) : 0)
        return type;
    WindowRef focus = nullptr;
    WINDOW_FOCUS__GetUserFocusWindow(focus);
    return focus ? windowType_F(focus) : 0;
}

bool keyWindowAllowsHotkeys()
{
    NSWindow* key = NSWindow::keyWindow();
    const bool overlay = key && key->carbonClass() == kOverlayWindowClass;
    const SInt32 type = decidingWindowType(key);
    const bool listed =
        std::find(std::begin(kHotkeyWindowTypes), std::end(kHotkeyWindowTypes), type) != std::end(kHotkeyWindowTypes);
    if (!listed && !overlay)
        return false;
    if (!key)
        return true;
    if (dynamic_cast<NSPanel*>(key))
        return false;
    return overlay || windowType_F(key) != 0 || dynamic_cast<KQMovieOverlayWindow*>(key);
}

}  // namespace

SInt32 MULTIVIEW__Angle_for_Hotkey(SInt32 index, SInt32 n, SInt32 z)
{
    if (index < kPreviousAngle)
        return index + 1;
    if (n < 1 || z < 0)
        return 0;
    if (index == kNextAngle) {
        const SInt32 q = (z + 1) % (n + 1);
        return q >= 1 && q <= n ? q : 1;
    }
    const SInt32 q = (z - 1) % (n + 1);
    return q >= 1 ? q : n;
}

long Handle_Key_Down_for_stacked_Movie_Zoom_Keys()
{
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("Multiview_hotkeys")))
        return 0;
    if (g_dont_Handle_Key_Down_for_stacked_Movie_Zoom_Keys) {
        g_dont_Handle_Key_Down_for_stacked_Movie_Zoom_Keys = false;
        return 0;
    }
    if (handling)
        return -1;
    const HandlingGuard guard;
    const EventRef event = GetCurrentEvent();
    if (!event || event->eventClass != kEventClassKeyboard || !keyWindowAllowsHotkeys())
        return 0;
    // The window changes once: screen updates stay off until the key is handled.
    const MultiviewScreenUpdatesOff screenUpdatesOff;
    const SInt32 index = hotkeyIndex(event->keyCode, event->carbonModifiers & ~kCapsLock);
    if (index < 0)
        return 0;
    NSWindow* host = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(host, qtMovie, window, movie);
    if (!movie)
        return 0;
    const bool playing = MOVIE__Is_Movie_Playing(movie);
    MOVIE__Stop_All_Movies();
    const SInt32 angle = MULTIVIEW__Angle_for_Hotkey(
        index, static_cast<SInt32>(USER_DATA_TEXT__SPLICED_TRACKS__Get_Maximum_SPLICED_POSITION_ACROSS__804(movie)),
        disableMovieTracksWhenDisablePlayerAnglesInMovie(movie));
    if (angle == 0)
        return -1;
    USER_DATA_TEXT__ZOOM_TRACK__KQ_Only_zoomed_in_on_this_stack_for_normal_keyboard_zooming_41001(qtMovie, angle);
    if (MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, playing, window, angle, false) == 0)
        return 1;
    if (playing)
        StartMovie(movie);
    return 0;
}
