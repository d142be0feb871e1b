#include "core/pictures.h"

#include "core/error_log.h"
#include "platform/appkit/bitmap_image_rep.h"
#include "platform/appkit/graphics.h"

#include <memory>

PicHandle NewPictureFromImage(CGImageRef image)
{
    const std::size_t width = CGImageGetWidth(image);
    const std::size_t height = CGImageGetHeight(image);
    if (width == 0 || height == 0)
        return nullptr;
    auto* picture = new Picture;
    picture->picFrame = Rect{0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width)};
    picture->image = CFRef<CGImageRef>::adopt(CGImageRetain(image));
    return picture;
}

PicHandle NewPictureFromBytes(std::string_view bytes)
{
    if (bytes.empty())
        return nullptr;
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    CGDataProviderRef provider = CGDataProviderCreateWithCFData(data.get());
    const auto image = CFRef<CGImageRef>::adopt(provider ? CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault) : nullptr);
    CGDataProviderRelease(provider);
    return image ? NewPictureFromImage(image.get()) : nullptr;
}

std::string BytesOfPicture(PicHandle picture)
{
    if (!picture || !picture->image)
        return {};
    const auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(picture->image.get()));
    if (!png)
        return {};
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(png.get())), static_cast<std::size_t>(CFDataGetLength(png.get())));
}

void DrawPicture(PicHandle picture, const Rect* destination)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!picture || !destination || !port)
        return;
    Rect bounds{};
    GetPortBounds(port, &bounds);
    CGContextRef context = nullptr;
    if (QDBeginCGContext(port, &context) != noErr || !context)
        return;
    const CGFloat height = bounds.bottom - bounds.top;
    CGContextDrawImage(context,
                       CGRectMake(destination->left - bounds.left, height - (destination->bottom - bounds.top),
                                  destination->right - destination->left, destination->bottom - destination->top),
                       picture->image.get());
    std::ignore = QDEndCGContext(port, &context);
}

void KillPicture(PicHandle picture)
{
    delete picture;
}

PicHandle Copy_NSImage_to_PICT(const NSImage* image)
{
    const auto bitmap = CFRef<NSBitmapImageRep*>::adopt(NSBitmapImageRep::newWithImage(image));
    return bitmap ? NewPictureFromImage(bitmap->CGImage()) : nullptr;
}

NSImage* Copy_PICT_to_NSImage(PicHandle picture)
{
    return picture && picture->image ? NSImage::newImageWithCGImage(picture->image.get()) : nullptr;
}

SInt32 Copy_PicHandle_to_CGImageRef(PicHandle picture, CGImageRef& image)
{
    if (image) {
        Bug(CFSTR("cg_Image_ref != 0"));
        return -1;
    }
    if (!picture)
        return 0;
    if (!picture->image)
        return -1;
    image = CGImageRetain(picture->image.get());
    return 0;
}

CGImageRef QDX__Copy_NSImage_to_CGImageRef(const NSImage* image)
{
    const std::unique_ptr<Picture, void (*)(PicHandle)> picture(Copy_NSImage_to_PICT(image), KillPicture);
    return picture ? CGImageRetain(picture->image.get()) : nullptr;
}

SInt32 DisposeHandle_Safely(Handle& handle)
{
    if (handle) {
        HUnlock(handle);
        DisposeHandle(handle);
        handle = nullptr;
    }
    return 0;
}

double Get_Percentage_Default_Volume(StringPtr d)
{
    d[0] = 1;
    d[1] = '0';
    return 0.0;
}

void Set_Percentage_Default_Volume_String(double) {}

SInt32 Get_Name_of_Language_string(StringPtr)
{
    return 0;
}

SInt16 TOOLBAR__Get_WIDTH_of_Application_VERSION_string_and_set_FONT(ConstStr255Param s)
{
    constexpr SInt16 kVersionFont = 21;
    TextFont(kVersionFont);
    TextSize(kVersionFont);
    return static_cast<SInt16>(StringWidth(s) + StringWidth(PSTR("000")));
}

NSImage* kq_imageFromPicHandle(PicHandle picture)
{
    NSImage* image = Copy_PICT_to_NSImage(picture);
    if (!image)
        Bug(picture ? CFSTR("imageRep") : CFSTR("picHandle"));
    return image ? const_cast<NSImage*>(static_cast<const NSImage*>(CFAutorelease(image))) : nullptr;
}

PicHandle kq_picHandle(const NSImage* image)
{
    PicHandle picture = Copy_NSImage_to_PICT(image);
    if (!picture)
        Bug(CFSTR("err == noErr"));
    return picture;
}
