#include "ui/dialogs/floating_dialog.h"

#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/views/view.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <vector>

namespace {

Floating_Dialog_Class* dialogOf(NSWindow* window)
{
    return static_cast<Floating_Dialog_Class*>(Object_Ptr(window, FLOATING_DIALOG_WINDOW));
}

bool isFloatingWindow(NSWindow* window)
{
    return window->carbonClass() == kFloatingWindowClass || dialogOf(window);
}

// The windows hidden for the presentation under way, by window number.
std::vector<NSInteger>& hiddenForFullScreen()
{
    static std::vector<NSInteger> numbers;
    return numbers;
}

}  // namespace

WindowRef Get_Front_Floating_Dialog_of_Variation(SInt32 variation)
{
    for (NSWindow* window : NSWindow::windows()) {
        const Floating_Dialog_Class* dialog = dialogOf(window);
        if (dialog && dialog->variation == variation)
            return window->windowRef_();
    }
    return nullptr;
}

Floating_Dialog_Class* Floating_Dialog_of_Variation(SInt32 variation)
{
    WindowRef front = Get_Front_Floating_Dialog_of_Variation(variation);
    return front ? dialogOf(NSWindow::fromWindowRef(front)) : nullptr;
}

void HideFloatingWindows_for_FULL_SCREEN_Movies()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!isFloatingWindow(window))
            continue;
        hiddenForFullScreen().push_back(window->windowNumber());
        WINDOW__HideWindow(window, window->windowRef_());
    }
}

void Show_ALL_FloatingWindows()
{
    std::vector<NSInteger> numbers;
    numbers.swap(hiddenForFullScreen());
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        if (NSWindow* window = NSWindow::windowWithWindowNumber(*it))
            WINDOW__ShowWindow(window, window->windowRef_());
    }
}

void Draw_Content_ALL_Floating_dialogs()
{
    for (NSWindow* window : NSWindow::windows()) {
        if (!dialogOf(window))
            continue;
        if (NSView* content = NSWindow_contentView(window))
            content->setNeedsDisplay(true);
    }
}

void Floating_Dialog_Take_Panel(Floating_Dialog_Class* dialog, NSWindowController* controller,
                                NSWindowDelegate* delegate, NSWindow* panel)
{
    controller->setWindow(panel);
    panel->release();   // the controller holds it
    dialog->window = panel->windowRef_();
    WINDOW_LIST_PRV__Add_Window(panel, FLOATING_DIALOG_WINDOW, dialog, FLOATING_DIALOG_WINDOW);
    panel->setDelegate(delegate);
    panel->setLevel(NSFloatingWindowLevel);
}

void Floating_Dialog_Window_Will_Close(Floating_Dialog_Class* dialog, NSWindowController* controller,
                                       NSWindow* closing)
{
    WINDOW_LIST_PRV__Remove_Window(closing);
    closing->setDelegate(nullptr);
    CFRetain(closing);   // lives until the close that is under way has finished
    CFAutorelease(closing);
    controller->setWindow(nullptr);
    dialog->window = nullptr;
    CFAutorelease(controller);
}

namespace {

class FloatingDialogKind : public WindowKind {
public:
    SInt32 close(WindowRef window) override
    {
        NSWindow* shown = NSWindow::fromWindowRef(window);
        auto* controller = dynamic_cast<NSWindowController*>(
            static_cast<Floating_Dialog_Class*>(Object_Ptr(window, FLOATING_DIALOG_WINDOW)));
        if (!shown || !controller || NSWindowController::controllerOfWindow(shown) != controller)
            return -1;
        controller->close();
        return 1;
    }
};

}  // namespace

void Floating_Dialog_Register_Window_Kind()
{
    WINDOW__Register_Kind(FLOATING_DIALOG_WINDOW, std::make_unique<FloatingDialogKind>());
}
