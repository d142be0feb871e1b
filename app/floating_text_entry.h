// A line of text entered in a small floating window that its caller keeps open by polling: create
// it, run an event loop while keep_doing_() answers true, read the text field, and let it go. The
// window holds the entry field and an OK button. Main thread only.
#pragma once

#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"

class NSTextField;

class Floating_Text_Entry_ : public NSResponder, public NSWindowDelegate {
public:
    // The object with its window shown, or null when the window cannot be made. The caller holds
    // one reference; closing the window hands another to the autorelease pool.
    static Floating_Text_Entry_* init();

    // False once OK was pressed, Escape is held or the program is quitting.
    bool keep_doing_();
    void button_action__OK();
    NSTextField* textField() const { return c_textField_nib; }
    NSWindow* window() const { return c_nsWindow_nib; }

    CFTypeID typeID() const override { return 0x46544558; }   // 'FTEX'
    void windowWillClose(NSWindow* window) override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    Floating_Text_Entry_() = default;
    ~Floating_Text_Entry_() override;
    bool loadWindow();

    NSTextField* c_textField_nib = nullptr;
    UInt8 c_keep_going = 1;
    NSWindow* c_nsWindow_nib = nullptr;
};
