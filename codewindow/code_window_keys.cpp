#include "codewindow/code_window_keys.h"

#include "codewindow/code_area_control.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/coding_engine.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_keys.h"
#include "codewindow/legacy/code_input_messages.h"
#include "codewindow/legacy/free_text_entry_window.h"
#include "codewindow/legacy/front_coding_mode.h"
#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/toolbox/events.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <bit>
#include <utility>
#include <vector>

namespace {

// Windows in which typing is text, not coding.
bool isTextWindow(NSWindow* window)
{
    switch (windowType_FB(window)) {
    case FREE_TEXT_EDIT_WINDOW:
    case FREE_TEXT_ENTRY_WINDOW:
    case SPREAD_SHEET_WINDOW:
    case FIND_WINDOW:
    case LIVE_TRANSCRIPTION_WINDOW:
        return true;
    default:
        return false;
    }
}

bool ignoresCodeInput(NSWindow* key)
{
    return key && (key->level() == NSModalPanelWindowLevel || windowType_FB(key) == ROW_NAME_PANEL_WINDOW);
}

bool isCodeWindow(NSWindow* window)
{
    const SInt32 type = windowType_FB(window);
    return type == CODE_WINDOW_2 || type == CODE_INPUT_WINDOW;
}

// The frontmost visible code window (either kind), or none when a movie display window lies in
// front of it.
NSWindow* frontCodeWindowForKeys()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->isVisible())
            continue;
        if (windowType_FB(window) == MOVIE_DISPLAY_WINDOW)
            return nullptr;
        if (isCodeWindow(window))
            return window;
    }
    return nullptr;
}

SInt32 codingModeOf(NSWindow* window)
{
    if (const Code_Input_class__* legacy = Code_Input_Object(window->windowRef_()))
        return legacy->c_coding_mode;
    return CW2__coding_mode_for_window(window);
}

// Tab in these modes also releases the buttons of the connected copies.
bool sendsTab(SInt32 mode)
{
    return mode == kCodingModeCode || mode == kCodingModeLabel || mode == kCodingModeCapture;
}

// Tab releases the buttons of every code window; in label mode a code window 2 steps instead.
SInt32 tabInCodeWindows(NSWindow* front, UInt32 modifiers)
{
    if (Code_Input_Object(front->windowRef_()))
        CODE_INPUT__Do_TAB_All_Objects_Up(modifiers);
    else if (CodeWindowController_XB* controller = KQCodeWindow2ControllerForWindow(front))
        controller->handleTabKey();
    return kCodeInputTabHandled;
}

// A hotkey, from the front window back: a code window 2 takes the key event first, a legacy
// window presses (or in edit mode selects) its first button with the hotkey.
SInt32 hotkeyInCodeWindows(EventRef record)
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->isVisible() || !isCodeWindow(window))
            continue;
        if (Code_Input_class__* legacy = Code_Input_Object(window->windowRef_())) {
            if (const SInt32 number = CODE_INPUT__Handle_Hotkey(*legacy, record->keyCode, record->carbonModifiers))
                return number;
        } else if (CW2__handle_hotkey_event(NSEvent::eventWithEventRef(record), window)) {
            return 1;
        }
    }
    return 0;
}

bool holdsTwoOfCommandOptionControl(UInt32 modifiers)
{
    return std::popcount(modifiers & (cmdKey | optionKey | controlKey)) >= 2;
}

bool timelineWindowIsOpen()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (windowType_FB(window) == TIMELINE_WINDOW)
            return true;
    }
    return false;
}

CodeAreaControl_XB* codeAreaOfWindow(NSWindow* window)
{
    CodeWindowController_XB* controller = KQCodeWindow2ControllerForWindow(window);
    return controller ? controller->p_codeArea() : nullptr;
}

// Code presses while a modal question is up and a code window (either kind) codes a recording: the
// recording goes on, so each press (a hotkey typed into the question, a click on a code button of a
// window that the question blocks) is held with the time it happened and made once the question is
// gone.
struct HeldPress {
    NSInteger windowNumber;
    CFRef<NSEvent*> event;
};

std::vector<HeldPress>& heldPresses()
{
    static std::vector<HeldPress> held;
    return held;
}

// The view of a legacy window under a click, and the click in the window's coordinates (y down).
struct LegacyClick {
    NSView* view = nullptr;
    Point point{};
};

LegacyClick legacyClickAt(NSWindow* window, NSPoint location)
{
    NSView* content = NSWindow_contentView(window);
    NSView* hit = content ? content->hitTest(location) : nullptr;
    if (!hit)
        return {};
    const NSPoint at = hit->convertPoint_fromView(location, nullptr);
    return {hit, {static_cast<SInt16>(hit->bounds().size.height - at.y), static_cast<SInt16>(at.x)}};
}

// A legacy window makes a held press at the capture time it happened.
void makeHeldLegacyPress(NSWindow* window, Code_Input_class__& legacy, const NSEvent* event)
{
    const bool click = event->type() == NSEventTypeLeftMouseDown || event->type() == NSEventTypeLeftMouseUp;
    const UInt32 modifiers = CODE_INPUT__Classic_Modifiers(event->modifierFlags());
    const HeldCodingPress held(event->timestamp(), !click, modifiers);
    switch (event->type()) {
    case NSEventTypeLeftMouseDown:
    case NSEventTypeLeftMouseUp:
        if (NSView* view = legacyClickAt(window, event->locationInWindow()).view)
            event->type() == NSEventTypeLeftMouseDown ? view->mouseDown(event) : view->mouseUp(event);
        break;
    default:
        CODE_INPUT__Handle_Hotkey(legacy, event->keyCode(), modifiers);
        break;
    }
}

void makeHeldPress(NSWindow* window, const NSEvent* event)
{
    if (Code_Input_class__* legacy = Code_Input_Object(window->windowRef_())) {
        makeHeldLegacyPress(window, *legacy, event);
        return;
    }
    CodeAreaControl_XB* area = codeAreaOfWindow(window);
    if (!area)
        return;
    switch (event->type()) {
    case NSEventTypeLeftMouseDown:
        area->mouseDown(event);
        break;
    case NSEventTypeLeftMouseUp:
        area->mouseUp(event);
        break;
    default:
        area->f_triggerHotkeysForKeyEvent(event);
        break;
    }
}

void makeHeldPresses()
{
    std::vector<HeldPress> held = std::move(heldPresses());
    heldPresses().clear();
    for (const HeldPress& press : held) {
        NSWindow* window = NSWindow::windowWithWindowNumber(press.windowNumber);
        if (window && isCodeWindow(window))
            makeHeldPress(window, press.event.get());
    }
}

void holdPress(NSWindow* codeWindow, const NSEvent* event)
{
    if (heldPresses().empty()) {
        // A timer waits for the end of the modal loop.
        NSTimer::scheduledTimerWithTimeInterval(0, false, [](NSTimer*) { makeHeldPresses(); });
    }
    heldPresses().push_back({codeWindow->windowNumber(), CFRef<NSEvent*>::retain(const_cast<NSEvent*>(event))});
}

bool codesRecording(NSWindow* window)
{
    if (!window || !isCodeWindow(window) || codingModeOf(window) != kCodingModeCapture)
        return false;
    if (Code_Input_Object(window->windowRef_()))
        return true;
    CodeAreaControl_XB* area = codeAreaOfWindow(window);
    return area && area->p_isCoding();
}

bool isHotkeyOf(NSWindow* window, const NSEvent* event)
{
    if (const Code_Input_class__* legacy = Code_Input_Object(window->windowRef_()))
        return CODE_INPUT__Button_for_Key(*legacy, event->keyCode(), CODE_INPUT__Classic_Modifiers(event->modifierFlags())) != 0;
    return codeAreaOfWindow(window)->f_cellForHotkeyEvent(event) != nullptr;
}

bool holdHotkeyOfRecording(const NSEvent* event)
{
    NSWindow* codeWindow = frontCodeWindowForKeys();
    if (!codesRecording(codeWindow) || !isHotkeyOf(codeWindow, event))
        return false;
    if (event->type() == NSEventTypeKeyDown && !event->isARepeat())
        holdPress(codeWindow, event);
    return true;   // its release and repeats are the question's no more than its press
}

// The window that holds the press of a click held last; its release follows it there.
NSInteger& windowOfHeldClick()
{
    static NSInteger number = 0;
    return number;
}

bool isOnCodeButton(NSWindow* window, NSPoint location)
{
    if (const Code_Input_class__* legacy = Code_Input_Object(window->windowRef_())) {
        const LegacyClick click = legacyClickAt(window, location);
        return click.view && click.point.v >= legacy->c_ribbon_height && legacy->Get_Code_Object_POINT_is_over(click.point);
    }
    CodeAreaControl_XB* area = codeAreaOfWindow(window);
    NSView* content = NSWindow_contentView(window);
    const NSView* hit = content ? content->hitTest(location) : nullptr;
    if (!hit || (hit != area && !hit->isDescendantOf(area)))
        return false;
    return dynamic_cast<CodeButtonCell_XB*>(area->f_cellAtPoint(area->convertPoint_fromView(location, nullptr)));
}

void holdClickOfRecording(const NSEvent* event)
{
    NSWindow* window = NSWindow::windowWithWindowNumber(event->windowNumber());
    if (!codesRecording(window))
        return;
    if (event->type() == NSEventTypeLeftMouseDown) {
        windowOfHeldClick() = isOnCodeButton(window, event->locationInWindow()) ? window->windowNumber() : 0;
        if (windowOfHeldClick())
            holdPress(window, event);
    } else if (std::exchange(windowOfHeldClick(), 0) == window->windowNumber()) {
        holdPress(window, event);
    }
}

bool holdPressOfRecording(const NSEvent* event)
{
    switch (event->type()) {
    case NSEventTypeLeftMouseDown:
    case NSEventTypeLeftMouseUp:
        holdClickOfRecording(event);
        return false;
    default:
        return holdHotkeyOfRecording(event);
    }
}

class CodeWindowKind : public WindowKind {
public:
    // Undo only: while coding the last coding step; while editing the document's last edit.
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override
    {
        CodeAreaControl_XB* area = redo ? nullptr : codeAreaOfWindow(window);
        if (!area)
            return false;
        if (area->p_isCoding()) {
            area->f_undoLastCodingAction();
            return true;
        }
        NSUndoManager* manager = area->prv_undoManager();
        if (!manager || !manager->canUndo())
            return false;
        manager->undo();
        return true;
    }
};

}  // namespace

const void* const KQFullScreenCodeWindowControllerAssociatedObjectKey = &KQFullScreenCodeWindowControllerAssociatedObjectKey;

CodeWindowController_XB* KQCodeWindow2ControllerForWindow(NSWindow* window)
{
    if (!window)
        return nullptr;
    switch (windowType_FB(window)) {
    case CODE_WINDOW_2:
        return dynamic_cast<CodeWindowController_XB*>(NSWindowController::controllerOfWindow(window));
    case FULL_SCREEN_CODE_WINDOW: {
        CFTypeRef stored = window->associatedObject(KQFullScreenCodeWindowControllerAssociatedObjectKey);
        return dynamic_cast<CodeWindowController_XB*>(static_cast<NSObject*>(const_cast<void*>(stored)));
    }
    default:
        return nullptr;
    }
}

bool CW2__handle_hotkey_event(const NSEvent* event, NSWindow* window)
{
    if (!event)
        return false;
    CodeAreaControl_XB* area = codeAreaOfWindow(window);
    if (!area) {
        core::cocoa::assertionFailed("codeWindow != nil");
        return false;
    }
    return area->f_triggerHotkeysForKeyEvent(event);
}

SInt32 Handle_Key_Down_for_CODE_INPUT_Window()
{
    EventRef record = GetCurrentEvent();
    if (!record || record->eventClass != kEventClassKeyboard)
        return 0;
    NSWindow* key = NSWindow::keyWindow();
    if (ignoresCodeInput(key))
        return 0;
    NSWindow* codeWindow = frontCodeWindowForKeys();
    if (!codeWindow)
        return 0;
    const bool tab = record->keyCode == kCodeInputTabKeyCode;
    if (tab && sendsTab(codingModeOf(codeWindow)))
        COMM__send_TAB_to_Code_Input_Windows();
    if (key != codeWindow) {
        if (codingModeOf(codeWindow) == kCodingModeEdit)
            return 0;
        if (key && isTextWindow(key) && !tab && !holdsTwoOfCommandOptionControl(record->carbonModifiers))
            return 0;
        if (!timelineWindowIsOpen())
            return 0;
    }
    if (tab)
        return tabInCodeWindows(codeWindow, record->carbonModifiers);
    return hotkeyInCodeWindows(record);
}

void registerCodeWindowKeys()
{
    WINDOW__Register_Kind(CODE_WINDOW_2, std::make_unique<CodeWindowKind>());
    CODE_INPUT__Register_Window_Kind();
    NSApplication::sharedApplication()->setModalPanelInputTaker(holdPressOfRecording);
}

SInt32 Create_Code_Note_Entry_Window()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->isVisible())
            continue;
        if (Code_Input_Object(window->windowRef_()))
            return FREE_TEXT__Create_New_Edit_Window__801(false) ? 1 : 0;
        if (windowType_FB(window) != CODE_WINDOW_2)
            continue;
        CodeWindowController_XB* controller = KQCodeWindow2ControllerForWindow(window);
        if (controller && controller->p_codeArea() && controller->p_codeArea()->showLiveNotesWindow())
            return 1;
        break;
    }
    NSBeep();
    return 0;
}
