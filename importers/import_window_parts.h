// What the import windows share: command and control signatures made of their four characters, and
// the text field of whole seconds (digits, backspace and the arrow keys only). Main thread only.
#pragma once

#include "platform/appkit/controls.h"
#include "platform/cf/types.h"

constexpr OSType Import_Four_Char_Code(const char (&code)[5])
{
    return (OSType(UInt8(code[0])) << 24) | (OSType(UInt8(code[1])) << 16) | (OSType(UInt8(code[2])) << 8) |
           OSType(UInt8(code[3]));
}

// Refuses any typed or pasted text holding a character the key filter of the seconds fields blocks.
class Import_Seconds_Field : public NSTextField {
public:
    using NSTextField::NSTextField;
    bool textView_shouldChangeTextInRange_replacementString(CFRange range, CFStringRef replacement) override;
};
