#include "importers/clipboard_text.h"

#include "platform/appkit/pasteboard.h"

CFRef<CFStringRef> IMPORT__Copy_Clipboard_Text()
{
    auto text = CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(NSPasteboardTypeString));
    if (!text || CFStringGetLength(text.get()) == 0)
        return {};
    return text;
}
