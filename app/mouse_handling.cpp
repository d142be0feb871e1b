#include "app/mouse_handling.h"

#include "analysis/find_replace_dialog.h"
#include "app/application_events.h"
#include "app/delayed_events.h"
#include "app/key_down_dispatch.h"
#include "app/startup.h"
#include "core/flags.h"
#include "core/input_state.h"
#include "core/main_thread.h"
#include "core/time.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "platform/appkit/views/window.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/label_edit_window.h"
#include "moviewindow/window_groups.h"
#include "ui/command_targets.h"
#include "ui/cursors.h"
#include "ui/windows/floating_objects.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/window_below_toolbar.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

SInt32 g_EVENT__ignore_mouse_down_events = 0;

namespace {

// Cursor shapes set by drags and tools, which the pointer's window does not replace.
constexpr SInt32 kCursorShapeKeptDuringDrag = 520;
constexpr SInt32 kCrossThemeCursor = 5;

bool isMouseUp(const NSEvent* event)
{
    const NSEventType type = event->type();
    return type == NSEventTypeLeftMouseUp || type == NSEventTypeRightMouseUp || type == NSEventTypeOtherMouseUp;
}

Rect contentBounds(WindowRef window)
{
    Rect bounds{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &bounds);
    return bounds;
}

bool inside(Point p, const Rect& r)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

Point localPoint(WindowRef window, Point global)
{
    const Rect content = contentBounds(window);
    return Point{static_cast<SInt16>(global.v - content.top), static_cast<SInt16>(global.h - content.left)};
}

// The registered type of the window, registered in its Cocoa or its Carbon form.
SInt32 typeOf(NSWindow* window)
{
    const SInt32 type = windowType_F(window);
    return type ? type : windowType_F(window->windowRef_());
}

// Windows whose clicks the Carbon-style pass handles: those made through the Carbon calls, and
// the instance edit movie window.
bool isCarbonStyle(NSWindow* window)
{
    return window->carbonClass() != 0 || typeOf(window) == INSTANCE_EDIT_POPUP_MOVIE_WINDOW;
}

// A clicked window stays below the floating toolbar, except in a full-screen presentation and for
// source movie windows, which keep to their timeline.
void keepBelowToolbar(NSWindow* shown, WindowRef window, SInt32 type)
{
    if (!g_FULL_SCREEN__MOVIES_ON && type != SOURCE_MOVIE_WINDOW)
        WINDOW__Move_Window_below_TOOLBAR_If_Necessary__v2(shown, window);
}

// Brings the window forward, a timeline or source movie window with its partner just behind it.
// A search window coming forward lists every timeline's labels in its menus; false for a floating
// line object, whose click is not a change between windows.
bool bringForward(NSWindow* shown, WindowRef window, SInt32 type)
{
    shown->orderFront();
    if (type == TIMELINE_WINDOW || type == SOURCE_MOVIE_WINDOW)
        Bring_Timeline_Source_Window_Pair_Forward(window);
    else if (type == SEARCH_WINDOW)
        Update_Menu_list_To_Include_All_XLabels_for_ALL_Timelines();
    return type != FLOATING_OBJECT_WINDOW;
}

// The click in the content of a registered window: ignored while the within-row sorter keeps the
// user; a window not yet in front of its class comes forward first, then its kind takes the
// click. A click that needed no change between windows leaves the window below the toolbar.
bool clickInContent(WindowRef window, Point where, bool wasFront)
{
    NSWindow* shown = NSWindow::fromWindowRef(window);
    WindowRef front = FrontNonFloatingWindow();
    if (!shown || !front || windowType_F(window) == 0)
        return false;
    const SInt32 type = typeOf(shown);
    keepBelowToolbar(shown, window, type);
    if (windowType_F(front) == INSTANCE_SEQUENCER_WINDOW && front != window)
        return false;
    if (!wasFront && bringForward(shown, window, type)) {
        Handle_Event_Click_between_Windows();
        return Handle_Click_in_the_content_of_any_window(window, where, g_TheEvent.modifiers);
    }
    const bool handled = Handle_Click_in_the_content_of_any_window(window, where, g_TheEvent.modifiers);
    if (Window_Exists(window))
        keepBelowToolbar(shown, window, type);
    return handled;
}

// The floating object window with a point or segment under the global point; null for none.
NSWindow* floatingObjectWithHotSpotAt(Point where, SInt32* hotSpot = nullptr)
{
    if (g_Number_Floating_Object_Windows <= 0)
        return nullptr;
    SInt32 spot = -1;
    SInt32 line = -1;
    WindowRef window = Get_Floating_Object_Window_if_mouse_Over_HOT_SPOT(where, spot, line);
    if (hotSpot)
        *hotSpot = spot;
    return window ? NSWindow::fromWindowRef(window) : nullptr;
}

// Floating object windows take the mouse only while the pointer is over one of their points or
// segments, which also shows the cross (a point) or the pointing hand (a segment); elsewhere the
// mouse passes through them. True when the pointer is over one.
bool updateFloatingObjectsUnderPointer(Point where)
{
    if (g_Number_Floating_Object_Windows <= 0)
        return false;
    SInt32 hotSpot = -1;
    NSWindow* floating = floatingObjectWithHotSpotAt(where, &hotSpot);
    if (!floating) {
        Set_Window_Attributes_for_all_windows_of_Type(FLOATING_OBJECT_WINDOW, kWindowNoAttributes,
                                                      kWindowOpaqueForEventsAttribute);
        return false;
    }
    if (hotSpot < 0)
        Set_Hand_Pointing_Cursor();
    else
        Set_Cursor_by_Theme_Number(kCrossThemeCursor);
    std::ignore = ChangeWindowAttributes(floating->windowRef_(), kWindowOpaqueForEventsAttribute, kWindowNoAttributes);
    return true;
}

}  // namespace

SInt16 EVENT__Window_Part_at(WindowRef window, Point where)
{
    if (!Window_Exists(window))
        return kWindowPartNone;
    const Rect content = contentBounds(window);
    if (inside(where, content))
        return kWindowPartContent;
    Rect whole{};
    std::ignore = GetWindowBounds(window, kWindowStructureRgn, &whole);
    return inside(where, whole) && where.v < content.top ? kWindowPartDrag : kWindowPartNone;
}

SInt32 EVENT__was_mouse_click_NOT_in_Cocoa_Content(NSEvent* event)
{
    NSWindow* window = event ? EVENT__window_of_event(event) : nullptr;
    if (!window || !g_EventRef)
        return 0;
    return inside(g_EventRef->where, contentBounds(window->windowRef_())) ? 0 : 1;
}

SInt16 Do_Mouse_Down()
{
    if (g_EVENT__ignore_mouse_down_events > 0) {
        --g_EVENT__ignore_mouse_down_events;
        return kWindowPartNone;
    }
    if (!g_NSEvent || !g_EventRef || isMouseUp(g_NSEvent) || EVENT__was_mouse_click_NOT_in_Cocoa_Content(g_NSEvent))
        return kWindowPartNone;
    NSWindow* window = EVENT__window_of_event(g_NSEvent);
    if (window && window->ignoresMouseEvents())   // the press is the window's below it
        window = NSWindow::fromWindowRef(Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(g_EventRef->where));
    if (!window || !Window_Exists(window))
        return kWindowPartNone;
    bool wasFront = WINDOW__Front_Visible_of_its_Class(window->windowRef_()) != 0;
    WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(window, 0);
    if (!isCarbonStyle(window) || typeOf(window) == RECORDER_PANEL_WINDOW)
        return kWindowPartNone;
    if (NSWindow* floating = floatingObjectWithHotSpotAt(g_EventRef->where); floating && floating != window) {
        window = floating;
        wasFront = WINDOW__Front_Visible_of_its_Class(window->windowRef_()) != 0;
    }
    WindowRef ref = window->windowRef_();
    Set_Double_Click_Flag();
    if (g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr &&
        g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr != ref)
        return kWindowPartNone;
    const SInt16 part = EVENT__Window_Part_at(ref, g_EventRef->where);
    if (part != kWindowPartContent || !clickInContent(ref, g_TheEvent.where, wasFront))
        return kWindowPartNone;
    return part;
}

SInt32 Do_click_in_any_window(WindowRef window, Point where)
{
    return clickInContent(window, where, WINDOW__Front_Visible_of_its_Class(window) != 0) ? 1 : 0;
}

void Handle_Event_Click_between_Windows()
{
    if (!core::isMainThread())
        return;
    g_KEYBOARD_CONTROL_preferred_movie_windowPtr = nullptr;
    Dim_Hilite_scroll_bars_grow_icons_as_required(0);
    Invalidate_Sliding_Part_Zoom_Control_for_all_Time_Line_Windows();
    Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
    Clear_Double_Click_Flag();
    Dim_Hilite_ALL_Window_Buttons();
    DELAYED_EVENT__SEND__Hilite_Dim_Menus();
    Update_Find_and_Replace_Dialog_for_window_changes();
}

SInt32 Do_Mouse_Moved_Event(EventRef event)
{
    NSWindow* window = g_NSEvent ? EVENT__window_of_event(g_NSEvent) : nullptr;
    if (event && window)
        WINDOW__Kind(typeOf(window)).mouseMoved(window->windowRef_(), localPoint(window->windowRef_(), event->where),
                                                g_TheEvent.when);
    Update_cursor_during_null_event(event, 0);
    EVENT__g_last_time_mouse_moved = Secs();
    return 0;
}

void Update_cursor_during_null_event(EventRef event, SInt32)
{
    if (NSWindow::orderedWindows().empty() || !event)
        return;
    if (updateFloatingObjectsUnderPointer(event->where))
        return;
    NSWindow* window = g_NSEvent ? EVENT__window_of_event(g_NSEvent) : nullptr;
    if (!window || g_current_cursor_shape == kCursorShapeKeptDuringDrag)
        return;
    WindowRef ref = window->windowRef_();
    if (!inside(event->where, contentBounds(ref)))
        return;
    WINDOW__Kind(typeOf(window)).setCursor(ref, localPoint(ref, event->where));
}
