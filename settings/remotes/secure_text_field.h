// NSSecureTextField_WX: a password field that lets the infrared remote go while a password is
// typed into it, so that no remote key reaches the program meanwhile. Taking the focus releases
// the remote and checks a second later whether secure input is still on (a secure field still has
// the keyboard focus of the key window); while it is, the check comes again every half second,
// and once it is off the remote is held again. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"

class NSSecureTextField_WX : public NSSecureTextField {
public:
    using NSSecureTextField::NSSecureTextField;

    bool becomeFirstResponder() override;
    void lost_focus();

private:
    void scheduleCheck(double seconds);
};

// Whether a secure text field has the keyboard focus of the key window.
bool secureTextInputIsOn();
