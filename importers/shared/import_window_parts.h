// What the import windows share: command and control signatures made of their four characters, the
// buttons and labels they add to their views, and the text field of whole seconds (digits, backspace and the arrow keys only). Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/controls.h"

constexpr OSType Import_Four_Char_Code(const char (&code)[5])
{
    return (OSType(UInt8(code[0])) << 24) | (OSType(UInt8(code[1])) << 16) | (OSType(UInt8(code[2])) << 8) |
           OSType(UInt8(code[3]));
}

// Passes (true) digits, backspace and the arrow keys; blocks every other key.
bool NBA_numbersOnlyKeyFilter(HIViewRef control, SInt16 keyCode, SInt16 charCode, UInt32 modifiers);

// Refuses any typed or pasted text holding a character the key filter of the seconds fields blocks.
class Import_Seconds_Field : public NSTextField {
public:
    using NSTextField::NSTextField;
    bool textView_shouldChangeTextInRange_replacementString(CFRange range, CFStringRef replacement) override;
};

// A button added to parent (which holds it), sending action to target.
NSButton* Import_Window_Button(NSView* parent, CFStringRef title, CFStringRef action, NSRect frame, NSResponder* target);
// A label added to parent.
NSTextField* Import_Window_Label(NSView* parent, CFStringRef text, NSRect frame);
