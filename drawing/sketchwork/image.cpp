#include "drawing/sketchwork/image.h"

#include "drawing/sketchwork/library_archive.h"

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

CGSize ZBImage::size() const
{
    return CGSizeMake(CGImageGetWidth(image_.get()), CGImageGetHeight(image_.get()));
}

CFDataRef ZBImage::imageData() const { return image_ ? CGImageCreatePNGData(image_.get()) : nullptr; }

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
