#include "ui/dialogs/modal_panel.h"

#include "core/text/translated_message.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/toolbox/events.h"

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

NSButton* MODAL_PANEL__Add_Button(NSView* parent, CFStringRef title, CFStringRef action, NSResponder* target, NSRect frame)
{
    auto* button = new NSButton(frame);
    button->setTitle(translatedMessage(title).get());
    button->setTarget(target);
    button->setAction(action);
    parent->addSubview(button);
    button->release();
    return button;
}

bool MODAL_PANEL__Entered_by_Return()
{
    constexpr UInt16 kReturnKeyCode = 36;
    constexpr UInt16 kEnterKeyCode = 76;
    const EventRef event = GetCurrentEvent();
    return event && event->eventClass == kEventClassKeyboard &&
           (event->keyCode == kReturnKeyCode || event->keyCode == kEnterKeyCode);
}
