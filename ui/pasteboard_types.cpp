#include "ui/pasteboard_types.h"

#include "platform/appkit/pasteboard.h"

bool PASTE_BOARD___Does_TYPE_exist(CFStringRef type)
{
    if (!type)
        return false;
    const CFRef<CFArrayRef> types = NSPasteboard::generalPasteboard()->types();
    const CFIndex count = CFArrayGetCount(types.get());
    for (CFIndex i = 0; i < count; ++i)
        if (CFEqual(CFArrayGetValueAtIndex(types.get(), i), type))
            return true;
    return false;
}
