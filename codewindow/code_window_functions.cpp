#include "codewindow/code_window_functions.h"

#include "codewindow/code_area_control.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/legacy/code_input_modes.h"
#include "core/cocoa_support.h"
#include "core/files/file_extensions.h"
#include "core/window_types.h"
#include "platform/appkit/services/document_controller.h"
#include "ui/windows/window_registry.h"

namespace {

CodeWindowDocument_XB* documentOfWindow(NSWindow* window)
{
    CodeWindowController_XB* controller = KQCodeWindow2ControllerForWindow(window);
    CodeWindowDocument_XB* doc = controller ? controller->document() : nullptr;
    if (!doc)
        core::cocoa::assertionFailed("doc != nil && [doc isKindOfClass:[CodeWindowDocument_XB class]]");
    return doc;
}

CodeWindowDocument_XB* documentOfWindowRef(WindowRef codeWindowRef)
{
    if (!codeWindowRef) {
        core::cocoa::assertionFailed("codeWindowRef != NULL");
        return nullptr;
    }
    return documentOfWindow(NSWindow::fromWindowRef(codeWindowRef));
}

CFRef<CFMutableStringRef> withoutExtension(CFStringRef title)
{
    auto name = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, title ? title : CFSTR("")));
    FILE__Extension_Remove__cfMut(name.get());
    return name;
}

// The first button of the controller's document whose property equals the string.
CWButton* firstButtonWith(CFStringRef (CWButton::*property)() const, CFStringRef wanted,
                          CodeWindowController_XB* windowController)
{
    CodeWindowDocument_XB* doc = windowController ? windowController->document() : nullptr;
    if (!doc) {
        core::cocoa::assertionFailed("windowController != nil");
        return nullptr;
    }
    CFArrayRef buttons = doc->p_codeButtons();
    for (CFIndex i = 0; i < CFArrayGetCount(buttons); ++i) {
        auto* button = static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(buttons, i)));
        CFStringRef value = (button->*property)();
        if (value && CFStringCompare(value, wanted, 0) == kCFCompareEqualTo)
            return button;
    }
    return nullptr;
}

CodeAreaControl_XB* codeAreaFor(CWButton* button, CodeWindowController_XB* windowController)
{
    if (!button) {
        core::cocoa::assertionFailed("button != nil");
        return nullptr;
    }
    if (!windowController) {
        core::cocoa::assertionFailed("windowController != nil");
        return nullptr;
    }
    return windowController->p_codeArea();
}

}  // namespace

CFURLRef CW2__url_for_window_XB(WindowRef codeWindowRef)
{
    CodeWindowDocument_XB* doc = documentOfWindowRef(codeWindowRef);
    return doc ? doc->fileURL() : nullptr;
}

CFArrayRef CW2__all_buttons_for_window_XB(WindowRef codeWindowRef)
{
    CodeWindowDocument_XB* doc = documentOfWindowRef(codeWindowRef);
    return doc ? doc->p_codeButtons() : nullptr;
}

CFArrayRef CW2__all_buttons_for_window_XB(NSWindow* codeWindow)
{
    if (!codeWindow) {
        core::cocoa::assertionFailed("codeWindow != nil");
        return nullptr;
    }
    CodeWindowDocument_XB* doc = documentOfWindow(codeWindow);
    return doc ? doc->p_codeButtons() : nullptr;
}

CodeWindowController_XB* CW2__get_window_controller_with_window_title(CFStringRef windowTitle)
{
    if (!windowTitle) {
        core::cocoa::assertionFailed("windowTitle != NULL");
        return nullptr;
    }
    const CFRef<CFMutableStringRef> wanted = withoutExtension(windowTitle);
    for (NSWindow* window : NSWindow::orderedWindows()) {
        CodeWindowController_XB* controller = KQCodeWindow2ControllerForWindow(window);
        if (controller && CFStringCompare(withoutExtension(window->title()).get(), wanted.get(), 0) == kCFCompareEqualTo)
            return controller;
    }
    return nullptr;
}

CodeWindowController_XB* CW2__get_window_controller_at_front()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (windowType_FB(window) == CODE_WINDOW_2)
            return KQCodeWindow2ControllerForWindow(window);
    }
    return nullptr;
}

CWButton* CW2__get_button_with_name(CFStringRef buttonName, CodeWindowController_XB* windowController)
{
    if (!buttonName) {
        core::cocoa::assertionFailed("buttonName != NULL");
        return nullptr;
    }
    return firstButtonWith(&CWButton::p_primaryName, buttonName, windowController);
}

CWButton* CW2__get_button_with_identifier(CFStringRef identifier, CodeWindowController_XB* windowController)
{
    if (!identifier) {
        core::cocoa::assertionFailed("identifier != NULL");
        return nullptr;
    }
    return firstButtonWith(&CWButton::p_identifier, identifier, windowController);
}

bool CW2__is_button_activated(CWButton* button, CodeWindowController_XB* windowController)
{
    CodeAreaControl_XB* area = codeAreaFor(button, windowController);
    CodeButtonCell_XB* cell = area ? area->f_cellForButton(button) : nullptr;
    return cell && cell->p_isActivated();
}

void CW2__set_button_activated(CWButton* button, bool activated, CodeWindowController_XB* windowController)
{
    if (CodeAreaControl_XB* area = codeAreaFor(button, windowController))
        area->f_setActivated_forButton(activated, button);
}

void KQCodeWindow2PutAllCodeWindowsIntoMode(SInt32 mode)
{
    const std::vector<NSDocument*> documents = NSDocumentController::sharedDocumentController()->documents();
    for (NSDocument* document : documents) {
        auto* doc = dynamic_cast<CodeWindowDocument_XB*>(document);
        if (!doc || doc->windowControllers().empty())
            continue;
        if (auto* controller = dynamic_cast<CodeWindowController_XB*>(doc->windowControllers().back()))
            controller->switchToMode_affectFrontTimeline(mode, false);
    }
}

void KQCodeModeStartForAllCw1AndCW2()
{
    CODING_MODE__Start_CODE_Mode_ALL(0);
    KQCodeWindow2PutAllCodeWindowsIntoMode(CodeWindowModeCode_XB);
}

namespace {

template <typename Each>
void forEachCodeWindow(Each each)
{
    for (NSWindow* window : NSWindow::windows()) {
        const SInt32 type = windowType_FB(window);
        if (type == CODE_INPUT_WINDOW || type == CODE_WINDOW_2)
            each(*window);
    }
}

}  // namespace

void KQFullScreenCodingSetCodeWindowsToAtLeastTheLevelOfTheFullScreenMovieWindow(NSInteger level)
{
    forEachCodeWindow([level](NSWindow& window) {
        if (window.level() < level)
            window.setLevel(level);
        if (window.isVisible())
            window.orderFront();
    });
}

void KQFullScreenCodingSendAllCodeWindowsBack()
{
    forEachCodeWindow([](NSWindow& window) { window.setLevel(NSNormalWindowLevel); });
}

void CW2__attach_scripts_to_code_windows()
{
    for (NSDocument* document : NSDocumentController::sharedDocumentController()->documents()) {
        auto* doc = dynamic_cast<CodeWindowDocument_XB*>(document);
        if (!doc || doc->windowControllers().empty() || !doc->windowControllers().back()->isWindowLoaded() ||
            !doc->scriptsMayRun())
            continue;
        const WindowRef window = doc->windowControllers().back()->window()->windowRef_();
        CFArrayRef buttons = doc->p_codeButtons();
        for (CFIndex i = 0; buttons && i < CFArrayGetCount(buttons); ++i) {
            auto* button = static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(buttons, i)));
            button->p_scriptData()->setContaining_window(window);
        }
    }
}
