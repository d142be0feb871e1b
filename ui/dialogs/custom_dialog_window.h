// A plain registered window (type 117) that holds controls made in code by the control factories,
// and the developer's test window of that kind. The object owns its window: closing the window
// destroys the object soon after, and destroying the object closes the window. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

class DIALOG_CUSTOM_Class : public NSWindowDelegate {
public:
    // A hidden titled window with the content rectangle (screen coordinates), flipped content,
    // registered with this object as base and full type 117.
    DIALOG_CUSTOM_Class(NSRect contentRect, CFStringRef title);
    ~DIALOG_CUSTOM_Class() override;
    DIALOG_CUSTOM_Class(const DIALOG_CUSTOM_Class&) = delete;
    DIALOG_CUSTOM_Class& operator=(const DIALOG_CUSTOM_Class&) = delete;

    // Makes the window's port current and converts the point to local coordinates; nothing else.
    virtual void Handle_Click_In_Content(Point global, bool inGlobal);
    // Draws the window's controls again.
    void Update_window();
    void windowWillClose(NSWindow* window) override;

    NSWindow* window = nullptr;   // owned
    SInt32 registered = 0;        // 1 once in the registry
};

// The developer's test window: a radio button, a check box, push buttons, a popup with a test menu
// and a text field, each from its factory.
class Derived_TEST_CUSTOM_DIALOG_Class : public DIALOG_CUSTOM_Class {
public:
    Derived_TEST_CUSTOM_DIALOG_Class();

    NSButton* radio = nullptr;
    NSButton* check_box = nullptr;
    NSButton* ok_button = nullptr;
    NSButton* variation_button = nullptr;
    NSPopUpButton* popup = nullptr;
    NSTextField* text_field = nullptr;
};

// Builds and shows the test window in front (D > "Test custom dialog"). Not owned by the caller.
Derived_TEST_CUSTOM_DIALOG_Class* Create_Test_Custom_Dialog();
