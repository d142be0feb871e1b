#include "app/key_down_dispatch.h"

#include "app/application_events.h"
#include "app/event_sending.h"
#include "app/coding_mode_and_tab_keys.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "moviemaking/organiser/organiser_clips_from_timeline.h"
#include "moviewindow/flag_keys.h"
#include "moviewindow/keyboard_control.h"
#include "platform/appkit/views/window.h"
#include "timeline/window/instance_tabbing.h"
#include "ui/command_targets.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr SInt8 kBackspace = 8;
constexpr SInt8 kTab = 9;
constexpr UInt16 kTabKeyCode = 48;
constexpr UInt16 kDeleteKeyCode = 51;
constexpr UInt16 kF8KeyCode = 100;
constexpr UInt16 kIgnoredKeyCodes[] = {102, 104};
constexpr SInt32 kFullScreenSyncPause = 6;
constexpr SInt32 kCodeInputStandIn = 122;

bool isStyledTextWindow(WindowRef window)
{
    const SInt32 full = windowType_F(window);
    return full >= BASE_TEXT_WINDOW && full <= EDIT_LABELS_LIST_TIMELINE_WINDOW;
}

// The base types that have a key-down operation.
bool hasKeyHandler(SInt32 baseType)
{
    switch (baseType) {
    case FLOATING_DIALOG_WINDOW:
    case MOVIE_DISPLAY_WINDOW:
    case TIMELINE_WINDOW:
    case SOURCE_MOVIE_WINDOW:
    case SEARCH_WINDOW:
    case BASE_TEXT_WINDOW:
    case BASE_CLASS_WINDOW:
    case INSTANCE_EDIT_POPUP_MOVIE_WINDOW:
    case CODE_INPUT_WINDOW:
    case LIVE_CODE_MATRIX_WINDOW:
        return true;
    default:
        return false;
    }
}

// The window objects take their keys through their own classes; the route names the handler. The
// key is the one read when the dispatch began: the movie keys may have handled events meanwhile.
SInt32 routeToWindow(WindowRef target, UInt8 character, UInt16 keyCode, UInt32 modifiers)
{
    const SInt32 baseType = windowType_BASE(target);
    if (!hasKeyHandler(baseType) || !Object_Ptr_BASE(target, baseType))
        return kKEY_DOWN_not_routed;
    WINDOW__Kind(windowType_F(target)).keyDown(target, character, keyCode, modifiers);
    return baseType;
}

}  // namespace

SInt32 DO_KEY_DOWN__with_bail(SInt8 character, SInt16)
{
    if (character == kTab)
        g_temp_disable_full_screen_movie_synching = kFullScreenSyncPause;
    if (!g_EventRef)
        return kKEY_DOWN_not_routed;
    const auto keyChar = static_cast<SInt8>(g_EventRef->character);
    const UInt16 keyCode = g_EventRef->keyCode;
    const UInt32 modifiers = g_EventRef->carbonModifiers;
    if ((modifiers & cmdKey) && keyCode == kDeleteKeyCode)
        return kKEY_DOWN_not_routed;

    NSWindow* keystrokeWindow = KQgetFrontWindowForKeyStrokeIgnoringToolBarsAndEditInstanceWindow();
    WindowRef target = keystrokeWindow ? keystrokeWindow->windowRef_() : nullptr;
    const bool movieKey = Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(keyChar, target) != 0;
    if (movieKey) {
        Movie movie = nullptr;
        QTMovie* qtMovie = nullptr;
        if (WindowRef movieWindow = MOVIE__Get_Front_Movie_Window_For_Keyboard_Control(movie, qtMovie))
            target = movieWindow;
    }
    if (g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr)
        target = g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr;
    if (!movieKey && INSTANCE_FLAGGING__Process_keys_if_necessary(target, keyChar, keyCode) != 0)
        return kKEY_DOWN_not_routed;
    if (!target)
        return kKEY_DOWN_not_routed;
    if (isStyledTextWindow(target) && (g_TheEvent.modifiers & cmdKey))
        return kKEY_DOWN_not_routed;
    for (UInt16 ignored : kIgnoredKeyCodes) {
        if (keyCode == ignored)
            return kKEY_DOWN_not_routed;
    }
    if (keyCode == kF8KeyCode) {
        KQCopyAllSelectedInstancesFromAllTimelinesOrSpreadsheetsToMovieOrganiser();
        return kKEY_DOWN_copied_to_movie_organiser;
    }
    if (movieKey)
        KEYDOWN__Handle_Movie_control_from_keyboard(keyChar, static_cast<SInt16>(keyCode), 0);
    if (keyChar == kBackspace) {
        if (WindowRef deleteTarget = FrontWindow_for_DELETE_Key())
            target = deleteTarget;
    }
    if (keyChar == kTab) {
        if (NSWindow* timeline = KQGetNewWindowForKeyStrokeIfTabbingAndFullScreemMovie())
            target = timeline->windowRef_();
    }
    if (keyChar == kTab && keyCode == kTabKeyCode && (modifiers & controlKey) && !(modifiers & cmdKey) &&
        Tab_To_Next_Selected_Instance())
        return kKEY_DOWN_tabbed_to_selected_instance;
    if (windowType_F(target) == kCodeInputStandIn) {
        if (WindowRef codeWindow = Front_Window_Of_Type(CODE_INPUT_WINDOW))
            target = codeWindow;
    }
    if (g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr)
        target = g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr;
    return routeToWindow(target, static_cast<UInt8>(keyChar), keyCode, modifiers);
}
