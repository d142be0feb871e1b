#include "ui/hooks.h"

#include "core/text/bytestrings.h"
#include "core/hooks.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"

void registerUiHooks()
{
    CoreHooks& core = coreHooks();
    core.windowType_F = [](WindowRef window) { return windowType_F(window); };
    core.windowType_F_of_NSWindow = [](NSWindow* window) { return windowType_F(window); };
    core.WINDOW_LIST_PRV__Remove_Window = [](WindowRef window) { return WINDOW_LIST_PRV__Remove_Window(window); };
    core.WINDOW_LIST_PRV__Remove_NSWindow = [](NSWindow* window) { return WINDOW_LIST_PRV__Remove_Window(window); };
    core.Msg = [](ConstStr255Param text, ConstStr255Param insert1) {
        if (insert1)
            Copy_(g_Msg_REPLACE_1, insert1);
        return Msg(text);
    };
    Floating_Dialog_Register_Closing();
}
