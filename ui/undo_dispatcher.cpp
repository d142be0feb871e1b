#include "ui/undo_dispatcher.h"

#include "platform/appkit/views/window.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

namespace {

// Undo (0) or redo (1) in the key window when its kind keeps its own undo and takes it.
bool keyWindowTakes(SInt32 redo)
{
    NSWindow* key = NSWindow::keyWindow();
    return key && WINDOW__Kind(windowType_FB(key)).undoInKeyWindow(key, redo);
}

}  // namespace

SInt32 Undo_last_Thing()
{
    if (keyWindowTakes(0) || !Can_anything_be_undone())
        return 0;
    WindowRef focus = nullptr;
    WINDOW_FOCUS__GetUserFocusWindow(focus);
    if (focus != g_last_undo_Window)
        return 0;
    WindowRef window = g_last_undo_Window;
    if (window)
        WINDOW__Kind(windowType_F(window)).undo(window);
    if (const auto undo = UNDO__Kind_Handlers(g_last_undo_action).undo; undo && undo(window) == -1)
        return -1;
    Zero_flag_for_Undo();
    return 0;
}

SInt32 Redo_last_Thing()
{
    keyWindowTakes(1);
    return 0;
}
