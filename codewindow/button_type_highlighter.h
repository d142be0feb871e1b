// The button area's highlighter while a new-button tool is held: it shows the buttons of one type.
// Code buttons: those with a lag time dimmed, those without standing out; any other type: only its
// buttons, none dimmed. Links and the other buttons are neither drawn nor hit. Main thread.
#pragma once

#include "codewindow/code_area_control.h"
#include "codewindow/code_button.h"

class KQCodeWindowButtonTypeHighligher : public CodeAreaControlHighlighter_XB {
public:
    // The creator holds one reference.
    explicit KQCodeWindowButtonTypeHighligher(CWButtonType buttonType = CWButtonType_Code) : _buttonType(buttonType) {}

    CWButtonType buttonType() const { return _buttonType; }
    CFRef<CFMutableArrayRef> f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons, CFArrayRef links,
                                                                              CFStringRef marker) const override;
    CodeAreaControlHighlighter_XB* copyWithZone() const override;
    CFTypeID typeID() const override;

private:
    CWButtonType _buttonType;
};
