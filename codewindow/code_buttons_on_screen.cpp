#include "codewindow/code_buttons_on_screen.h"

#include "codewindow/code_area_control.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "core/window_types.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "ui/windows/screen_rects.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr CGFloat kOutline = 2;   // the buttons' outlines and marks drawn across their frames' edges

CodeAreaControl_XB* codeAreaOf(NSWindow* window)
{
    auto* controller = dynamic_cast<CodeWindowController_XB*>(NSWindowController::controllerOfWindow(window));
    return controller ? controller->p_codeArea() : nullptr;
}

bool showsCodedPicture(NSWindow* window)
{
    constexpr SInt32 kinds[] = {SOURCE_MOVIE_WINDOW, CAPTURE_WINDOW, CAPTURE_VX2_WINDOW, SEQUENCE_GRABBER_WINDOW, RECORDER_WINDOW};
    return std::find(std::begin(kinds), std::end(kinds), windowType_FB(window)) != std::end(kinds);
}

}  // namespace

std::optional<Rect> Code_Buttons_Screen_Rect(const CodeAreaControl_XB& area)
{
    NSWindow* window = area.window();
    if (!window)
        return std::nullopt;
    const CFRef<CFArrayRef> objects = area.p_codeButtons();
    NSRect united = NSZeroRect;
    for (CFIndex i = 0; i < CFArrayGetCount(objects.get()); ++i) {
        const auto* button = dynamic_cast<const CWButton*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(objects.get(), i)));
        if (button)
            united = NSIsEmptyRect(united) ? button->p_frame() : NSUnionRect(united, button->p_frame());
    }
    if (const NSScrollView* scroll = NSView_enclosingScrollView(&area))
        united = CGRectIntersection(united, scroll->documentVisibleRect());
    if (NSIsEmptyRect(united))
        return std::nullopt;
    united = NSInsetRect(united, -kOutline, -kOutline);
    Rect global{};
    q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(window->convertRectToScreen(area.convertRect_toView(united, nullptr)), global);
    return global;
}

std::vector<Rect> Coding_Areas_On_Screen(const NSWindow* opening, bool withPicture)
{
    std::vector<Rect> buttons, pictures;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (window == opening || !window->isVisible())
            continue;
        if (const CodeAreaControl_XB* area = codeAreaOf(window)) {
            if (const std::optional<Rect> rect = Code_Buttons_Screen_Rect(*area))
                buttons.push_back(*rect);
        } else if (withPicture && showsCodedPicture(window)) {
            pictures.push_back(WINDOW__Get_Screen_Rect(window->windowRef_()));
        }
    }
    if (!buttons.empty())
        buttons.insert(buttons.end(), pictures.begin(), pictures.end());
    return buttons;
}
