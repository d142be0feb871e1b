// The end-user agreement window: the agreement text (read only, scrolling), a "Do not show this at
// start-up" check box and the Accept and Do Not Accept buttons, above every ordinary window. At
// most one is open; its controller is the shared one (defaultManager) until the window finishes.
// - The check box stores its value as the setting at once; Accept stores it again and closes;
//   Do Not Accept stores 0, closes and quits the program.
// - While the window is open (agreementAccepted() is false) event sending drops the events of
//   every other window but modal panels.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window_controller.h"
#include "ui/controls/default_button.h"

// Return or Enter that no view takes presses the window's default button, Accept.
class KQEulaWindow : public KQReturnPressesDefaultButton<NSWindow> {
public:
    using KQReturnPressesDefaultButton<NSWindow>::KQReturnPressesDefaultButton;
};

class CL__End_User_Agreement_Controller_Y_ : public NSWindowController {
public:
    // The shared controller, made (with its window) when there is none.
    static CL__End_User_Agreement_Controller_Y_* defaultManager();
    // The shared controller, or null when no agreement window is open.
    static CL__End_User_Agreement_Controller_Y_* currentManager();
    // True when no agreement window is open.
    static bool agreementAccepted();
    // Whether the window is the open agreement window.
    static bool isAgreementWindow(const NSWindow* window);

    void loadWindow() override;
    void awakeFromNib();
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    void button_Accept_nib(NSObject* sender);
    void button_Do_Not_Accept_nib(NSObject* sender);
    void do_not_show_this_at_startup_checkbox(NSObject* sender);
    // Closes the window, forgets the shared controller and releases it at the end of the event.
    void finish_Up();

    NSTextView* textView() const { return c_textView_ns; }
    NSButton* dontShowAgainCheckBox() const { return c_ns_button__dont_show_again_nib; }
    NSButton* acceptButton() const { return acceptButton_; }
    NSButton* doNotAcceptButton() const { return doNotAcceptButton_; }
    SInt32 doNotAcceptWasClicked() const { return c_Do_Not_accept_was_clicked; }
    SInt32 acceptWasClicked() const { return c_Accept_was_clicked; }

private:
    CL__End_User_Agreement_Controller_Y_() = default;

    NSTextView* c_textView_ns = nullptr;
    NSButton* c_ns_button__dont_show_again_nib = nullptr;
    NSButton* acceptButton_ = nullptr;
    NSButton* doNotAcceptButton_ = nullptr;
    SInt32 c_Do_Not_accept_was_clicked = 0;
    SInt32 c_Accept_was_clicked = 0;
};
