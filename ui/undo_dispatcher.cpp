#include "ui/undo_dispatcher.h"

#include "platform/appkit/views/window.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <unordered_map>

SInt32 g_last_undo_action = 0;
WindowRef g_last_undo_Window = nullptr;

namespace {

std::unordered_map<SInt32, Undo_Kind_Handlers>& kindHandlers()
{
    static std::unordered_map<SInt32, Undo_Kind_Handlers> handlers;
    return handlers;
}

Undo_Kind_Handlers handlersOf(SInt32 kind)
{
    const auto found = kindHandlers().find(kind);
    return found == kindHandlers().end() ? Undo_Kind_Handlers{} : found->second;
}

// Undo (0) or redo (1) in the key window when its kind keeps its own undo and takes it.
bool keyWindowTakes(SInt32 redo)
{
    NSWindow* key = NSWindow::keyWindow();
    return key && WINDOW__Kind(windowType_FB(key)).undoInKeyWindow(key, redo);
}

bool recordIsLive()
{
    if (g_last_undo_action == 0)
        return false;
    return !g_last_undo_Window || Exists(g_last_undo_Window);
}

}  // namespace

void UNDO__Set_Kind_Handlers(SInt32 kind, Undo_Kind_Handlers handlers)
{
    kindHandlers()[kind] = handlers;
}

void Prepare_Undo(SInt32 kind, WindowRef window)
{
    g_last_undo_action = kind;
    g_last_undo_Window = window;
    if (const auto prepare = handlersOf(kind).prepare)
        prepare(window);
}

SInt32 Undo_last_Thing()
{
    if (keyWindowTakes(0) || !recordIsLive())
        return 0;
    WindowRef focus = nullptr;
    WINDOW_FOCUS__GetUserFocusWindow(focus);
    if (focus != g_last_undo_Window)
        return 0;
    WindowRef window = g_last_undo_Window;
    if (window)
        WINDOW__Kind(windowType_F(window)).undo(window);
    if (const auto undo = handlersOf(g_last_undo_action).undo; undo && undo(window) == -1)
        return -1;
    Zero_flag_for_Undo();
    return 0;
}

SInt32 Redo_last_Thing()
{
    keyWindowTakes(1);
    return 0;
}

SInt32 Can_anything_be_undone()
{
    return recordIsLive() ? 1 : 0;
}

void Zero_flag_for_Undo()
{
    g_last_undo_action = 0;
    g_last_undo_Window = nullptr;
}
