#include "drawing/sketchwork/quartz_utilities.h"

#include "platform/appkit/bundle.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/url.h"

#include <cmath>
#include <optional>

namespace {

struct PixelSize {
    std::size_t width;
    std::size_t height;
};

std::optional<PixelSize> pixelSizeOf(CGSize size)
{
    const auto whole = [](CGFloat side) -> std::optional<std::size_t> {
        if (!std::isfinite(side) || side < 1 || side > static_cast<CGFloat>(kCGImageMaxSide))
            return std::nullopt;
        return static_cast<std::size_t>(side);
    };
    const std::optional<std::size_t> width = whole(size.width);
    const std::optional<std::size_t> height = whole(size.height);
    if (!width || !height)
        return std::nullopt;
    return PixelSize{*width, *height};
}

// A bitmap of the size, null with the log line of a size that cannot be had.
CGContextRef newBitmap(CGSize size)
{
    const std::optional<PixelSize> pixels = pixelSizeOf(size);
    CGContextRef context = pixels ? CGBitmapContextCreate(pixels->width, pixels->height) : nullptr;
    if (!context)
        platform::developerLog(platform::LogLevel::Warning, "sketchwork", "Image has incorrect data or size (%f, %f)",
                               size.width, size.height);
    return context;
}

void flip(CGContextRef context, CGFloat height)
{
    CGContextTranslateCTM(context, 0, height);
    CGContextScaleCTM(context, 1, -1);
}

CGImageRef imageOfBitmap(CGContextRef context)
{
    CGImageRef image = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    return image;
}

CGSize scaledSize(CGImageRef image, CGFloat scale)
{
    return {std::round(CGImageGetWidth(image) * scale), std::round(CGImageGetHeight(image) * scale)};
}

// The image drawn into (0, 0, size) of a new bitmap, over opaque black when opaque.
CGContextRef newBitmapWithImage(CGImageRef image, CGSize size, bool opaque)
{
    CGContextRef context = image ? newBitmap(size) : nullptr;
    if (!context)
        return nullptr;
    if (opaque) {
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextFillRect(context, CGRectMake(0, 0, size.width, size.height));
    }
    CGContextDrawImage(context, CGRectMake(0, 0, size.width, size.height), image);
    return context;
}

CFMutableDictionaryRef picturesByName()
{
    static const CFMutableDictionaryRef pictures =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    return pictures;
}

// The resource name with "@2x" before its extension.
CFStringRef doubleScaleName(CFStringRef name)
{
    const std::string text = CFStringToUTF8(name);
    const std::size_t dot = text.rfind('.');
    const std::string doubled = dot == std::string::npos ? text + "@2x" : text.substr(0, dot) + "@2x" + text.substr(dot);
    return CFStringCreateWithUTF8(doubled);
}

CFStringRef pathOfPicture(CFStringRef name)
{
    if (CFStringHasPrefix(name, CFSTR("/")))
        return name;
    static const bool doubleScale = platform::mainScreenBackingScale() > 1.0;
    if (doubleScale) {
        CFRef<CFStringRef> doubled = CFRef<CFStringRef>::adopt(doubleScaleName(name));
        if (CFStringRef path = NSBundle::mainBundle()->pathForImageResource(doubled.get()))
            return path;
    }
    CFStringRef path = NSBundle::mainBundle()->pathForImageResource(name);
    if (!path)
        platform::developerLog(platform::LogLevel::Error, "sketchwork", "Couldn't find bundle image resource '%s'",
                               CFStringToUTF8(name).c_str());
    return path;
}

}  // namespace

CGColorRef CGColorCreateFromComponents(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    return CGColorCreateGenericRGB(red, green, blue, alpha);
}

CGColorRef CGColorGetBlackColor(void)
{
    static const CGColorRef black = CGColorCreateGenericRGB(0, 0, 0, 1);
    return black;
}

CGColorRef CGColorGetWhiteColor(void)
{
    static const CGColorRef white = CGColorCreateGenericRGB(1, 1, 1, 1);
    return white;
}

CGColorRef CGColorCreateGrayColor(CGFloat gray, CGFloat alpha) { return CGColorCreateGenericRGB(gray, gray, gray, alpha); }

CGFloat ZBEvenRoundedNumber(CGFloat x) { return 2 * std::round(x / 2); }

CGPoint ZBEvenRoundedPoint(CGPoint point) { return {std::round(point.x), std::round(point.y)}; }

CGImageRef ZBCreateCGImageFromFile(CFStringRef path)
{
    if (!path)
        return nullptr;
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
    CGDataProviderRef provider = CGDataProviderCreateWithURL(url.get());
    if (!provider)
        return nullptr;
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    return image;
}

CGImageRef ZBGetCGImageNamed(CFStringRef name)
{
    if (!name)
        return nullptr;
    CFMutableDictionaryRef pictures = picturesByName();
    if (const void* cached = CFDictionaryGetValue(pictures, name))
        return static_cast<CGImageRef>(const_cast<void*>(cached));
    CFStringRef path = pathOfPicture(name);
    if (!path)
        return nullptr;
    CFRef<CGImageRef> picture = CFRef<CGImageRef>::adopt(ZBCreateCGImageFromFile(path));
    if (!picture) {
        platform::developerLog(platform::LogLevel::Error, "sketchwork", "Failed to load image from %s",
                               CFStringToUTF8(path).c_str());
        return nullptr;
    }
    CFDictionarySetValue(pictures, name, picture.get());
    return picture.get();
}

CFDataRef ZBImageDataWithCGImage(CGImageRef image, CFStringRef typeIdentifier)
{
    if (!typeIdentifier || !CFEqual(typeIdentifier, CFSTR("public.png")))
        return nullptr;
    return CGImageCreatePNGData(image);
}

CFDataRef ZBPNGDataWithContext(CGContextRef context)
{
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    return image ? CGImageCreatePNGData(image.get()) : nullptr;
}

CFDataRef ZBPNGDataWithLayerImageSize(CALayer* layer, CGSize size)
{
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBQuartzUtilities::newCGImageWithSize_layer(size, layer));
    return image ? CGImageCreatePNGData(image.get()) : nullptr;
}

CFDataRef ZBPNGDataWithCGImageScale(CGImageRef image, CGFloat scale)
{
    CGContextRef context = newBitmapWithImage(image, scaledSize(image, scale), false);
    if (!context)
        return nullptr;
    CFDataRef data = ZBPNGDataWithContext(context);
    CGContextRelease(context);
    return data;
}

CGImageRef CGImageCreateScaledWithCGImage(CGImageRef image, CGFloat scale)
{
    CGContextRef context = newBitmapWithImage(image, scaledSize(image, scale), true);
    return context ? imageOfBitmap(context) : nullptr;
}

CGImageRef CGImageCreateThumbnailWithCGImage(CGImageRef image, CGFloat side)
{
    const CGFloat shorter = std::min(CGImageGetWidth(image), CGImageGetHeight(image));
    if (shorter == 0)
        return nullptr;
    CFRef<CGImageRef> scaled = CFRef<CGImageRef>::adopt(CGImageCreateScaledWithCGImage(image, side / shorter));
    CGContextRef context = scaled ? newBitmap(CGSizeMake(side, side)) : nullptr;
    if (!context)
        return scaled.release();
    const CGFloat width = CGImageGetWidth(scaled.get());
    const CGFloat height = CGImageGetHeight(scaled.get());
    const CGFloat whole = std::trunc(side);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, whole, whole));
    CGContextDrawImage(context, CGRectMake(std::round((whole - width) / 2), std::round((whole - height) / 2), width, height),
                       scaled.get());
    return imageOfBitmap(context);
}

CGImageRef ZBCreateImageWithLayerFlipped(CALayer* layer, bool flipped)
{
    if (!layer || layer->bounds().size.width <= 0 || layer->bounds().size.height <= 0)
        return nullptr;
    return ZBQuartzUtilities::newCGImageWithSize(
        layer->bounds().size, [layer](CGContextRef context) { layer->renderInContext(context); }, flipped);
}

CGImageRef ZBCreateImageWithLayer(CALayer* layer)
{
    return ZBCreateImageWithLayerFlipped(layer, layer && layer->isGeometryFlipped());
}

CGImageRef ZBCreateFlippedImageWithLayer(CALayer* layer) { return ZBCreateImageWithLayerFlipped(layer, true); }

CGImageRef ZBCreateLayerImageWithSize(CALayer* layer, CGSize size) { return ZBQuartzUtilities::newCGImageWithSize_layer(size, layer); }

CGImageRef ZBCreateFlippedLayerImageWithSize(CALayer* layer, CGSize size)
{
    CFRef<CGImageRef> upright = CFRef<CGImageRef>::adopt(ZBCreateLayerImageWithSize(layer, size));
    if (!upright)
        return nullptr;
    return ZBQuartzUtilities::newCGImageWithSize(
        size,
        [&](CGContextRef context) {
            CGContextDrawImage(context, CGRectMake(0, 0, CGImageGetWidth(upright.get()), CGImageGetHeight(upright.get())),
                               upright.get());
        },
        true);
}

CGImageRef ZBQuartzUtilities::newCGImageWithSize(CGSize size, const Drawer& drawer, bool flipped)
{
    CGContextRef context = newBitmap(size);
    if (!context)
        return nullptr;
    if (flipped)
        flip(context, std::trunc(size.height));
    if (drawer)
        drawer(context);
    return imageOfBitmap(context);
}

CGImageRef ZBQuartzUtilities::newCGImageWithSize_layer(CGSize size, CALayer* layer)
{
    return newCGImageWithSize(
        size,
        [layer](CGContextRef context) {
            if (layer)
                layer->renderInContext(context);
        },
        true);
}

CGImageRef ZBQuartzUtilities::newCGImageFromPNGData(CFDataRef data)
{
    if (!data)
        return nullptr;
    CGDataProviderRef provider = CGDataProviderCreateWithCFData(data);
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    return image;
}
