#include "app/window_focus_events.h"

#include "app/event_pumping.h"
#include "app/mouse_handling.h"
#include "analysis/matrix/live_code_matrix.h"
#include "codewindow/legacy/free_text_entry_window.h"
#include "moviemaking/organiser/instance_text_window.h"
#include "moviemaking/outputs/text_window.h"
#include "spreadsheet/find_text_window.h"
#include "spreadsheet/printing.h"
#include "spreadsheet/spread_sheet.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window_hilite.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <initializer_list>


namespace {

constexpr SInt32 kCycleScreenUpdateLevels = 100;
constexpr double kCycleEventWait = 0.2;

// Panels and controllers for which a change of focus means nothing.
constexpr std::initializer_list<SInt32> kIgnoringWindows = {
    COMMUNICATION_WINDOW,  COMMUNICATION_PREFERENCES_WINDOW, CLIENT_CAMERA_WINDOW,
    PREFERENCES_WINDOW_CARBON, LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER, RECORDER_WINDOW,
    COCOA_CONTROLLER_WINDOW, CAPTURE_INFO_HUD_WINDOW, RECORDER_WINDOW_CONTROLLER_WINDOW};

bool isOneOf(SInt32 type, std::initializer_list<SInt32> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The text view of a window whose text takes the focus with the window: the live code matrix's
// title while it is edited, the text windows' texts and the find-text window's query.
NSView* focusedText(WindowRef window, SInt32 type)
{
    switch (type) {
    case LIVE_CODE_MATRIX_WINDOW:
        if (Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window))
            return matrix->titleField();
        return nullptr;
    case SIMPLE_TEXT_EDITOR_WINDOW:
        if (MLTE_Base_class__* text = MLTE_Base_class__::of(window))
            return text->textView();
        return nullptr;
    case FREE_TEXT_ENTRY_WINDOW:
        if (MLTE_Free_Text_entry_Window_class__* entry = MLTE_Free_Text_entry_Window_class__::of(window))
            return entry->textView();
        return nullptr;
    case FREE_TEXT_EDIT_WINDOW:
        if (MLTE_Edit_INSTANCE_class__* edit = MLTE_Edit_INSTANCE_class__::of(window))
            return edit->textView();
        return nullptr;
    case FIND_TEXT_WINDOW:
        if (auto* find = static_cast<FIND_Text_class__*>(Object_Ptr(window, FIND_TEXT_WINDOW)))
            return find->query;
        return nullptr;
    default: return nullptr;
    }
}

bool takesTextFocus(SInt32 type)
{
    return isOneOf(type, {LIVE_CODE_MATRIX_WINDOW, SIMPLE_TEXT_EDITOR_WINDOW, FREE_TEXT_EDIT_WINDOW,
                          FREE_TEXT_ENTRY_WINDOW, FIND_TEXT_WINDOW});
}

// The text takes the keyboard focus of its window, or gives it up; only a change of state counts,
// and a hidden text is never focused.
void focusText(NSWindow* host, NSView* text, bool focused)
{
    if (!host || !text)
        return;
    const bool isFocused = NSWindow_firstResponder(host) == text;
    if (focused && !isFocused && !text->isHiddenOrHasHiddenAncestor())
        NSWindow_makeFirstResponder(host, text);
    else if (!focused && isFocused)
        NSWindow_makeFirstResponder(host, nullptr);
}

// The windows that stand in a Cocoa host window of their own.
bool isHosted(SInt32 type)
{
    return isOneOf(type, {MOVIE_DISPLAY_WINDOW, TIMELINE_WINDOW, SOURCE_MOVIE_WINDOW,
                          INSTANCE_EDIT_POPUP_MOVIE_WINDOW, CODE_INPUT_WINDOW});
}

// After the focus moved into a shown hosted window, its host becomes the key window when it can
// and is not a sheet; the key window of the layer is one, so the others resign with it.
void becomeKey(NSWindow* host)
{
    if (!NSWindow::isLive(host) || !host->isVisible() || !isHosted(windowType_FB(host)) || host->isKeyWindow() ||
        !host->canBecomeKeyWindow())
        return;
    for (NSWindow* other : NSWindow::windows())
        if (other->attachedSheet() == host)
            return;
    host->makeKeyWindow();
}

// Passes the notice to the handler for the older windows, those made through the Carbon calls.
void observe(CFStringRef name, UInt32 kind)
{
    NSNotificationCenter::defaultCenter()->addObserver(name, nullptr, [kind](const NSNotification& notice) {
        auto* window = const_cast<NSWindow*>(static_cast<const NSWindow*>(notice.object()));
        if (window && window->carbonClass() != 0)
            EVENT_HANDLER__Focus_Acquire_and_Relinguish(window->windowRef_(), kind);
    });
}

}  // namespace

SInt32 EVENT_HANDLER__Focus_Acquire_and_Relinguish(WindowRef window, UInt32 kind)
{
    if (g_PRINTING_now || !window)
        return 0;
    if (kind == kEventWindowFocusAcquired)
        EVENT_HANDLER__Do_window_Focus_Acquired(window);
    else if (kind == kEventWindowFocusRelinquish)
        EVENT_HANDLER__Do_window_Focus_Relinquish(window);
    return 0;
}

SInt32 EVENT_HANDLER__Do_window_Focus_Acquired(WindowRef window)
{
    const SInt32 type = windowType_F(window);
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (takesTextFocus(type)) {
        focusText(host, focusedText(window, type), true);
    } else if (type == SPREAD_SHEET_WINDOW) {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Switch_tnx_FOCUS_to(sheet->c_Framed_Text, 0);
    } else if (type != 0 && !isOneOf(type, kIgnoringWindows)) {
        Handle_Event_Click_between_Windows();
    }
    becomeKey(host);
    if (!IsWindowHilited(window))
        HiliteWindow(window, true);
    return 0;
}

SInt32 EVENT_HANDLER__Do_window_Focus_Relinquish(WindowRef window)
{
    const SInt32 type = windowType_F(window);
    if (takesTextFocus(type)) {
        focusText(NSWindow::fromWindowRef(window), focusedText(window, type), false);
    } else if (type == SPREAD_SHEET_WINDOW) {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Defocus_Every_TXN_Object(1);
    } else if (type != 0 && !isOneOf(type, kIgnoringWindows)) {
        Handle_Event_Click_between_Windows();
    }
    if (IsWindowHilited(window))
        HiliteWindow(window, false);
    return 0;
}

void EVENT_HANDLER__Observe_Focus_Events()
{
    static bool observed = false;
    if (observed)
        return;
    observed = true;
    observe(NSWindowFocusAcquiredNotification, kEventWindowFocusAcquired);
    observe(NSWindowFocusRelinquishNotification, kEventWindowFocusRelinquish);
}

SInt32 EVENT__Cycle_Next_Window()
{
    Disable_Screen_Updates(kCycleScreenUpdateLevels);
    NSWindow* backmost = nullptr;
    // Windows that lie over another (a movie's overlay or controller: a child, or a window that can't
    // be the main window) go with the window they belong to.
    for (NSWindow* window : NSWindow::windows())
        if (!window->parentWindow() && window->canBecomeMainWindow() && windowType_FB(window) != 0 &&
            WINDOW__IsWindowVisible(window, nullptr))
            backmost = window;
    if (backmost) {
        WINDOW__SelectWindow(backmost, backmost->windowRef_());
        const SInt32 type = windowType_FB(backmost);
        if (type == TIMELINE_WINDOW || type == SOURCE_MOVIE_WINDOW)
            WINDOW__BringToFront(backmost, backmost->windowRef_());
    }
    Handle_Event__Get_and_Send_EVENT(kCycleEventWait);
    Enable_Screen_Updates(kCycleScreenUpdateLevels);
    return 0;
}
