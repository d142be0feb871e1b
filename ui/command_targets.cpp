// The command-target rules over the layer's window lists.
#include "ui/command_targets.h"

#include "core/drawing_host.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "platform/appkit/views/panel.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/windows/window_bases.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <initializer_list>

WindowRef g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr = nullptr;

namespace {

constexpr WindowClass kCarbonClass9 = 9;

bool isOneOf(SInt32 type, std::initializer_list<SInt32> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool isMovieOverlay(NSWindow* window)
{
    return NSWindow__description_contains(window, CFSTR("KQMovieOverlayWindow"));
}

bool isDrawingOverlay(NSWindow* window)
{
    return NSWindow__description_contains(window, CFSTR("KQDrawingOverlayWindow"));
}

WindowClass carbonClassOf(WindowRef window)
{
    const NSWindow* face = NSWindow___from_ANY_WindowRef(window);
    return face ? face->carbonClass() : 0;
}

bool isFloatingCarbonClass(WindowClass windowClass)
{
    return windowClass == kFloatingWindowClass || windowClass == kUtilityWindowClass || windowClass == kCarbonClass9 ||
           windowClass == kHelpWindowClass || windowClass == kToolbarWindowClass || windowClass == kOverlayWindowClass;
}

// The first visible window of the ordered list that the filter keeps.
template <typename Keep>
NSWindow* firstVisible(Keep keep)
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (WINDOW__IsWindowVisible(window, nullptr) && keep(window))
            return window;
    }
    return nullptr;
}

// A focus window of one of these kinds passes keys on to the front document window.
bool passesKeysOn(SInt32 type, WindowRef window)
{
    if (isOneOf(type, {SEQUENCE_GRABBER_WINDOW, TOOLBAR_WINDOW, FLOATING_OBJECT_WINDOW}))
        return true;
    if (type != FLOATING_DIALOG_WINDOW)
        return false;
    const auto* dialog = static_cast<const Floating_Dialog_Class*>(Object_Ptr(window, FLOATING_DIALOG_WINDOW));
    return dialog && dialog->variation != FLOATING_DIALOG_CODE_BUTTON_EDITOR;
}

}  // namespace

SInt32 FrontWindow_NF(NSWindow*& nswindow, WindowRef& window)
{
    nswindow = firstVisible([](NSWindow* w) {
        const SInt32 type = windowType_FB(w);
        return !isOneOf(type, {0, TOOLBAR_WINDOW, TOOLBAR_FEEDBACK_WINDOW, BUG_WINDOW, INSPECTOR_WINDOW}) &&
               !isMovieOverlay(w) && !isDrawingOverlay(w);
    });
    window = nswindow ? nswindow->windowRef_() : nullptr;
    return 0;
}

WindowRef FrontWindow_NF()
{
    NSWindow* nswindow = nullptr;
    WindowRef window = nullptr;
    FrontWindow_NF(nswindow, window);
    return window;
}

NSWindow* FrontWindow_NF_ns()
{
    return firstVisible([](NSWindow* w) {
        return !isOneOf(windowType_FB(w), {0, TOOLBAR_WINDOW, TOOLBAR_FEEDBACK_WINDOW, BUG_WINDOW}) &&
               !isMovieOverlay(w);
    });
}

WindowRef FrontWindow_P()
{
    WindowRef window = FrontWindow_NF();
    if (!window)
        window = FrontWindow_64_32();
    return windowType_F(window) ? window : nullptr;
}

NSWindow* KQGetFrontVisibleNSWindowNotToolbarOrFloatingDialog()
{
    return firstVisible([](NSWindow* w) {
        return !isOneOf(windowType_FB(w), {0, FLOATING_DIALOG_WINDOW, SEQUENCE_GRABBER_WINDOW, TOOLBAR_WINDOW,
                                           FLOATING_OBJECT_WINDOW, BUG_WINDOW, IGNORED_WINDOW_159}) &&
               !isMovieOverlay(w);
    });
}

NSWindow* WINDOW__front_visible_ns_window__Not_TOOLBAR()
{
    return firstVisible([](NSWindow* w) {
        if (isDrawingOverlay(w) || isMovieOverlay(w))
            return false;
        if (dynamic_cast<KQPaletteWindowController*>(NSWindowController::controllerOfWindow(w)))
            return false;
        const NSSize size = w->frame().size;
        if (size.width == 0 && size.height == 0)
            return false;
        return !isOneOf(windowType_FB(w), {0, SEQUENCE_GRABBER_WINDOW, TOOLBAR_WINDOW, BUG_WINDOW, IGNORED_WINDOW_159});
    });
}

WindowRef FrontWindow_not_TOOLBAR()
{
    return firstOfWindowList([](WindowRef w) {
        return !isOneOf(windowType_F(w), {0, SEQUENCE_GRABBER_WINDOW, TOOLBAR_WINDOW, BUG_WINDOW, IGNORED_WINDOW_159});
    });
}

WindowRef FrontWindow_Visible_Window__not_Toolbar_not_Overlay()
{
    return firstOfWindowList([](WindowRef w) {
        if (!IsWindowVisible_(w) || !Our_Window(w))
            return false;
        const WindowClass windowClass = carbonClassOf(w);
        const SInt32 type = windowType_F(w);
        return type != 0 && type != TOOLBAR_WINDOW && windowClass != kCarbonClass9 && windowClass != kOverlayWindowClass;
    });
}

SInt32 WINDOW__is_Visible_non_floating(NSWindow* window)
{
    if (!window || !window->isVisible())
        return 0;
    if (dynamic_cast<NSWindow__no_display_event_YL*>(window) || dynamic_cast<NSPanel*>(window))
        return 0;
    if (isOneOf(windowType_FB(window), {TOOLBAR_WINDOW, TOOLBAR_FEEDBACK_WINDOW, BUG_WINDOW}))
        return 0;
    return isFloatingCarbonClass(window->carbonClass()) ? 0 : 1;
}

WindowRef WINDOW__GetFrontWindowOfClass(WindowClass windowClass, Boolean visibleOnly, Boolean opaqueOnly)
{
    return firstOfWindowList([=](WindowRef w) {
        if (carbonClassOf(w) != windowClass || (visibleOnly && !IsWindowVisible_(w)))
            return false;
        const NSWindow* host = NSWindow___from_COCOA_created_WindowRef(w);
        return !opaqueOnly || !host || host->isOpaque();
    });
}

SInt32 WINDOW__Front_Visible_of_its_Class(WindowRef window)
{
    if (!window || !Window_Exists(window))
        return 0;
    return WINDOW__GetFrontWindowOfClass(carbonClassOf(window), true, true) == window ? 1 : 0;
}

NSWindow* KQgetFrontWindowForKeyStrokeIgnoringToolBarsAndEditInstanceWindow()
{
    WindowRef focus = nullptr;
    NSWindow* focusWindow = WINDOW_FOCUS__GetUserFocusWindow(focus);
    const SInt32 type = focusWindow ? windowType_FB(focusWindow) : windowType_F(focus);
    if (passesKeysOn(type, focus))
        return KQGetFrontVisibleNSWindowNotToolbarOrFloatingDialog();
    if (type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW) {
        const std::vector<NSWindow*> ordered = NSWindow::orderedWindows();
        const auto organiser = std::find_if(ordered.begin(), ordered.end(),
                                            [](NSWindow* w) { return windowType_FB(w) == MOVIE_ORGANISER_WINDOW; });
        return organiser == ordered.end() ? nullptr : *organiser;
    }
    return focusWindow;
}

WindowRef Get_FrontWindow_for_KEY_STROKE____ignore_Toolbars_etc()
{
    WindowRef window = nullptr;
    WINDOW_FOCUS__GetUserFocusWindow(window);
    if (passesKeysOn(windowType_F(window), window)) {
        NSWindow* front = KQGetFrontVisibleNSWindowNotToolbarOrFloatingDialog();
        window = front ? front->windowRef_() : nullptr;
    }
    return windowType_F(window) ? window : nullptr;
}

WindowRef FrontWindow_for_DELETE_Key()
{
    if (NSWindow* target = KQgetFrontWindowForKeyStrokeIgnoringToolBarsAndEditInstanceWindow())
        return target->windowRef_();
    return Get_FrontWindow_for_KEY_STROKE____ignore_Toolbars_etc();
}

namespace {

bool isVisibleDocumentWindow(NSWindow* window)
{
    if (!window->isVisible())
        return false;
    const SInt32 type = windowType_FB(window);
    return (type >= TOOLBAR_WINDOW &&
            !isOneOf(type, {TOOLBAR_WINDOW, TOOLBAR_FEEDBACK_WINDOW, BUG_WINDOW, NS_CONSOLE_WINDOW})) ||
           (type >= 1 && type <= 106 && type != FLOATING_DIALOG_WINDOW) ||
           (type == 0 && WINDOW__Title_bar_height(window) > 20);
}

}  // namespace

NSWindow* KQAWindowToNotOpenIntroWindow()
{
    for (NSWindow* window : NSWindow::windows())
        if (isVisibleDocumentWindow(window))
            return window;
    return nullptr;
}

SInt32 WINDOW__Count_Open_Visible_Windows()
{
    const auto& windows = NSWindow::windows();
    return static_cast<SInt32>(std::count_if(windows.begin(), windows.end(), [](NSWindow* window) {
        return isVisibleDocumentWindow(window) && windowType_FB(window) != PREFERENCES_WINDOW;
    }));
}
