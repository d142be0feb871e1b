#include "ui/select_all.h"

#include "platform/appkit/window.h"
#include "ui/window_registry.h"

#include <map>

namespace {

std::map<SInt32, WINDOW__Select_All_Handler>& handlers()
{
    static std::map<SInt32, WINDOW__Select_All_Handler> byType;
    return byType;
}

}  // namespace

void WINDOW__Set_Select_All(SInt32 type, WINDOW__Select_All_Handler handler)
{
    if (handler)
        handlers()[type] = handler;
    else
        handlers().erase(type);
}

void DoMenu_Select_All()
{
    NSWindow* key = NSWindow::keyWindow();
    WindowRef window = key ? key->windowRef_() : nullptr;
    if (!window)
        return;
    const SInt32 type = windowType_FB(key);
    const auto found = handlers().find(type);
    if (found != handlers().end() && Object_Ptr(key, type))
        found->second(window);
}
