#include "importers/clipboard_text.h"

#include "ui/pasteboard_types.h"

CFRef<CFStringRef> IMPORT__Copy_Clipboard_Text()
{
    CFRef<CFStringRef> text = Copy_Scrap_Text();
    if (!text || CFStringGetLength(text.get()) == 0)
        return {};
    return text;
}
