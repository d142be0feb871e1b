// The simple text input panel: a small panel with one text field and OK and Cancel buttons that
// asks for one line of text and waits over its own event loop until the user answers, the rest of
// the interface staying live. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

enum : SInt32 {
    kSimpleInputClosed = 0,
    kSimpleInputOK = 1,
    kSimpleInputCancel = 2,
};

// The panel titled with the prompt, offering value: value then holds the final text (whatever the
// button; cut to 255 bytes). 1 for OK, 2 for Cancel, 0 when the close box closed the panel or no
// panel could be made (value untouched then). Width, second text, flag and point are ignored.
SInt32 Get_Simple_Dialog_Input(ConstStr255Param prompt, SInt32 width, Str255 value, ConstStr255Param second_text,
                               SInt32 flag, Point point);
SInt32 Get_Simple_Dialog_Input_CC__v2_1010(ConstStr255Param prompt, SInt32 width, Str255 value);

// The panel's controller: owns the panel while a question runs.
class Simple_Dialog_Input_Y_1010 : public NSResponder, public NSWindowDelegate {
public:
    // The panel while one runs, else null.
    static Simple_Dialog_Input_Y_1010* current();

    // Builds the panel and brings it to the front as key window.
    Simple_Dialog_Input_Y_1010();
    ~Simple_Dialog_Input_Y_1010() override;
    Simple_Dialog_Input_Y_1010(const Simple_Dialog_Input_Y_1010&) = delete;
    Simple_Dialog_Input_Y_1010& operator=(const Simple_Dialog_Input_Y_1010&) = delete;
    CFTypeID typeID() const override { return 0x53445159; }   // 'SDQY'

    // Dispatches events while c_keep_cycling is set, keeping the panel in front.
    void run();
    // "button_OK_nib:" and "button_CANCEL_nib:" stop the loop with 1 or 2; "inputEntered:" from
    // the text field is OK when the field was left with Return or Enter.
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    // While the loop runs the close box only stops it (result 0); afterwards the panel closes.
    bool windowShouldClose(NSWindow* sender) override;

    NSWindow* nsWindow_nib = nullptr;
    NSTextField* nstextField_input = nullptr;
    NSButton* ok_button = nullptr;
    NSButton* cancel_button = nullptr;
    SInt32 c_button_clicked = 0;
    bool c_keep_cycling = true;
};
