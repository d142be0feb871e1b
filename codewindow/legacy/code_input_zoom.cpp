#include "codewindow/legacy/code_input_zoom.h"

#include "codewindow/legacy/code_input_scrolling.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/best_screen.h"
#include "ui/controls/floating_toolbar.h"

namespace {

constexpr CGFloat kZoomMargin = 30;

bool remembered(const NSRect& rect)
{
    return rect.origin.x != 0 || rect.size.width != 0;
}

}  // namespace

CodeInputZoom Zoom_Window__get_optimal_rect_1010(Code_Input_class__& window, const NSWindow* host)
{
    if (remembered(window.c_unzoomed_rect))
        return {window.c_unzoomed_rect, {}};
    const SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(const_cast<NSWindow*>(host));
    if (screen < 0)
        return {};
    const CGFloat titleBar = NSWindow::titleBarHeight(host->styleMask());
    NSRect area = q_SCREEN__Get_Available_Screen_NSRect(screen);
    area.size.height -= titleBar + (screen == 0 ? 0 : titleBar + TOOLBAR__Get_Height());
    NSRect content = area;
    const CGFloat neededHeight = Get_Overall_Height_of_Output_Display(window) + window.c_ribbon_height + kZoomMargin;
    if (neededHeight < area.size.height) {
        content.origin.y = area.origin.y + area.size.height - neededHeight;
        content.size.height = neededHeight;
        window.c_vertical_offset = 0;
    }
    const CGFloat neededWidth = Get_Overall_Width_of_Output_Display(window) + kZoomMargin;
    if (neededWidth < area.size.width) {
        content.size.width = neededWidth;
        window.c_horizontal_offset = 0;
    }
    return {host->frameRectForContentRect(content), host->frame()};
}

void Zoom_Window(Code_Input_class__& window, NSWindow* host)
{
    if (!host)
        return;
    const CodeInputZoom zoom = Zoom_Window__get_optimal_rect_1010(window, host);
    if (zoom.frame.size.width <= 0)
        return;
    host->setFrame_display(zoom.frame, true);
    window.c_unzoomed_rect = zoom.remember;
    window.announceChange();
}
