#include "core/host_pictures.h"

#include "platform/appkit/bundle.h"
#include "platform/cf/url.h"

namespace {

CFRef<CGImageRef> resourceImage(CFStringRef name)
{
    return CFRef<CGImageRef>::adopt(Copy_PNG_Resource_Image(name));
}

void dimRect(CGContextRef context, CGRect rect)
{
    CGContextSetRGBFillColor(context, 0.8, 0.8, 0.8, 0.5);
    CGContextFillRect(context, rect);
}

CGSize sizeOf(CGImageRef image)
{
    return {static_cast<CGFloat>(CGImageGetWidth(image)), static_cast<CGFloat>(CGImageGetHeight(image))};
}

}  // namespace

CGImageRef Copy_PNG_Resource_Image(CFStringRef name)
{
    CFStringRef path = NSBundle::mainBundle()->pathForImageResource(name);
    if (!path)
        return nullptr;
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
    CGDataProviderRef provider = CGDataProviderCreateWithURL(url);
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    return image;
}

SInt32 QDX_png_width(CFStringRef name)
{
    return static_cast<SInt32>(CGImageGetWidth(resourceImage(name).get()));
}

SInt32 QDX_png_draw(double x, double y, CGContextRef context, CGFloat H, CFStringRef name, SInt32 dim)
{
    const CFRef<CGImageRef> image = resourceImage(name);
    if (!image || !context)
        return 0;
    const CGSize size = sizeOf(image.get());
    const CGRect rect = CGRectMake(x, H - y - size.height, size.width, size.height);
    CGContextDrawImage(context, rect, image.get());
    if (dim)
        dimRect(context, rect);
    return 0;
}

SInt32 QDXPngDrawCentered(CGContextRef context, double x, double y, CFStringRef name)
{
    const CFRef<CGImageRef> image = resourceImage(name);
    if (!image)
        return -1;
    const CGSize size = sizeOf(image.get());
    if (context)
        CGContextDrawImage(context, CGRectMake(x - size.width / 2, y - size.height / 2, size.width, size.height), image.get());
    return 0;
}

CGRect QDX_png_draw_in_CGRect(CGImageRef image, CGContextRef context, CGRect rect, SInt32 dim, SInt32 draw)
{
    if (!image)
        return CGRectMake(0, 0, 0, 0);
    const CGSize size = sizeOf(image);
    const CGRect placed = CGRectMake(rect.origin.x + (rect.size.width - size.width) / 2,
                                     rect.origin.y + (rect.size.height - size.height) / 2, size.width, size.height);
    if (draw && context) {
        CGContextDrawImage(context, placed, image);
        if (dim)
            dimRect(context, placed);
    }
    return placed;
}

CGRect QDX_png_draw_in_CGRect(CFStringRef name, CGContextRef context, CGRect rect, SInt32 dim, SInt32 draw)
{
    return QDX_png_draw_in_CGRect(resourceImage(name).get(), context, rect, dim, draw);
}

CGRect QDX_png_draw_in_CGRect(CFStringRef name, CGContextRef context, CGRect rect, SInt32 dim)
{
    return QDX_png_draw_in_CGRect(name, context, rect, dim, 1);
}
