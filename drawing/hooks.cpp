#include "drawing/hooks.h"

#include "drawing/drawing_toolbar_window_controller.h"
#include "ui/hooks.h"

void registerDrawingHooks()
{
    uiHooks().isDrawingToolbarWindow = [](NSWindow* window) {
        return dynamic_cast<KQDrawingToolbarWindowController*>(NSWindowController::controllerOfWindow(window)) != nullptr;
    };
}
