// The life of a small modal panel built in code: it opens where the last panel of its kind was
// closed (centred the first time), waits over the event pump until its result is set, and closes
// remembering its place. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Where panels of one kind last closed (their top-left corner in screen coordinates).
struct Modal_Panel_Place {
    bool known = false;
    NSPoint corner{0, 0};
};

// Puts the window at the place (centred when none is known), brings it to the front with the
// first responder, and dispatches events until result is not 0. Ends with result = cancelled when
// the window closes or the owner window (when given) goes meanwhile. The result.
SInt32 MODAL_PANEL__Run(NSWindow* window, NSView* first_responder, const Modal_Panel_Place& place, WindowRef owner,
                        SInt32& result, SInt32 cancelled);
// Closes a live window, remembering its place, and releases it (null: nothing).
void MODAL_PANEL__Close(NSWindow* window, Modal_Panel_Place& place);
// Adds a push button titled with the translation of the English title, sending the action to the
// target; the parent holds it.
NSButton* MODAL_PANEL__Add_Button(NSView* parent, CFStringRef title, CFStringRef action, NSResponder* target, NSRect frame);
// Whether the current event is the Return or Enter key: a text field's action then answers the
// panel's default button (leaving the field by other means does not).
bool MODAL_PANEL__Entered_by_Return();
