#include "ui/select_all.h"

#include "platform/appkit/views/window.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

void DoMenu_Select_All()
{
    NSWindow* key = NSWindow::keyWindow();
    WindowRef window = key ? key->windowRef_() : nullptr;
    if (!window)
        return;
    const SInt32 type = windowType_FB(key);
    if (Object_Ptr(key, type))
        WINDOW__Kind(type).selectAll(window);
}
