#include "ui/image_utilities.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/scripts_urls.h"
#include "platform/appkit/graphics.h"

CGImageRef q_IMAGE_transparent_image_from_image(CGImageRef image, CGFloat opacity)
{
    const std::size_t width = CGImageGetWidth(image);
    const std::size_t height = CGImageGetHeight(image);
    if (!image || !width || !height) {
        core::cocoa::assertionFailed("image != nil");
        return nullptr;
    }
    CGContextRef context = CGBitmapContextCreate(width, height);
    if (!context)
        return nullptr;
    CGContextSetAlpha(context, opacity);
    CGContextDrawImage(context, CGRectMake(0, 0, CGFloat(width), CGFloat(height)), image);
    CGImageRef result = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    return result;
}

void q_URL_make_writable_by_all(CFURLRef url)
{
    FSRef reference{};
    if (url && kq_fillFSRef(url, &reference))
        MakeWritableByAll_(&reference);
}
