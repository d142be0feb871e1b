#include "app/early_event_filters.h"

#include "spreadsheet/spread_sheet.h"

#include "app/application_events.h"
#include "app/event_sending.h"
#include "app/preferences/hotkey_recording.h"
#include "core/error_log.h"
#include "core/input_state.h"
#include "core/main_thread.h"
#include "core/window_types.h"
#include "drawing/drawing_view.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/keyboard_control.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/movie_overlay_window.h"
#include "moviewindow/source/source_movie_window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviemaking/organiser/instance_text_window.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/string.h"
#include "timeline/window/instance_tabbing.h"
#include "ui/windows/front_windows.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/window_below_toolbar.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

SInt32 g_Handle_Event__Get_EVENT_handle_myself_if_this_key = 0;
SInt32 g_EVENT_handled_do_no_more_processing = 0;

namespace {

constexpr UInt32 kHotKeyPressed = 5;
constexpr UInt32 kHotKeyReleased = 6;
constexpr double kRecorderDoubleClick = 0.5;

struct ControlPair {
    UInt8 character;
    UInt16 keyCode;
};
// Control-key combinations the platform must not see.
constexpr ControlPair kBlockedControlKeys[] = {{9, 34}, {10, 38}, {10, 40}, {12, 37}};

struct RepeatMemory {
    double time = 0;
    UInt32 eventClass = 0;
    UInt32 kind = 0;
};
RepeatMemory sg_last_event;
double sg_last_mouse_down_let_through = 0;

constexpr UInt32 kModifierKeys = cmdKey | shiftKey | optionKey | controlKey;

bool isControlBlocked(UInt8 character, UInt16 keyCode)
{
    for (const ControlPair& pair : kBlockedControlKeys) {
        if (pair.character == character && pair.keyCode == keyCode)
            return true;
    }
    return false;
}

SInt32 keyboardRule(NSEvent* event)
{
    if (gEventRef_KIND == kHotKeyPressed || gEventRef_KIND == kHotKeyReleased || !g_EventRef)
        return 0;
    // A text being edited in a drawing takes the keys that would otherwise control the movie.
    if (NSWindow* key = NSWindow::keyWindow(); key && KQDrawingView::isTextEditor(NSWindow_firstResponder(key)))
        return 0;
    const auto character = static_cast<UInt8>(g_EventRef->character);
    const UInt16 keyCode = g_EventRef->keyCode;
    if ((g_EventRef->carbonModifiers & controlKey) && isControlBlocked(character, keyCode))
        return 1;
    if (EVENT__Handle_special_keys_for___EDIT_INSTANCE_MOVIE___SPREADSHEET___MO_and_TL(static_cast<SInt8>(character),
                                                                                      static_cast<SInt16>(keyCode)))
        return 1;
    if (g_Handle_Event__Get_EVENT_handle_myself_if_this_key &&
        g_Handle_Event__Get_EVENT_handle_myself_if_this_key == character)
        return 1;
    NSWindow* window = EVENT__window_of_event(event);
    return Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(static_cast<SInt8>(character),
                                                                 window ? window->windowRef_() : nullptr);
}

bool isTabKeyDown(const NSEvent* event)
{
    if (!event || event->type() != NSEventTypeKeyDown)
        return false;
    CFStringRef characters = event->charactersIgnoringModifiers();
    return characters && CFStringGetLength(characters) > 0 && CFStringGetCharacterAtIndex(characters, 0) == 9;
}

bool isSpecialKey(SInt8 character, SInt16 keyCode, bool control)
{
    switch (character) {
    case 3: return true;                 // Enter
    case 9: return keyCode == 48;        // Tab
    case 28:
    case 29: return control;             // left and right arrows
    case 30:
    case 31: return true;                // up and down arrows
    default: return false;
    }
}

}  // namespace

SInt32 Handle_click_and_drag_in_instance_Movies_402(NSEvent* event)
{
    constexpr NSUInteger kOthers = NSEventModifierFlagShift | NSEventModifierFlagCommand | NSEventModifierFlagControl;
    if (!event || event->type() != NSEventTypeLeftMouseDown)
        return 0;
    // Option with Shift rearranges the angles of a multi-angle movie and with Command zooms in on
    // one: Control (Super) is the second key, for desktops whose window manager takes Alt+drag.
    const NSUInteger flags = Option_Gesture_Modifiers<NSUInteger>(event->modifierFlags(), NSEventModifierFlagOption,
                                                                  NSEventModifierFlagControl);
    if (!(flags & NSEventModifierFlagOption) || (flags & kOthers))
        return 0;
    NSWindow* overlay = event->window();
    NSWindow* parent = NSWindow::isLive(overlay) && dynamic_cast<KQMovieOverlayWindow*>(overlay) ? overlay->parentWindow() : nullptr;
    if (!parent)
        return 0;
    switch (windowType_F(parent->windowRef_())) {
    case SOURCE_MOVIE_WINDOW: {
        Source_Movie_Class__* source = nullptr;
        if (Get_Window_Object_Ptr(parent->windowRef_(), &source) && source)
            source->DRAG__Movie_64_32(event);
        return 1;
    }
    case MOVIE_DISPLAY_WINDOW:
        if (Movie_Display_Class__* display = Movie_Display_Object(parent->windowRef_()))
            display->DRAG__Movie_64_32(event);
        return 1;
    default:
        return 0;
    }
}

SInt32 HANDLE_EVENT__Process_Custom_events__Step_1(NSEvent* event)
{
    g_EventRef = eventRef_(event);
    HANDLE_EVENT__Convert_EventRef_to_Record();
    if (Handle_click_and_drag_in_instance_Movies_402(event))
        return 1;
    if (EVENT_Block_all_keyboard_events_from_passing_Application(g_EventRef))
        return 1;
    if (isTabKeyDown(event) && KQIfIsNoteWindowKeyWindowAndLinkedToTimelineTABToTextInstanceAndPlay(event))
        return 1;
    if (Handle_Event__Process_Early_mouse_Clicks_for_Windows_1012(event))
        return 1;
    SInt32 handled = 0;
    if (gEventRef_CLASS == kEventClassKeyboard)
        handled = keyboardRule(event);
    if (g_EventRef && Block_Menu_Keyboard_combination(g_EventRef))
        handled = 1;
    if (g_EventRef && EVENT_Is_this_a_repeat_event(g_EventRef))
        handled = 1;
    if (g_EventRef && EVENT__block_double_clicks_for_this_situation(g_EventRef))
        handled = 1;
    return handled;
}

SInt32 KQIfIsNoteWindowKeyWindowAndLinkedToTimelineTABToTextInstanceAndPlay(NSEvent*)
{
    NSWindow* key = NSWindow::keyWindow();
    const MLTE_Edit_INSTANCE_class__* note = key ? MLTE_Edit_INSTANCE_class__::of(key->windowRef_()) : nullptr;
    if (!note || !Exists(note->c_linked_window) || windowType_F(note->c_linked_window) != TIMELINE_WINDOW)
        return 0;
    Time_Line__* timeline = timelineOfWindow(note->c_linked_window);
    if (!timeline)
        return 0;
    tabToNextInstanceAndPlay(*timeline, FREE_TEXT_EDIT_WINDOW);
    return 1;
}

namespace {

constexpr double kUngroupedOrderDelay = 0.1;

void bringPartnerOfTimeline(NSWindow* timelineWindow)
{
    const Time_Line__* timeline = timelineOfWindow(timelineWindow);
    const Source_Movie_Class__* movie = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    if (movie && NSWindow::isLive(movie->ns_window) && !PREFERENCE__Group_timeline_and_movie_windows())
        KQHandleUngroupedClickInTimelineOrSourceMovie(timelineWindow, movie->ns_window);
}

void bringPartnerOfSourceMovie(NSWindow* movieWindow)
{
    if (movieWindow->isMainWindow())
        return;
    const Source_Movie* movie = Source_Movie_of_Window(movieWindow->windowRef_());
    NSWindow* timelineWindow = movie && Exists(movie->timeline_window) ? NSWindow::fromWindowRef(movie->timeline_window) : nullptr;
    if (!timelineWindow)
        return;
    if (PREFERENCE__Group_timeline_and_movie_windows())
        timelineWindow->orderWindow_relativeTo(NSWindowAbove, movieWindow->windowNumber());
    else
        KQHandleUngroupedClickInTimelineOrSourceMovie(movieWindow, timelineWindow);
}

}  // namespace

void KQHandleUngroupedClickInTimelineOrSourceMovie(NSWindow* clicked, NSWindow* partner)
{
    if (!clicked || !partner || PREFERENCE__Group_timeline_and_movie_windows())
        return;
    const NSInteger clickedNumber = clicked->windowNumber();
    const NSInteger partnerNumber = partner->windowNumber();
    NSTimer::scheduledTimerWithTimeInterval(kUngroupedOrderDelay, false, [clickedNumber, partnerNumber](NSTimer*) {
        NSWindow* partnerNow = NSWindow::windowWithWindowNumber(partnerNumber);
        if (NSWindow::windowWithWindowNumber(clickedNumber) && partnerNow)
            partnerNow->orderWindow_relativeTo(NSWindowBelow, clickedNumber);
    });
}

// A Shift-press on a movie display's controller slider drags a cut marker; a click in a timeline or
// source movie window brings its partner up behind it.
SInt32 Handle_Event__Process_Early_mouse_Clicks_for_Windows_1012(NSEvent* event)
{
    if (!event)
        return 0;
    const NSEventType type = event->type();
    if (type != NSEventTypeLeftMouseDown && type != NSEventTypeRightMouseDown && type != NSEventTypeOtherMouseDown)
        return 0;
    if (!core::isMainThread()) {
        Bug(CFSTR("windowType_F called from background thread"));
        return 0;
    }
    NSWindow* window = event->window();
    if (!window)
        return 0;
    switch (windowType_FB(window)) {
    case TIMELINE_WINDOW:
        bringPartnerOfTimeline(window);
        return 0;
    case SOURCE_MOVIE_WINDOW:
        bringPartnerOfSourceMovie(window);
        return 0;
    default:
        break;
    }
    Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
    return display ? display->moveClosestCutMarkerToPositionClcikedInController(event) : 0;
}

SInt32 EVENT__Handle_special_keys_for___EDIT_INSTANCE_MOVIE___SPREADSHEET___MO_and_TL(SInt8 character, SInt16 keyCode)
{
    if (!g_EventRef || !isSpecialKey(character, keyCode, g_EventRef->carbonModifiers & controlKey))
        return 0;
    if (g_EventRef->eventKind != kEventRawKeyDown && g_EventRef->eventKind != kEventRawKeyRepeat)
        return 0;
    if (Front_Window_Of_Type(INSTANCE_EDIT_POPUP_MOVIE_WINDOW)) {
        Quick_Popup_Movie_class__::Do_Key_Down__SPECIAL_KEYS_and_circumstances__1101(static_cast<UInt8>(character),
                                                                                     g_EventRef->carbonModifiers);
        return 1;
    }
    WindowRef focus = nullptr;
    NSWindow* host = WINDOW_FOCUS__GetUserFocusWindow(focus);
    const SInt32 type = host ? windowType_FB(host) : windowType_F(focus);
    // A sheet moves its focus or its row selection.
    if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(host ? host->windowRef_() : focus)) {
        sheet->KEY_DOWN__Handle_special_Keys(static_cast<UInt8>(character), g_EventRef->carbonModifiers, 0);
        return 1;
    }
    // Timelines and movie organisers leave the key to the key-down dispatch.
    return type == TIMELINE_WINDOW || type == MOVIE_ORGANISER_WINDOW;
}

SInt32 Block_Menu_Keyboard_combination(EventRef event)
{
    if (!event || event->eventClass != kEventClassKeyboard)
        return 0;
    return event->character == '=' && event->keyCode == 50 &&
           (event->carbonModifiers & kModifierKeys) == (shiftKey | controlKey);
}

SInt32 EVENT_Is_this_a_repeat_event(EventRef event)
{
    const RepeatMemory now{GetEventTime(event), GetEventClass(event), GetEventKind(event)};
    const bool repeat = now.time == sg_last_event.time && now.eventClass == sg_last_event.eventClass &&
                        now.kind == sg_last_event.kind;
    sg_last_event = now;
    return repeat;
}

SInt32 EVENT__block_double_clicks_for_this_situation(EventRef event)
{
    if (GetEventClass(event) != kEventClassMouse || GetEventKind(event) != kEventMouseDown)
        return 0;
    const double time = GetEventTime(event);
    NSWindow* window = EVENT__window_of_event(g_NSEvent);
    if (time - sg_last_mouse_down_let_through < kRecorderDoubleClick && window &&
        windowType_F(window) == RECORDER_WINDOW)
        return 1;
    sg_last_mouse_down_let_through = time;
    return 0;
}
