#include "codewindow/code_buttons_uncovered.h"

#include "codewindow/code_area_control.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "core/window_types.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/appkit/views/window_state_notices.h"
#include "ui/windows/screen_rects.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr CGFloat kOutline = 2;   // the buttons' outlines and marks drawn across their frames' edges

CodeAreaControl_XB* codeAreaOf(NSWindow* window)
{
    auto* controller = dynamic_cast<CodeWindowController_XB*>(NSWindowController::controllerOfWindow(window));
    return controller ? controller->p_codeArea() : nullptr;
}

// A window of its own: titled, or borderless and taking the keys or run by a controller (the start
// window, the drawing palette); not a child window (the play-head line), a sheet, which hangs from
// its window, a full-screen window, a menu or a notice.
bool placedOnItsOwn(const NSWindow* window)
{
    if (window->parentWindow())
        return false;
    if (!(window->styleMask() & NSWindowStyleMaskTitled)) {
        if (!window->canBecomeKeyWindow() && !NSWindowController::controllerOfWindow(window))
            return false;
        const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
        if (std::any_of(screens.begin(), screens.end(), [window](const platform::ScreenFrames& screen) { return screen.frame == window->frame(); }))
            return false;
    }
    const std::vector<NSWindow*> all = NSWindow::windows();
    return std::none_of(all.begin(), all.end(), [window](const NSWindow* other) { return other->attachedSheet() == window; });
}

// The windows showing the picture being coded: the timeline's movie window and the capture's.
bool showsCodedPicture(NSWindow* window)
{
    constexpr SInt32 kinds[] = {SOURCE_MOVIE_WINDOW, CAPTURE_WINDOW, CAPTURE_VX2_WINDOW, SEQUENCE_GRABBER_WINDOW, RECORDER_WINDOW};
    return std::find(std::begin(kinds), std::end(kinds), windowType_FB(window)) != std::end(kinds);
}

// What a shown window must leave uncovered: the buttons of the shown code windows, and while any
// has buttons in view, the pictures being coded (which do not keep each other clear).
struct Kept {
    std::vector<Rect> rects;
    std::vector<WindowRef> windows;   // the window of each rectangle
};

Kept keptFor(NSWindow* shown)
{
    Kept kept, pictures;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (window == shown || !window->isVisible())
            continue;
        if (CodeAreaControl_XB* area = codeAreaOf(window)) {
            if (const std::optional<Rect> rect = Code_Buttons_Screen_Rect(*area)) {
                kept.rects.push_back(*rect);
                kept.windows.push_back(window->windowRef_());
            }
        } else if (showsCodedPicture(window)) {
            pictures.rects.push_back(WINDOW__Get_Screen_Rect(window->windowRef_()));
            pictures.windows.push_back(window->windowRef_());
        }
    }
    if (!kept.rects.empty() && !showsCodedPicture(shown)) {
        kept.rects.insert(kept.rects.end(), pictures.rects.begin(), pictures.rects.end());
        kept.windows.insert(kept.windows.end(), pictures.windows.begin(), pictures.windows.end());
    }
    return kept;
}

// After the window's owner has placed it: the window that showed is moved clear of what it must
// leave uncovered, else ordered behind the windows it still covers.
void uncoverCodeButtons(NSInteger shownNumber)
{
    NSWindow* shown = NSWindow::windowWithWindowNumber(shownNumber);
    if (!shown || !shown->isVisible() || !placedOnItsOwn(shown))
        return;
    const Kept kept = keptFor(shown);
    if (kept.rects.empty())
        return;
    WindowRef ref = shown->windowRef_();
    WINDOW__Move_Clear_Of_Rects(ref, kept.rects, (shown->styleMask() & NSWindowStyleMaskResizable) != 0);
    const Rect now = WINDOW__Get_Screen_Rect(ref);
    std::vector<WindowRef> covered;
    for (std::size_t i = 0; i < kept.rects.size(); ++i)
        if (Do_Rects_Overlap(now, kept.rects[i]))
            covered.push_back(kept.windows[i]);
    WINDOW__Order_Behind_Windows(ref, covered);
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

NSNotificationCenter::Token Keep_Code_Buttons_Uncovered(NSWindow* codeWindow)
{
    return NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowDidChangeOcclusionStateNotification, nullptr,
        [codeNumber = codeWindow->windowNumber()](const NSNotification& notification) {
            auto* shown = static_cast<NSWindow*>(const_cast<void*>(notification.object()));
            const NSWindow* code = NSWindow::windowWithWindowNumber(codeNumber);
            if (!code || shown == code || !NSWindow::isLive(shown) || !shown->isVisible() || !code->isVisible())
                return;
            dispatch_async_main([number = shown->windowNumber()] { uncoverCodeButtons(number); });
        });
}
