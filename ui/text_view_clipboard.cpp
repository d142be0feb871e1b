#include "ui/text_view_clipboard.h"

#include "ui/pasteboard_types.h"

void TEXT_VIEW__Copy_Selection(const NSTextView& view)
{
    const auto selected = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, view.string(), view.selectedRange()));
    Put_Scrap_Text(selected.get());
}

void TEXT_VIEW__Cut_Selection(NSTextView& view)
{
    TEXT_VIEW__Copy_Selection(view);
    if (view.isEditable())
        view.replaceRange(view.selectedRange(), CFSTR(""));
}

bool TEXT_VIEW__Paste_over_Selection(NSTextView& view)
{
    const CFRef<CFStringRef> pasted = Copy_Scrap_Text();
    if (!pasted)
        return false;
    if (view.isEditable())
        view.replaceRange(view.selectedRange(), pasted.get());
    return true;
}
