#include "app/event_sending.h"

#include "analysis/find_replace_dialog.h"
#include "app/agreement_window.h"
#include "app/application_events.h"
#include "app/delayed_events.h"
#include "app/early_event_filters.h"
#include "app/event_pumping.h"
#include "app/key_down_dispatch.h"
#include "app/mouse_handling.h"
#include "app/coding_mode_and_tab_keys.h"
#include "app/start_window.h"
#include "capture/older/grabber_window.h"
#include "model/capture/legacy_capture_state.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/legacy/code_input_keys.h"
#include "codewindow/legacy/code_input_modes.h"
#include "core/flags.h"
#include "core/main_thread.h"
#include "core/time.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "drawing/drawing_view.h"
#include "movie/remembered_windows.h"
#include "moviewindow/controller_window.h"
#include "moviewindow/multiview_hotkeys.h"
#include "platform/appkit/application.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "moviewindow/window_groups.h"
#include "settings/remotes/key_code_remote.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/window_below_toolbar.h"
#include "ui/windows/window_registry.h"

NSEvent* g_NSEvent = nullptr;
EventRecord g_TheEvent;
UInt32 gEventRef_CLASS = 0;
UInt32 gEventRef_KIND = 0;
SInt32 gEventRef_last_MOUSE_DOWN_STATE = 0;
UInt32 g_ONLY_handle_Event_Class = 0;
SInt32 g_do_not_do_Mouse_or_Key_Down_events = 0;
SInt32 EVENT__g_last_event_count = 0;
double EVENT__g_last_time_ANY_mouse_DOWN = 0;
double EVENT__g_last_time_ANY_mouse_UP = 0;
double EVENT__g_last_time_ANY_mouse_event = 0;
double EVENT__g_last_time_RIGHT_mouse_down = 0;
double EVENT__g_last_time_mouse_moved = 0;
double EVENT__g_last_time_key_down_or_up = 0;
double EVENT__g_last_time_mouse_scrolled = 0;
double EVENT__g_last_time_ESC_KEY_pressed = 0;
NSInteger EVENT__g_last_NSWindow_mouse_moved = 0;
NSInteger EVENT__g_last_NSWindow_moved = 0;
UInt32 g_last_non_null_event_time_Ticks = 0;
double g_last_non_null_event_time_Secs = 0;
UInt32 g_last_mouseDown_or_keyDown_event_time_Ticks = 0;
SInt32 sg_last_event_was_a_Null_event = 0;

namespace {

constexpr UniChar kEscape = 27;

UInt32 ticksOf(double seconds)
{
    return static_cast<UInt32>(seconds * 60.0);
}

bool contains(NSRect frame, double x, double y)
{
    return x >= frame.origin.x && x < frame.origin.x + frame.size.width && y >= frame.origin.y &&
           y < frame.origin.y + frame.size.height;
}

void postAround(CFStringRef name, CFStringRef key, NSEvent* event)
{
    if (!event)
        return;
    const auto address = static_cast<long long>(reinterpret_cast<uintptr_t>(event));
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &address));
    const void* keys[] = {key};
    const void* values[] = {number.get()};
    const CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, info.get());
}

bool showsStartWindowAfter(NSEventType type)
{
    switch (type) {
    case NSEventTypeLeftMouseDown:
    case NSEventTypeLeftMouseUp:
    case NSEventTypeRightMouseDown:
    case NSEventTypeRightMouseUp:
    case NSEventTypeKeyDown:
    case NSEventTypeKeyUp:
        return true;
    default:
        return false;
    }
}

// Keys typed into a toolkit panel or alert running modally belong to it alone: a space typed into
// its fields is no movie command.
bool keyOfModalPanel(NSEvent* event)
{
    return event && (event->type() == NSEventTypeKeyDown || event->type() == NSEventTypeKeyUp) && !event->window() &&
           NSApplication::isModalLoopRunning();
}

void clearCarbonPass()
{
    g_EventRef = nullptr;
    g_TheEvent.what = nullEvent;
}

// The Carbon-style pass, run for every event whether or not the platform saw it.
void carbonPass(NSEvent* event)
{
    clearCarbonPass();
    g_EventRef = eventRef_(event);
    SInt32 handled = 0;
    HANDLE_EVENT__Process_Custom_events__Step_2(event, &handled, 0);
    HANDLE_EVENT__Process_Custom_events__Step_3(event);
    if (event && showsStartWindowAfter(event->type()))
        KQIntroWindow::showAutomaticallyIfNecessary();
    clearCarbonPass();
}

// While the agreement is open, only its window and modal panels take events.
bool droppedUntilAgreementAccepted(NSEvent* event)
{
    if (!event || CL__End_User_Agreement_Controller_Y_::agreementAccepted())
        return false;
    NSWindow* window = EVENT__window_of_event(event);
    return window && !CL__End_User_Agreement_Controller_Y_::isAgreementWindow(window) &&
           window->level() != NSModalPanelWindowLevel;
}

// Esc clears the buttons of the front legacy code window and goes on to the other windows; Option
// with the up or down arrow in a legacy code window steps the coding mode of all of them.
bool legacyCodeWindowKey(UInt8 character)
{
    if (character == kCodeInputEscapeCharacter)
        CLEAR_All_Objects__to_Up_for_Front_CODE_INPUT_Window_with_ESC_KEY();
    return Handle_Start_Stop_CODE_MODE_for_CIW_with_Option_Key(character) != 0;
}

// A drawing over a movie that took the last press on it answers the keys of its commands: the
// movie window's widgets hand it no keys of their own. A text being edited in a drawing takes
// every key itself.
bool keyTakenByDrawingOverMovie()
{
    NSWindow* key = NSWindow::keyWindow();
    NSResponder* responder = key ? NSWindow_firstResponder(key) : nullptr;
    if (KQDrawingView::isTextEditor(responder))
        return true;
    auto* drawing = dynamic_cast<KQDrawingView*>(responder);
    return drawing && drawing->isDrawnByHost() && drawing->performKeyCommand(g_NSEvent);
}

void keyDownPass()
{
    if (g_do_not_do_Mouse_or_Key_Down_events)
        return;
    g_last_mouseDown_or_keyDown_event_time_Ticks = g_TheEvent.when;
    const auto character = static_cast<SInt8>(g_TheEvent.message & 0xFF);
    const auto keyCode = static_cast<SInt16>((g_TheEvent.message >> 8) & 0xFF);
    if (g_CAPTURING) {   // a grabber recording routes every key itself
        Do_Key_Down_while_Capturing(static_cast<UInt8>(character), g_TheEvent.modifiers);
        return;
    }
    if (keyTakenByDrawingOverMovie())
        return;
    if (!g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr &&
        (Handle_Key_Down_for_stacked_Movie_Zoom_Keys() != 0 || legacyCodeWindowKey(static_cast<UInt8>(character)) ||
         Handle_Key_Down_for_CODE_INPUT_Window()))
        return;
    DO_KEY_DOWN__with_bail(character, keyCode);
}

}  // namespace

void NSApplication__::install()
{
    NSApplication::sharedApplication()->setSendEventHook(
        [](NSEvent* event, const std::function<void()>& sendToPlatform) { sendEvent(event, sendToPlatform); });
}

void NSApplication__::sendEvent(NSEvent* event, const std::function<void()>& sendToPlatform)
{
    ++EVENT__g_last_event_count;
    if (core::isMainThread() && droppedUntilAgreementAccepted(event))
        return;
    NSEvent* const previous = g_NSEvent;
    g_NSEvent = event;
    if (core::isMainThread()) {
        NOTIFICATION__Post_Before_Event(event);
        setUpCustomEventDetails(event);
        if (KQFenwyRemoteController::sharedRemoteController()->handleEvent(event)) {
            g_NSEvent = previous;
            return;
        }
        const bool ours = !keyOfModalPanel(event);
        SInt32 handled = ours ? HANDLE_EVENT__Process_Custom_events__Step_1(event) : 0;
        debug_events(event);
        if (!handled && sendToPlatform && !handleMenuClicksInTimeLineToolbar(event))
            sendToPlatform();
        if (ours)
            carbonPass(event);
        NOTIFICATION__Post_After_Event(event);
        EVENT__Tidy_up_Window_positions_if_dragging_is_just_finished(event);
        Handle_Event__Process_Early_mouse_Clicks_for_Windows_1012(event);
    }
    g_NSEvent = previous;
}

void NSApplication__::setUpCustomEventDetails(NSEvent* event)
{
    HANDLE_EVENT__Set_Event_GLOBALS(event);
}

EventRef eventRef_(NSEvent* event)
{
    return event ? GetCurrentEvent() : nullptr;
}

NSWindow* EVENT__window_of_event(NSEvent* event)
{
    EventRef record = eventRef_(event);
    if (!record)
        return nullptr;
    if (record->eventClass == kEventClassKeyboard)
        return NSWindow::keyWindow();
    if (NSWindow* own = event->window(); NSWindow::isLive(own))
        return own;
    const double x = record->where.h;
    const double y = platform::mainScreenHeight() - record->where.v;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (contains(window->frame(), x, y))
            return window;
    }
    return nullptr;
}

SInt32 HANDLE_EVENT__Set_Event_GLOBALS(NSEvent* event)
{
    if (!event)
        return -1;
    const double t = Secs();
    const NSEventType type = event->type();
    switch (type) {
    case NSEventTypeRightMouseDown: EVENT__g_last_time_RIGHT_mouse_down = t; break;
    case NSEventTypeMouseMoved:
        EVENT__g_last_time_mouse_moved = t;
        if (NSWindow* window = EVENT__window_of_event(event))
            EVENT__g_last_NSWindow_mouse_moved = window->windowNumber();
        break;
    case NSEventTypeKeyDown:
    case NSEventTypeKeyUp: EVENT__g_last_time_key_down_or_up = t; break;
    default: break;
    }
    if (type == NSEventTypeLeftMouseDown || type == NSEventTypeRightMouseDown || type == NSEventTypeOtherMouseDown)
        EVENT__g_last_time_ANY_mouse_DOWN = t;
    if (type == NSEventTypeLeftMouseUp || type == NSEventTypeRightMouseUp || type == NSEventTypeOtherMouseUp)
        EVENT__g_last_time_ANY_mouse_UP = t;
    if (type == NSEventTypeKeyDown && !(event->modifierFlags() & NSEventModifierFlagControl)) {
        EventRef record = eventRef_(event);
        if (record && record->character == kEscape)
            EVENT__g_last_time_ESC_KEY_pressed = Secs();
    }
    if ((type >= NSEventTypeLeftMouseDown && type <= 9) ||
        (type >= NSEventTypeOtherMouseDown && type <= NSEventTypeOtherMouseDragged))
        EVENT__g_last_time_ANY_mouse_event = t;
    return 0;
}

void HANDLE_EVENT__Convert_EventRef_to_Record()
{
    g_TheEvent = EventRecord{};
    gEventRef_CLASS = 0;
    gEventRef_KIND = 0;
    if (!g_EventRef)
        return;
    const OpaqueEventRef& record = *g_EventRef;
    gEventRef_CLASS = record.eventClass;
    gEventRef_KIND = record.eventKind;
    g_TheEvent.when = ticksOf(record.time);
    g_TheEvent.where = record.where;
    g_TheEvent.modifiers = static_cast<UInt16>(record.carbonModifiers);
    if (record.eventClass == kEventClassKeyboard) {
        g_TheEvent.message = (record.character & 0xFF) | (static_cast<UInt32>(record.keyCode & 0xFF) << 8);
        if (record.eventKind == kEventRawKeyDown)
            g_TheEvent.what = keyDown;
        else if (record.eventKind == kEventRawKeyRepeat)
            g_TheEvent.what = autoKey;
    } else if (record.eventClass == kEventClassMouse) {
        if (record.eventKind == kEventMouseDown)
            g_TheEvent.what = mouseDown;
        else if (record.eventKind == kEventMouseUp)
            g_TheEvent.what = mouseUp;
        else
            g_TheEvent.what = osEvt;   // moves and drags
    }
}

void HANDLE_EVENT__Process_Custom_events__Step_2(NSEvent*, SInt32*, SInt32 flag)
{
    HANDLE_EVENT__Convert_EventRef_to_Record();
    if (!flag && g_ONLY_handle_Event_Class && gEventRef_CLASS) {
        if (gEventRef_CLASS != g_ONLY_handle_Event_Class) {
            gEventRef_CLASS = 0;
            gEventRef_KIND = 0;
        }
        g_ONLY_handle_Event_Class = 0;
    }
    if (gEventRef_CLASS != kEventClassMouse)
        return;
    if (gEventRef_KIND == kEventMouseUp) {
        gEventRef_last_MOUSE_DOWN_STATE = 0;
    } else if (gEventRef_KIND == kEventMouseDown) {
        gEvRef_MOUSE_BUTTON_CLICKED = g_EventRef->mouseButton ? g_EventRef->mouseButton : static_cast<UInt16>(kPrimaryButtonNumber);
        gEventRef_last_MOUSE_DOWN_STATE = gEvRef_MOUSE_BUTTON_CLICKED;
        g_TheEvent.what = mouseDown;
    }
}

void HANDLE_EVENT__Process_Custom_events__Step_3(NSEvent*)
{
    if (g_TheEvent.what != nullEvent) {
        g_last_non_null_event_time_Ticks = g_TheEvent.when;
        g_last_non_null_event_time_Secs = Secs();
    }
    const bool keyPress = gEventRef_CLASS == kEventClassKeyboard &&
                          (gEventRef_KIND == kEventRawKeyDown || gEventRef_KIND == kEventRawKeyRepeat);
    if (keyPress)
        keyDownPass();
    switch (g_TheEvent.what) {
    case nullEvent:
        sg_last_event_was_a_Null_event = 1;
        Do_NULL_Events();
        break;
    case mouseDown:
        if (gEventRef_CLASS == kEventClassMouse && !g_do_not_do_Mouse_or_Key_Down_events) {
            g_last_mouseDown_or_keyDown_event_time_Ticks = g_TheEvent.when;
            if (g_CAPTURING)   // a grabber recording routes every press itself
                Handle_MouseDown_during_Capturing();
            else
                Do_Mouse_Down();
        }
        break;
    case osEvt:
        if (gEventRef_KIND == kEventMouseMoved)
            Do_Mouse_Moved_Event(g_EventRef);
        Do_NULL_Events();
        g_last_mouseDown_or_keyDown_event_time_Ticks = g_TheEvent.when;
        break;
    default:
        break;
    }
    Process_DELAYED_event();
}

void NOTIFICATION__Post_Before_Event(NSEvent* event)
{
    postAround(CFSTR("NOTIFICATION__Before_Event_Sent"), CFSTR("before_Event_sent"), event);
}

void NOTIFICATION__Post_After_Event(NSEvent* event)
{
    postAround(CFSTR("NOTIFICATION__After_Event_Sent"), CFSTR("after_Event_sent"), event);
}

namespace {

// A window kept between the top and the bottom of its screen, now and again shortly.
void keepOnScreen(NSWindow* window)
{
    KQMoveWindowBelowScreenTopAndScreenBottom(window);
    KQMoveWindowBelowMenuAndAboveBottomOfScreenWithDelay(window, nullptr);
}

// The place of a window that the user has just moved, by its type.
void tidyMovedWindow(NSWindow* window)
{
    switch (windowType_FB(window)) {
    case MOVIE_DISPLAY_WINDOW:
        keepOnScreen(window);
        KQMovieControllerThumbNSWindow::unPauseThumbUpdatesBecauseMoving(window);
        break;
    case INSTANCE_EDIT_POPUP_MOVIE_WINDOW:
        KQMovieControllerThumbNSWindow::unPauseThumbUpdatesBecauseMoving(window);
        break;
    case TIMELINE_WINDOW:
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(window, 1, 0);
        keepOnScreen(window);
        break;
    case SOURCE_MOVIE_WINDOW:
        WINDOW_GROUP__SEPARATE_timeline_and_movie_and_movie_below_toolbar__1105(window, NSMakeRect(0, 0, 0, 0), 0, 1);
        break;
    default:
        WINDOW__Move_Window_below_TOOLBAR_If_Necessary(window);
    }
}

// Whether a move of the window is one the user made. Bars, lines and overlays attached to a window
// follow its moves: theirs would replace the window the user dragged before it is tidied. A movie
// or timeline window stays movable on its own while grouped with another.
bool movedByUser(NSWindow* window)
{
    if (!window->parentWindow())
        return true;
    switch (windowType_FB(window)) {
    case MOVIE_DISPLAY_WINDOW:
    case INSTANCE_EDIT_POPUP_MOVIE_WINDOW:
    case TIMELINE_WINDOW:
    case SOURCE_MOVIE_WINDOW:
        return true;
    default:
        return false;
    }
}

}  // namespace

void EVENT__Observe_Moved_Windows()
{
    static bool observed = false;
    if (observed)
        return;
    observed = true;
    NSNotificationCenter::defaultCenter()->addObserver(NSWindowDidMoveNotification, nullptr, [](const NSNotification& notice) {
        auto* window = const_cast<NSWindow*>(static_cast<const NSWindow*>(notice.object()));
        if (window && movedByUser(window))
            EVENT__g_last_NSWindow_moved = window->windowNumber();
    });
}

SInt32 EVENT__Tidy_up_Window_positions_if_dragging_is_just_finished(NSEvent*)
{
    static bool running = false;
    if (g_SKIP_WHEN_COMBINING_TIMELINES || running || !EVENT__g_last_NSWindow_moved || GetCurrentButtonState())
        return 0;
    running = true;
    if (NSWindow* window = NSWindow::windowWithWindowNumber(EVENT__g_last_NSWindow_moved)) {
        tidyMovedWindow(window);
        PREFERENCE__save_Position_of_last_Window_TYPE(window, window->windowRef_());
        Update_Find_and_Replace_Dialog_for_window_changes();
    }
    EVENT__g_last_NSWindow_moved = 0;
    running = false;
    return 0;
}
