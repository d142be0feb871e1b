#include "ui/pasteboard_types.h"

#include "platform/appkit/image.h"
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

bool PASTE_BOARD___Put_Bitmap_as_PNG(CGContextRef bitmap)
{
    if (!bitmap)
        return false;
    CGImageRef picture = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    const auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(picture));
    CGImageRelease(picture);
    if (!png)
        return false;
    const void* types[] = {NSPasteboardTypePNG};
    const auto declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    pasteboard->declareTypes_owner(declared.get(), nullptr);
    pasteboard->setData_forType(png.get(), NSPasteboardTypePNG);
    return true;
}
