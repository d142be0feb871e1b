#include "codewindow/code_window_keys.h"

#include "codewindow/code_area_control.h"
#include "codewindow/code_window_controller.h"
#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "platform/appkit/event.h"
#include "platform/appkit/undo_manager.h"
#include "platform/appkit/window.h"
#include "platform/appkit/window_controller.h"
#include "platform/toolbox/events.h"
#include "ui/window_kind.h"
#include "ui/window_registry.h"

#include <bit>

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

// The frontmost visible code window, or none when a movie display window lies in front of it.
NSWindow* frontCodeWindowForKeys()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->isVisible())
            continue;
        const SInt32 type = windowType_FB(window);
        if (type == MOVIE_DISPLAY_WINDOW)
            return nullptr;
        if (type == CODE_WINDOW_2)
            return window;
    }
    return nullptr;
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
    if (key != codeWindow) {
        if (key && isTextWindow(key) && !holdsTwoOfCommandOptionControl(record->carbonModifiers))
            return 0;
        if (!timelineWindowIsOpen())
            return 0;
    }
    return CW2__handle_hotkey_event(NSEvent::eventWithEventRef(record), codeWindow) ? 1 : 0;
}

void registerCodeWindowKeys()
{
    WINDOW__Register_Kind(CODE_WINDOW_2, std::make_unique<CodeWindowKind>());
}
