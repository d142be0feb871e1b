#include "ui/floating_dialog.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "ui/window_registry.h"

Floating_Dialog_Class* Floating_Dialog_of_Variation(SInt32 variation)
{
    for (NSWindow* window : NSWindow::windows()) {
        auto* dialog = static_cast<Floating_Dialog_Class*>(Object_Ptr(window, FLOATING_DIALOG_WINDOW));
        if (dialog && dialog->variation == variation)
            return dialog;
    }
    return nullptr;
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

void Floating_Dialog_Register_Closing()
{
    WINDOW__Set_Type_Closer(FLOATING_DIALOG_WINDOW, [](WindowRef window) -> SInt32 {
        NSWindow* shown = NSWindow::fromWindowRef(window);
        auto* controller = dynamic_cast<NSWindowController*>(
            static_cast<Floating_Dialog_Class*>(Object_Ptr(window, FLOATING_DIALOG_WINDOW)));
        if (!shown || !controller || NSWindowController::controllerOfWindow(shown) != controller)
            return -1;
        controller->close();
        return 1;
    });
}
