#include "ui/image_utilities.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/scripts_urls.h"
#include "platform/appkit/graphics.h"
#include "core/logging.h"
#include "platform/cf/data.h"

#include <algorithm>

CFRef<CFStringRef> q_FONT_font_id_to_NSFont_name(SInt16 font)
{
    Str255 name{};
    GetFontName(font, name);
    if (name[0] == 0)
        return {};
    return CFRef<CFStringRef>::retain(kq_stringFromPString(name));
}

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

CGImageRef q_IMAGE_chroma_key_exact(CGImageRef image, const UInt8 key[3])
{
    const std::size_t width = CGImageGetWidth(image);
    const std::size_t height = CGImageGetHeight(image);
    if (!image || !width || !height) {
        core::cocoa::assertionFailed(!image ? "image != nil" : !width ? "[image size].width > 0" : "[image size].height > 0");
        return nullptr;
    }
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
    const auto keyed = CFRef<CFMutableDataRef>::adopt(CFDataCreateMutableCopy(nullptr, 0, pixels.get()));
    UInt8* bytes = CFDataGetMutableBytePtr(keyed.get());
    for (std::size_t i = 0; i < width * height * 4; i += 4) {
        // The colour as drawn, before premultiplication by alpha.
        const UInt8 alpha = bytes[i + 3];
        const auto straight = [&](std::size_t at) { return alpha ? UInt8((bytes[at] * 255 + alpha / 2) / alpha) : UInt8(0); };
        if (alpha && straight(i) == key[0] && straight(i + 1) == key[1] && straight(i + 2) == key[2])
            std::fill_n(bytes + i, 4, UInt8(0));
    }
    return platform::newImageWithPremultipliedRGBA(width, height, keyed.get());
}

NSBitmapImageRep* q_IMAGE_bitmap_image_rep_from_image(const NSImage* image)
{
    NSBitmapImageRep* bitmap = NSBitmapImageRep::newWithImage(image);
    if (!bitmap)
        XBLogError("couldn't make a bitmap representation of image %p", static_cast<const void*>(image));
    return bitmap;
}

NSImage* q_IMAGE_NSImage_from_pict(PicHandle pict)
{
    if (!pict) {
        core::cocoa::assertionFailed("pict != NULL");
        return nullptr;
    }
    return Copy_PICT_to_NSImage(pict);
}

NSAttributedString* q_IMAGE_attributed_string_from_image(NSImage* image)
{
    if (!image)
        return nullptr;
    auto attachment = CFRef<NSTextAttachment*>::adopt(new NSTextAttachment);
    attachment->setCellImage(image);
    return NSAttributedString::newWithAttachment(attachment.get());
}

void q_URL_make_writable_by_all(CFURLRef url)
{
    FSRef reference{};
    if (url && kq_fillFSRef(url, &reference))
        MakeWritableByAll_(&reference);
}
