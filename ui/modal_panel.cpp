#include "ui/modal_panel.h"

#include "platform/appkit/event_pump.h"
#include "platform/appkit/window_frame_autosave.h"

SInt32 MODAL_PANEL__Run(NSWindow* window, NSView* first_responder, const Modal_Panel_Place& place, WindowRef owner,
                        SInt32& result, SInt32 cancelled)
{
    if (place.known)
        window->setFrameOrigin(NSMakePoint(place.corner.x, place.corner.y - window->frame().size.height));
    else
        NSWindow_center(window);
    window->makeKeyAndOrderFront();
    window->makeFirstResponder(first_responder);
    while (result == 0) {
        if (!NSWindow::isLive(window) || (owner && !IsValidWindowPtr(owner))) {
            result = cancelled;
            break;
        }
        platform::eventPump().dispatchNextEvent(0.1);
    }
    return result;
}

void MODAL_PANEL__Close(NSWindow* window, Modal_Panel_Place& place)
{
    if (!window)
        return;
    if (NSWindow::isLive(window)) {
        const NSRect frame = window->frame();
        place.corner = NSMakePoint(frame.origin.x, frame.origin.y + frame.size.height);
        place.known = true;
        window->close();
    }
    window->release();
}
