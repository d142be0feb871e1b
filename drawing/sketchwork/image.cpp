#include "drawing/sketchwork/image.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/quartz_utilities.h"
#include "platform/appkit/graphics.h"

#include <cmath>

const CFStringRef ZBImagePNGCodingKey = CFSTR("ZBImagePNGCodingKey");

namespace {

constexpr CFTypeID kImageTypeID = 0x5A42494D;   // 'ZBIM'

CFRef<CGImageRef> imageOfPNG(CFDataRef data)
{
    CGDataProviderRef provider = data ? CGDataProviderCreateWithCFData(data) : nullptr;
    if (!provider)
        return {};
    CFRef<CGImageRef> image =
        CFRef<CGImageRef>::adopt(CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault));
    CGDataProviderRelease(provider);
    return image;
}

// A new image value of what the drawing makes in a bitmap of the size; null when the size has no
// bitmap.
template <typename Drawing>
ZBImage* imageDrawn(CGSize size, Drawing draw)
{
    CGContextRef context = CGBitmapContextCreate(static_cast<std::size_t>(size.width), static_cast<std::size_t>(size.height));
    if (!context)
        return nullptr;
    draw(context);
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return ZBImage::imageWithImageObject(image.get());
}

}  // namespace

const NSKeyedArchiveClass kZBImageArchiveClass{"ZBImage", sketchwork::decodeNew<ZBImage>};

ZBImage* ZBImage::imageWithImageObject(CGImageRef image)
{
    if (!image)
        return nullptr;
    auto* value = new ZBImage();
    value->image_ = CFRef<CGImageRef>::retain(image);
    return value;
}

ZBImage* ZBImage::imageWithData(CFDataRef data)
{
    CFRef<CGImageRef> image = imageOfPNG(data);
    return imageWithImageObject(image.get());
}

ZBColor* ZBImage::colorAtPoint(CGPoint point) const
{
    const CGSize whole = size();
    if (!image_ || !(point.x >= 0 && point.y >= 0 && point.x < whole.width && point.y < whole.height))
        return nullptr;
    CFRef<CFDataRef> pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image_.get()));
    if (!pixels)
        return nullptr;
    const auto column = static_cast<std::size_t>(point.x);
    const auto row = static_cast<std::size_t>(point.y);
    const UInt8* rgba = CFDataGetBytePtr(pixels.get()) + (row * static_cast<std::size_t>(whole.width) + column) * 4;
    constexpr double kChannel = 255;
    const double alpha = rgba[3] / kChannel;
    const auto straight = [alpha](UInt8 channel) { return alpha > 0 ? channel / kChannel / alpha : 0; };
    return ZBColor::colorWithRed_green_blue_alpha(straight(rgba[0]), straight(rgba[1]), straight(rgba[2]), alpha);
}

void ZBImage::drawInRect(CGRect rect) const
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    if (!graphics || !image_)
        return;
    CGContextRef context = graphics->CGContext();
    CGContextSaveGState(context);
    CGContextSetBlendMode(context, kCGBlendModeNormal);
    CGContextSetAlpha(context, 1);
    CGContextDrawImage(context, rect, image_.get());
    CGContextRestoreGState(context);
}

CGSize ZBImage::size() const
{
    return CGSizeMake(CGImageGetWidth(image_.get()), CGImageGetHeight(image_.get()));
}

CFDataRef ZBImage::imageData() const { return image_ ? CGImageCreatePNGData(image_.get()) : nullptr; }

ZBImage* ZBImage::scaleToSize(CGSize target) const
{
    const CGSize own = size();
    if (own.width <= 0 || own.height <= 0 || !(target.width >= 1 && target.height >= 1) ||
        target.width > kCGImageMaxSide || target.height > kCGImageMaxSide)
        return nullptr;
    const double sx = target.width / own.width;
    const double sy = target.height / own.height;
    const double scale = sx > sy ? sy : sx;
    const CGPoint offset = sx > sy ? CGPointMake(ZBEvenRoundedNumber((target.width - own.width * scale) * 0.5), 0)
                                   : CGPointMake(0, ZBEvenRoundedNumber((target.height - own.height * scale) * 0.5));
    return imageDrawn(target, [&](CGContextRef context) {
        CGContextTranslateCTM(context, offset.x, offset.y);
        CGContextScaleCTM(context, scale, scale);
        CGContextDrawImage(context, CGRectMake(0, 0, own.width, own.height), image_.get());
    });
}

ZBImage* ZBImage::cropWithRect(CGRect rect) const
{
    const CGSize own = size();
    if (!image_ || !std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y))
        return nullptr;
    if (rect.origin.x < 0) {
        rect.size.width += rect.origin.x;
        rect.origin.x = 0;
    }
    if (rect.origin.y < 0) {
        rect.size.height += rect.origin.y;
        rect.origin.y = 0;
    }
    if (rect.origin.x >= own.width || rect.origin.y >= own.height)
        return imageWithImageObject(image_.get());
    if (rect.origin.x + rect.size.width >= own.width)
        rect.size.width = own.width - rect.origin.x;
    if (rect.origin.y + rect.size.height >= own.height)
        rect.size.height = own.height - rect.origin.y;
    if (!(rect.size.width >= 1 && rect.size.height >= 1))
        return nullptr;
    return imageDrawn(rect.size, [&](CGContextRef context) {
        const double bottom = own.height - rect.origin.y - rect.size.height;
        CGContextDrawImage(context, CGRectMake(-rect.origin.x, -bottom, own.width, own.height), image_.get());
    });
}

const char* ZBImage::classNameForKeyedArchiver() const { return "ZBImage"; }

void ZBImage::encodeWithCoder(NSCoder* coder) const
{
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(imageData());
    coder->encodeObject_forKey(data.get(), ZBImagePNGCodingKey);
}

void ZBImage::initWithCoder(NSCoder* decoder)
{
    if (decoder->containsValueForKey(ZBImagePNGCodingKey))
        image_ = imageOfPNG(static_cast<CFDataRef>(decoder->decodeObjectOfClass_forKey(kNSDataArchiveClass, ZBImagePNGCodingKey)));
}

CFTypeID ZBImage::typeID() const { return kImageTypeID; }
