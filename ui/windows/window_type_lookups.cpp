#include "ui/windows/window_type_lookups.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "ui/command_targets.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

NSWindow* NSWindow___from_ANY_WindowRef_withEventCyclingToAllowWindowToAppearInCocoaList(WindowRef window, UInt8)
{
    return NSWindow___from_ANY_WindowRef(window);
}

Boolean WINDOW__is_a_Carbon_window(NSWindow* window)
{
    return NSWindow::isLive(window) && window->carbonClass() != 0;
}

Boolean WINDOW__is_a_Matrix_window(WindowRef window)
{
    return windowType_F(window) == LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER &&
           Object_Ptr(window, LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER) != nullptr;
}

NSWindow* WINDOW_LIST__Get_Front_Visible_NSWindow()
{
    const std::vector<NSWindow*> windows = NSWindow::windows();
    const auto frontable = [](NSWindow* w) { return w->isVisible() && WINDOW__is_Visible_non_floating(w); };
    const auto found = std::ranges::find_if(windows, frontable);
    return found == windows.end() ? nullptr : *found;
}
