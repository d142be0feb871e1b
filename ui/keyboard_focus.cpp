// The focus master and the focus queries over the layer's key and user-focus windows.
#include "ui/keyboard_focus.h"

#include "core/flags.h"
#include "core/window_services.h"
#include "ui/window_registry.h"

SInt32 WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(WindowRef window)
{
    return WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(window, 0);
}

SInt32 WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(WindowRef window, long force)
{
    const SInt32 type = windowType_F(window);
    if (g_Done_so_QUIT || type == 0 || (!force && GetUserFocusWindow() == window))
        return 0;
    if (type == TOOLBAR_WINDOW || type == CAPTURE_INFO_HUD_WINDOW)
        return 0;
    if (NSWindow___from_COCOA_created_WindowRef(window) || !Window_Exists(window))
        return 0;
    if (NSWindow* face = NSWindow___from_ANY_WindowRef(window)) {
        if (face->canBecomeKeyWindow())
            face->makeKeyWindow();
        face->becomeMainWindow();
    }
    SetUserFocusWindow(window);
    return 0;
}

NSWindow* WINDOW_FOCUS__GetUserFocusWindow(WindowRef& focusWindow)
{
    if (NSWindow* key = NSWindow::keyWindow()) {
        focusWindow = key->windowRef_();
        return key;
    }
    focusWindow = GetUserFocusWindow();
    return focusWindow ? NSWindow___from_COCOA_created_WindowRef(focusWindow) : nullptr;
}

SInt32 WINDOW_FOCUS__GetUserFocusWindow(NSWindow*& nswindow, WindowRef& focusWindow)
{
    focusWindow = GetUserFocusWindow();
    nswindow = NSWindow::keyWindow();
    if (nswindow)
        focusWindow = nswindow->windowRef_();
    return 0;
}

void SetUserFocusWindow_(WindowRef window)
{
    SetUserFocusWindow(window);
}

SInt32 WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(NSWindow* window, long flag)
{
    const SInt32 type = windowType_FB(window);
    if (type == 0 || type == RECORDER_PANEL_WINDOW || type == CAPTURE_INFO_HUD_WINDOW || type == IGNORED_WINDOW_159)
        return 0;
    SetUserFocusWindow(window->windowRef_());
    if (window->canBecomeMainWindow())
        window->makeMainWindow();
    return 0;
}
