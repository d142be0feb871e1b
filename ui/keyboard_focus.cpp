// The focus master and the focus queries over the layer's key and user-focus windows.
#include "ui/keyboard_focus.h"

#include "core/flags.h"
#include "core/window_services.h"
#include "platform/appkit/views/view.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_registry.h"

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
    std::ignore = SetUserFocusWindow(window);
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
    std::ignore = SetUserFocusWindow(window);
}

SInt32 WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(NSWindow* window, long force)
{
    if (!Window_Exists(window))
        return 0;
    if (!window->isVisible() && (NSWindow__description_contains(window, CFSTR("KQDrawingOverlayWindow")) ||
                                 NSWindow__description_contains(window, CFSTR("KQMovieOverlayWindow"))))
        window->orderFront();
    const SInt32 type = windowType_FB(window);
    if (type == 0 || type == RECORDER_PANEL_WINDOW || type == CAPTURE_INFO_HUD_WINDOW || type == IGNORED_WINDOW_159)
        return 0;
    std::ignore = SetUserFocusWindow(window->windowRef_());
    bool changed = false;
    if (!window->isMainWindow() && window->canBecomeMainWindow()) {
        window->makeMainWindow();
        changed = true;
    }
    if (!window->isKeyWindow() && window->canBecomeKeyWindow()) {
        window->makeKeyWindow();
        changed = true;
    }
    if (force != 0 || changed)
        Set_Window_Hilites_for_WPt_to_on_others_off(nullptr);
    return 0;
}

SInt32 NSWINDOW__setViewsNeedDisplay__for_All_Windows()
{
    for (NSWindow* window : NSWindow::windows()) {
        NSView* content = windowType_F(window) ? NSWindow_contentView(window) : nullptr;
        if (content)
            content->setNeedsDisplay(true);
    }
    return 0;
}
