// A text field for editing a text in place over another view: the edit ends with Return or when
// the field loses the keyboard (textDidEndEditing), and Escape cancels it (cancelOperation); both
// are told once per key or loss of focus. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"

class NSFieldEditor : public NSTextField {
public:
    using NSTextField::NSTextField;

    // Told when Return is pressed or the keyboard goes to another view of the window (not when the
    // window leaves the keyboard to another window), the typed text already taken.
    virtual void textDidEndEditing() {}
    // Told when Escape is pressed while the field has the keyboard.
    virtual void cancelOperation() {}

protected:
    QWidget* makeWidget_(QWidget* parent) override;
};
