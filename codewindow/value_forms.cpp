#include "codewindow/value_forms.h"

#include "core/cocoa_support.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/cf/compression.h"
#include "platform/cf/number.h"

#include <cmath>

using core::cocoa::assertionFailed;

namespace {

const CFStringRef kColourKeys[4] = {CFSTR("r"), CFSTR("g"), CFSTR("b"), CFSTR("a")};

CFRef<CFNumberRef> realNumber(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value));
}

CFRef<CFNumberRef> integerNumber(SInt64 value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
}

CFRef<CFMutableDictionaryRef> newDictionary()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

const NSNumber* numberFor(CFDictionaryRef dictionary, CFStringRef key)
{
    return dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(CFDictionaryGetValue(dictionary, key)));
}

bool isDictionary(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFDictionaryGetTypeID();
}

// The four bytes of a pixel of the colour: alpha, then each colour component premultiplied by it.
void premultipliedBytes(CGColorRef color, double bytes[4])
{
    const CGFloat* c = CGColorGetComponents(color);
    bytes[3] = std::round(c[3] * 255);
    for (int i = 0; i < 3; ++i)
        bytes[i] = std::round(c[i] * bytes[3]);
}

CFRef<CFDictionaryRef> colourDictionary(CGColorRef color)
{
    double bytes[4];
    premultipliedBytes(color, bytes);
    CFRef<CFMutableDictionaryRef> dictionary = newDictionary();
    for (int i = 0; i < 4; ++i)
        CFDictionarySetValue(dictionary, kColourKeys[i], realNumber(bytes[i] / 255));
    return CFRef<CFDictionaryRef>::retain(dictionary.get());
}

// "data" is data, "width" and "height" numbers.
bool hasImageEntries(CFDictionaryRef dictionary)
{
    if (!isDictionary(dictionary))
        return false;
    CFTypeRef data = CFDictionaryGetValue(dictionary, CFSTR("data"));
    return data && CFGetTypeID(data) == CFDataGetTypeID() && numberFor(dictionary, CFSTR("width")) &&
           numberFor(dictionary, CFSTR("height"));
}

thread_local CWImageReadBudget* t_imageBudget = nullptr;

}  // namespace

CWImageReadBudget::CWImageReadBudget(std::size_t bytes) : remaining_(bytes), outer_(t_imageBudget)
{
    t_imageBudget = this;
}

CWImageReadBudget::~CWImageReadBudget()
{
    t_imageBudget = outer_;
}

// True, with the bytes taken from the innermost budget, when they fit in it.
bool CWImageReadBudgetTake(std::size_t bytes)
{
    if (!t_imageBudget)
        return true;
    if (bytes > t_imageBudget->remaining_)
        return false;
    t_imageBudget->remaining_ -= bytes;
    return true;
}

CGColorRef CWCGColorCreateWithRGBA(float red, float green, float blue, float alpha)
{
    return CGColorCreateGenericRGB(red, green, blue, alpha);
}

CGColorRef CWCGColorCreateFromNSColor(const NSColor* color)
{
    if (!color)
        return nullptr;
    return CGColorCreateGenericRGB(color->redComponent(), color->greenComponent(), color->blueComponent(),
                                   color->alphaComponent());
}

NSColor* CWCGColorToNSColor(CGColorRef color)
{
    const CGFloat* c = CGColorGetComponents(color);
    return c ? NSColor::colorWithDeviceRed_green_blue_alpha(c[0], c[1], c[2], c[3]) : nullptr;
}

void CWCGColorEncode(CGColorRef color, NSCoder* coder, CFStringRef key)
{
    if (color && coder)
        coder->encodeObject_forKey(colourDictionary(color), key);
}

CGColorRef CWCGColorCreateFromDict(CFDictionaryRef dictionary)
{
    if (!isDictionary(dictionary))
        return nullptr;
    double c[4];
    for (int i = 0; i < 4; ++i) {
        const NSNumber* number = numberFor(dictionary, kColourKeys[i]);
        if (!number)
            return nullptr;
        c[i] = number->doubleValue();
    }
    // Stored premultiplied: a translucent colour is divided by its alpha again.
    if (c[3] > 0)
        for (int i = 0; i < 3; ++i)
            c[i] /= c[3];
    return CGColorCreateGenericRGB(c[0], c[1], c[2], c[3]);
}

CGColorRef CWCGColorCreateFromDecoder(NSCoder* coder, CFStringRef key)
{
    if (!coder)
        return nullptr;
    auto* dictionary = static_cast<CFDictionaryRef>(static_cast<CFTypeRef>(coder->decodeObjectOfClasses_forKey(
        {&kNSDictionaryArchiveClass, &kNSNumberArchiveClass, &kNSStringArchiveClass}, key)));
    return CWCGColorCreateFromDict(dictionary);
}

CFRef<CFDictionaryRef> CWCGImageToDict(CGImageRef image)
{
    if (!image)
        return {};
    CFRef<CFDataRef> pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
    CFRef<CFMutableDictionaryRef> dictionary = newDictionary();
    CFDictionarySetValue(dictionary, CFSTR("data"), compressedData(pixels));
    CFDictionarySetValue(dictionary, CFSTR("width"), integerNumber(static_cast<SInt64>(CGImageGetWidth(image))));
    CFDictionarySetValue(dictionary, CFSTR("height"), integerNumber(static_cast<SInt64>(CGImageGetHeight(image))));
    return CFRef<CFDictionaryRef>::retain(dictionary.get());
}

CGImageRef CWCGImageCreateFromDict(CFDictionaryRef dictionary)
{
    if (!hasImageEntries(dictionary))
        return nullptr;
    auto* data = static_cast<CFDataRef>(CFDictionaryGetValue(dictionary, CFSTR("data")));
    const NSNumber* width = numberFor(dictionary, CFSTR("width"));
    const NSNumber* height = numberFor(dictionary, CFSTR("height"));
    const SInt64 w = width->longLongValue();
    const SInt64 h = height->longLongValue();
    if (w < 1 || h < 1 || w > SInt64(kCGImageMaxSide) || h > SInt64(kCGImageMaxSide) ||
        std::size_t(w * h * 4) > kCGImageMaxDataBytes || !CWImageReadBudgetTake(std::size_t(w * h * 4))) {
        assertionFailed("image size within bounds");
        return nullptr;
    }
    CFRef<CFDataRef> pixels = decompressedData(data, w * h * 4);
    if (!pixels)
        return nullptr;
    if (CFDataGetLength(pixels) != w * h * 4) {
        assertionFailed("Expected different data length");
        return nullptr;
    }
    CGImageRef image = platform::newImageWithPremultipliedRGBA(std::size_t(w), std::size_t(h), pixels);
    if (!image)
        assertionFailed("CGImageCreate failed");
    return image;
}

void CWCGImageEncode(CGImageRef image, NSCoder* coder, CFStringRef key)
{
    if (image && coder)
        coder->encodeObject_forKey(CWCGImageToDict(image), key);
}

CGImageRef CWCGImageCreateFromDecoder(NSCoder* coder, CFStringRef key)
{
    if (!coder)
        return nullptr;
    auto* dictionary = static_cast<CFDictionaryRef>(static_cast<CFTypeRef>(coder->decodeObjectOfClasses_forKey(
        {&kNSDictionaryArchiveClass, &kNSDataArchiveClass, &kNSNumberArchiveClass}, key)));
    if (!hasImageEntries(dictionary))
        return nullptr;
    CGImageRef image = CWCGImageCreateFromDict(dictionary);
    if (!image)
        coder->failDecoding("image is damaged");
    return image;
}

void CWCGRectEncode(CGRect rect, NSCoder* coder, CFStringRef key)
{
    if (coder)
        coder->encodeObject_forKey(CFRef<CFDictionaryRef>::adopt(CGRectCreateDictionaryRepresentation(rect)), key);
}

bool CWCGRectDecode(CGRect* rect, NSCoder* coder, CFStringRef key)
{
    if (!coder)
        return false;
    auto* dictionary = static_cast<CFDictionaryRef>(static_cast<CFTypeRef>(
        coder->decodeObjectOfClasses_forKey({&kNSDictionaryArchiveClass, &kNSNumberArchiveClass}, key)));
    return CGRectMakeWithDictionaryRepresentation(dictionary, rect);
}

void CWCGPointEncode(CGPoint point, NSCoder* coder, CFStringRef key)
{
    if (coder)
        coder->encodeObject_forKey(CFRef<CFDictionaryRef>::adopt(CGPointCreateDictionaryRepresentation(point)), key);
}

bool CWCGPointDecode(CGPoint* point, NSCoder* coder, CFStringRef key)
{
    if (!coder)
        return false;
    auto* dictionary = static_cast<CFDictionaryRef>(static_cast<CFTypeRef>(
        coder->decodeObjectOfClasses_forKey({&kNSDictionaryArchiveClass, &kNSNumberArchiveClass}, key)));
    return CGPointMakeWithDictionaryRepresentation(dictionary, point);
}

CFRef<CFDataRef> compressedData(CFDataRef data)
{
    CFRef<CFDataRef> compressed = CFRef<CFDataRef>::adopt(platform::newZlibCompressedData(data));
    if (data && !compressed)
        assertionFailed("deflate/inflate failed");
    return compressed;
}

CFRef<CFDataRef> decompressedData(CFDataRef data, CFIndex maxLength)
{
    CFRef<CFDataRef> inflated = CFRef<CFDataRef>::adopt(platform::newZlibDecompressedData(data, maxLength));
    if (data && !inflated)
        assertionFailed("deflate/inflate failed");
    return inflated;
}
