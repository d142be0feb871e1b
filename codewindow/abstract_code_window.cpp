#include "codewindow/abstract_code_window.h"

#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/legacy/code_input_messages.h"
#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>

namespace {

NSPoint centreOf(NSRect rect)
{
    return NSMakePoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
}

double distanceBetween(NSPoint a, NSPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The button of that name whose frame equals the rectangle, else the one whose centre is nearest.
CWButton* closestButtonWithName(CFArrayRef buttons, CFStringRef name, NSRect rect)
{
    CWButton* closest = nullptr;
    double closestDistance = 0;
    const NSPoint target = centreOf(rect);
    for (CFIndex i = 0; i < CFArrayGetCount(buttons); ++i) {
        auto* button = static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(buttons, i)));
        CFStringRef primary = button->p_primaryName();
        if (!primary || CFStringCompare(primary, name, 0) != kCFCompareEqualTo)
            continue;
        if (NSEqualRects(button->p_frame(), rect))
            return button;
        const double distance = distanceBetween(centreOf(button->p_frame()), target);
        if (!closest || distance < closestDistance) {
            closest = button;
            closestDistance = distance;
        }
    }
    return closest;
}

}  // namespace

std::unique_ptr<AbstractCodeWindow_XB> AbstractCodeWindow_XB::initWithWindowRef_f(WindowRef windowRef)
{
    if (!windowRef)
        return nullptr;
    switch (windowType_FB(NSWindow::fromWindowRef(windowRef))) {
    case CODE_WINDOW_2:
        return V2AbstractCodeWindow_XB::initWithWindowRef_f(windowRef);
    case CODE_INPUT_WINDOW:
        return LegacyAbstractCodeWindow_XB::initWithWindowRef_f(windowRef);
    default:
        return nullptr;
    }
}

std::unique_ptr<AbstractCodeWindow_XB> AbstractCodeWindow_XB::f_initWithNSWindow(NSWindow* window)
{
    return window ? initWithWindowRef_f(window->windowRef_()) : nullptr;
}

std::vector<std::unique_ptr<AbstractCodeWindow_XB>> AbstractCodeWindow_XB::prv_getOpenCodeWindows(bool frontOnly)
{
    std::vector<std::unique_ptr<AbstractCodeWindow_XB>> faces;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (auto face = f_initWithNSWindow(window)) {
            faces.push_back(std::move(face));
            if (frontOnly)
                break;
        }
    }
    return faces;
}

std::vector<std::unique_ptr<AbstractCodeWindow_XB>> AbstractCodeWindow_XB::f_allOpenCodeWindows()
{
    return prv_getOpenCodeWindows(false);
}

std::unique_ptr<AbstractCodeWindow_XB> AbstractCodeWindow_XB::f_frontCodeWindow()
{
    auto faces = prv_getOpenCodeWindows(true);
    return faces.empty() ? nullptr : std::move(faces.front());
}

void AbstractCodeWindow_XB::f_respondInAllOpenCodeWindowsToCommButton_stateChangeTo_withRect(CFStringRef buttonName,
                                                                                            bool state, NSRect rect)
{
    if (!buttonName)
        return;
    for (const auto& face : f_allOpenCodeWindows())
        face->f_respondToCommButton_stateChangeTo_withRect(buttonName, state, rect);
}

void AbstractCodeWindow_XB::f_respondInAllOpenCodeWindowsToCommTabUpAllButtons()
{
    for (const auto& face : f_allOpenCodeWindows())
        face->f_respondToCommTabUpAllButtons();
}

// The code window face.

V2AbstractCodeWindow_XB::V2AbstractCodeWindow_XB(CodeWindowController_XB* controller)
    : m_windowController(CFRef<CodeWindowController_XB*>::retain(controller))
{
}

std::unique_ptr<V2AbstractCodeWindow_XB> V2AbstractCodeWindow_XB::initWithWindowRef_f(WindowRef codeWindowV2Ref)
{
    if (!codeWindowV2Ref) {
        core::cocoa::assertionFailed("codeWindowV2Ref != NULL");
        return nullptr;
    }
    NSWindow* codeWindow = NSWindow::fromWindowRef(codeWindowV2Ref);
    if (windowType_FB(codeWindow) != CODE_WINDOW_2) {
        core::cocoa::assertionFailed("windowType_F(codeWindowV2Ref) == CODE_WINDOW_2");
        return nullptr;
    }
    if (!codeWindow) {
        core::cocoa::assertionFailed("codeWindow != nil");
        return nullptr;
    }
    auto* controller = dynamic_cast<CodeWindowController_XB*>(NSWindowController::controllerOfWindow(codeWindow));
    if (!controller) {
        core::cocoa::assertionFailed("[windowController isKindOfClass:[CodeWindowController_XB class]]");
        return nullptr;
    }
    return std::unique_ptr<V2AbstractCodeWindow_XB>(new V2AbstractCodeWindow_XB(controller));
}

CFStringRef V2AbstractCodeWindow_XB::f_windowName() const
{
    NSWindow* window = m_windowController->window();
    CFStringRef title = window ? window->title() : nullptr;
    return title ? CFStringCreateCopy(nullptr, title) : nullptr;
}

void V2AbstractCodeWindow_XB::f_respondToCommButton_stateChangeTo_withRect(CFStringRef buttonName, bool state,
                                                                          NSRect rect)
{
    CodeWindowDocument_XB* doc = m_windowController->document();
    if (!doc || !buttonName)
        return;
    if (CWButton* button = closestButtonWithName(doc->p_codeButtons(), buttonName, rect))
        m_windowController->f_setActivated_forButton_sendCommsMessage(state, button, false);
}

void V2AbstractCodeWindow_XB::f_respondToCommTabUpAllButtons()
{
    m_windowController->f_enterAllActiveCodeButtons(false);
}

// The legacy code window face.

std::unique_ptr<LegacyAbstractCodeWindow_XB> LegacyAbstractCodeWindow_XB::initWithWindowRef_f(WindowRef windowRef)
{
    if (!Code_Input_Object(windowRef))
        return nullptr;
    return std::unique_ptr<LegacyAbstractCodeWindow_XB>(new LegacyAbstractCodeWindow_XB(windowRef));
}

CFStringRef LegacyAbstractCodeWindow_XB::f_windowName() const
{
    NSWindow* window = NSWindow::fromWindowRef(m_windowRef);
    CFStringRef title = window ? window->title() : nullptr;
    return title ? CFStringCreateCopy(nullptr, title) : nullptr;
}

void LegacyAbstractCodeWindow_XB::f_respondToCommButton_stateChangeTo_withRect(CFStringRef buttonName, bool state,
                                                                              NSRect rect)
{
    // The window may have closed while an earlier window responded.
    Code_Input_class__* window = Code_Input_Object(m_windowRef);
    if (!window || !buttonName)
        return;
    const auto coordinate = [](CGFloat value) {
        return static_cast<SInt16>(std::isnan(value) ? 0 : std::clamp<CGFloat>(value, -32768, 32767));
    };
    const Rect r{coordinate(rect.origin.y), coordinate(rect.origin.x), coordinate(rect.origin.y + rect.size.height),
                 coordinate(rect.origin.x + rect.size.width)};
    CODE_INPUT__Respond_to_Remote_Button(*window, buttonName, state ? 1 : 0, r);
}

void LegacyAbstractCodeWindow_XB::f_respondToCommTabUpAllButtons()
{
    if (Code_Input_class__* window = Code_Input_Object(m_windowRef))
        CODE_INPUT__Respond_to_Remote_TAB(*window);
}
