#include "importers/shared/import_window_parts.h"

bool Import_Seconds_Field::textView_shouldChangeTextInRange_replacementString(CFRange, CFStringRef replacement)
{
    for (CFIndex i = 0; i < CFStringGetLength(replacement); ++i)
        if (!NBA_numbersOnlyKeyFilter(nullptr, 0, static_cast<SInt16>(CFStringGetCharacterAtIndex(replacement, i)), 0))
            return false;
    return true;
}

NSButton* Import_Window_Button(NSView* parent, CFStringRef title, CFStringRef action, NSRect frame, NSResponder* target)
{
    auto* made = new NSButton(frame);
    parent->addSubview(made);
    made->release();
    made->setTitle(title);
    made->setTarget(target);
    made->setAction(action);
    return made;
}

NSTextField* Import_Window_Label(NSView* parent, CFStringRef text, NSRect frame)
{
    NSTextField* made = NSTextField::labelWithString(text);
    made->setFrame(frame);
    parent->addSubview(made);
    return made;
}

bool NBA_numbersOnlyKeyFilter(HIViewRef, SInt16, SInt16 charCode, UInt32)
{
    return (charCode >= '0' && charCode <= '9') || charCode == 8 || (charCode >= 28 && charCode <= 31);
}
