#include "moviemaking/outputs/pasteboard_pictures.h"

#include "platform/appkit/pasteboard.h"

void PASTE_BOARD_NS__Copy_TIFF_in_Pasteboard_To_PicHandle(PicHandle& picture)
{
    const CFRef<CGImageRef> image =
        CFRef<CGImageRef>::adopt(platform::newImageFromPasteboard(NSPasteboard::generalPasteboard()));
    picture = NewPictureFromImage(image.get());
}

void Copy_PICT_in_ClipBoard_to_Pic_Handle(PicHandle& picture)
{
    picture = nullptr;
    const CFRef<CFDataRef> data =
        CFRef<CFDataRef>::adopt(NSPasteboard::generalPasteboard()->copyDataForType(kPasteboardTypePICT));
    if (!data)
        return;
    CGDataProviderRef provider = CGDataProviderCreateWithCFData(data.get());
    const CFRef<CGImageRef> image =
        CFRef<CGImageRef>::adopt(CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault));
    CGDataProviderRelease(provider);
    picture = NewPictureFromImage(image.get());
}
