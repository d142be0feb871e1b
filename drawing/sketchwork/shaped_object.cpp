#include "drawing/sketchwork/shaped_object.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/data.h"
#include "platform/cf/number.h"

#include <cmath>

const CFStringRef ZBShapedObjectFillCodingKey = CFSTR("ZBShapedObjectFillCodingKey");
const CFStringRef ZBShapedObjectShapeCodingKey = CFSTR("ZBShapedObjectShapeCodingKey");
const CFStringRef ZBShapedObjectCornerRadiusCodingKey = CFSTR("ZBShapedObjectCornerRadiusCodingKey");
const CFStringRef ZBObjectFillTypeCodingKey = CFSTR("ZBObjectFillTypeCodingKey");
const CFStringRef ZBObjectImageFillTypeCodingKey = CFSTR("ZBObjectImageFillTypeCodingKey");
const CFStringRef ZBObjectBaseZBColorCodingKey = CFSTR("ZBObjectBaseZBColorCodingKey");
const CFStringRef ZBObjectFillImagePNGCodingKey = CFSTR("ZBObjectFillImagePNGCodingKey");
const CFStringRef ZBObjectShapeCodingKey = CFSTR("ZBObjectShapeCodingKey");
const CFStringRef ZBShapeObjectDidChangeNotification = CFSTR("ZBShapeObjectDidChangeNotification");
const CFStringRef ZBAvailableImageFillTypesDidChangeNotification = CFSTR("ZBAvailableImageFillTypesDidChangeNotification");

const NSKeyedArchiveClass kZBShapedObjectArchiveClass{"ZBShapedObject", sketchwork::decodeNew<ZBShapedObject>};

namespace {

// A new list of the image fill types of an image shape: original and stretch.
CFArrayRef newImageShapeFillTypes()
{
    const SInt32 types[] = {ZBImageFillTypeOriginal, ZBImageFillTypeStretch};
    CFRef<CFNumberRef> numbers[] = {CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &types[0])),
                                    CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &types[1]))};
    const void* values[] = {numbers[0].get(), numbers[1].get()};
    return CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks);
}

CGSize imageSize(const ZBImage* image) { return image ? image->size() : CGSize{}; }

}  // namespace

ZBShapedObject::ZBShapedObject(CGRect frame) : ZBStrokedObject(frame), fill_(CFRef<ZBFill*>::adopt(new ZBFill())) {}

ZBProtoObject* ZBShapedObject::newObject() const { return new ZBShapedObject(); }

CFStringRef ZBShapedObject::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Shape"));
    return title.get();
}

void ZBShapedObject::setUpObjectWithSelf(ZBProtoObject* target) const
{
    ZBStrokedObject::setUpObjectWithSelf(target);
    auto* shaped = static_cast<ZBShapedObject*>(target);
    NSUndoManager* undo = shaped->undoManager();
    if (undo)
        undo->disableUndoRegistration();
    CFRef<ZBFill*> fill = CFRef<ZBFill*>::adopt(new ZBFill());
    fill_->setUpObjectWithSelf(fill.get());
    shaped->setFill(fill.get());
    shaped->setShape(shape_);
    shaped->setCornerRadius(cornerRadius_);
    if (undo)
        undo->enableUndoRegistration();
}

ZBQueryableObject* ZBShapedObject::queryInterface(ZBInterfaceRef interface)
{
    if (interface == ZBGenericColorInterfaceRef())
        return fillType() == ZBFillTypeColor || fillType() == ZBFillTypeGradient ? this : nullptr;
    return ZBStrokedObject::queryInterface(interface);
}

void ZBShapedObject::setUserShape(SInt32 shape)
{
    if (shape == shape_)
        return;
    registerUndo([old = shape_](ZBFramedObject* self) { static_cast<ZBShapedObject*>(self)->setUserShape(old); });
    setActionName(CFSTR("Shape"));
    shape_ = shape;
    post(ZBShapeObjectDidChangeNotification);
    updateImageFillTypeIfNeeded();
    post(ZBAvailableImageFillTypesDidChangeNotification);
}

void ZBShapedObject::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
    validateCornerRadius();
}

void ZBShapedObject::validateCornerRadius()
{
    const CGSize size = frame().size;
    if (!std::isfinite(cornerRadius_) || cornerRadius_ < 0)
        cornerRadius_ = 0;
    if (cornerRadius_ > size.width / 2)
        cornerRadius_ = std::floor(size.width / 2);
    if (cornerRadius_ > size.height / 2)
        cornerRadius_ = std::floor(size.height / 2);
}

void ZBShapedObject::setUserCornerRadius(double radius)
{
    registerUndo([old = cornerRadius_](ZBFramedObject* self) {
        static_cast<ZBShapedObject*>(self)->setUserCornerRadius(old);
    });
    setActionName(CFSTR("Shape"));
    setCornerRadius(radius);
    post(ZBShapeObjectDidChangeNotification);
}

void ZBShapedObject::setCornerRadiusChanging(double radius)
{
    setCornerRadius(radius);
    post(ZBShapeObjectDidChangeNotification);
}

void ZBShapedObject::updateCornerRadiusIfNeeded()
{
    const double before = cornerRadius_;
    validateCornerRadius();
    if (cornerRadius_ == before)
        return;
    const double clamped = cornerRadius_;
    setCornerRadius(before);
    setUserCornerRadius(clamped);
}

void ZBShapedObject::setFill(ZBFill* fill)
{
    if (fill)
        fill_ = CFRef<ZBFill*>::retain(fill);
}

void ZBShapedObject::setUserFillType(SInt32 type)
{
    const SInt32 before = fillType();
    ZBStrokedObject::setUserFillType(type);
    if (fillType() != before && type != ZBFillTypeImage && shape_ == ZBShapeOfImage)
        setUserShape(ZBShapeRectangle);
}

CFArrayRef ZBShapedObject::availableImageFillTypes() const
{
    static const CFArrayRef imageShapeTypes = newImageShapeFillTypes();
    return shape_ == ZBShapeOfImage ? imageShapeTypes : ZBStrokedObject::availableImageFillTypes();
}

SInt32 ZBShapedObject::imageFillTypeWithImageSize_boundsSize(CGSize imageSize, CGSize boundsSize)
{
    return imageSize == boundsSize ? ZBImageFillTypeOriginal : ZBImageFillTypeStretch;
}

void ZBShapedObject::updateImageFillTypeIfNeeded()
{
    if (fillImage() && shape_ == ZBShapeOfImage)
        setUserImageFillType(imageFillTypeWithImageSize_boundsSize(imageSize(fillImage()), frame().size));
}

void ZBShapedObject::setUserImageFillType(SInt32 type)
{
    ZBStrokedObject::setUserImageFillType(type);
    if (type == ZBImageFillTypeOriginal && shape_ == ZBShapeOfImage && fillImage() &&
        imageSize(fillImage()) != bounds().size)
        setUserBounds({{0, 0}, imageSize(fillImage())});
}

NSColor* ZBShapedObject::genericColor() const { return color()->colorObject(); }

void ZBShapedObject::setGenericColor(NSColor* color)
{
    CFRef<ZBColor*> wrapped = CFRef<ZBColor*>::adopt(ZBColor::colorWithColorObject(color));
    if (!wrapped)
        return;
    setUserColor(wrapped.get());
    if (fillType() == ZBFillTypeGradient)
        setUserGradientEndColor(CFRef<ZBColor*>::adopt(wrapped->simpleGradientEndColor()).get());
}

void ZBShapedObject::applyUserStyleWithObject(ZBQueryableObject* object)
{
    const auto* other = dynamic_cast<const ZBShapedObject*>(object);
    if (!other)
        return;
    CFRef<ZBProtoObject*> before = CFRef<ZBProtoObject*>::adopt(copyWithZone());
    registerUndo([before](ZBFramedObject* self) {
        static_cast<ZBShapedObject*>(self)->applyUserStyleWithObject(before.get());
    });
    setActionName(CFSTR("Apply style"));
    setUserFillType(other->fillType());
    setUserColor(other->color());
    if (other->fillType() == ZBFillTypeImage && other->fillImage()) {
        setUserFillImage(other->fillImage());
        setUserBounds({{0, 0}, imageSize(other->fillImage())});
        setUserImageFillType(other->imageFillType());
    }
    setUserStrokeColor(other->strokeColor());
    setUserStrokeWidth(other->strokeWidth());
    setUserStrokePatternType(other->strokePatternType());
    setUserShape(other->shape());
    setUserCornerRadius(other->cornerRadius());
}

void ZBShapedObject::setFrameResizing(CGRect frame)
{
    ZBStrokedObject::setFrameResizing(frame);
    updateImageFillTypeIfNeeded();
    updateCornerRadiusIfNeeded();
}

void ZBShapedObject::setUserFrame(CGRect frame)
{
    ZBStrokedObject::setUserFrame(frame);
    updateImageFillTypeIfNeeded();
    updateCornerRadiusIfNeeded();
}

void ZBShapedObject::setUserBounds(CGRect bounds)
{
    ZBStrokedObject::setUserBounds(bounds);
    updateImageFillTypeIfNeeded();
}

const char* ZBShapedObject::classNameForKeyedArchiver() const { return "ZBShapedObject"; }

void ZBShapedObject::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(fill_.get(), ZBShapedObjectFillCodingKey);
    coder->encodeInt64_forKey(shape_, ZBShapedObjectShapeCodingKey);
    sketchwork::encodeFloat(coder, cornerRadius_, ZBShapedObjectCornerRadiusCodingKey);
    ZBStrokedObject::encodeWithCoder(coder);
}

void ZBShapedObject::initWithCoder(NSCoder* decoder)
{
    ZBStrokedObject::initWithCoder(decoder);
    if (objectVersion() < kZBFramedObjectVersionStyleObjects) {
        readOlderFill(decoder);
        shape_ = static_cast<SInt32>(decoder->decodeInt64ForKey(ZBObjectShapeCodingKey));
        return;
    }
    setFill(static_cast<ZBFill*>(decoder->decodeObjectOfClass_forKey(kZBFillArchiveClass, ZBShapedObjectFillCodingKey)));
    shape_ = static_cast<SInt32>(decoder->decodeInt64ForKey(ZBShapedObjectShapeCodingKey));
    setCornerRadius(decodeCGFloatForKey_decoder(ZBShapedObjectCornerRadiusCodingKey, decoder));
}

void ZBShapedObject::readOlderFill(NSCoder* decoder)
{
    fill_ = CFRef<ZBFill*>::adopt(new ZBFill());
    fill_->setFillColor(
        static_cast<ZBColor*>(decoder->decodeObjectOfClass_forKey(kZBColorArchiveClass, ZBObjectBaseZBColorCodingKey)));
    auto* png = dynamic_cast<CFDataRef>(decoder->decodeObjectOfClass_forKey(kNSDataArchiveClass, ZBObjectFillImagePNGCodingKey));
    if (png)
        fill_->setFillImage(CFRef<ZBImage*>::adopt(ZBImage::imageWithData(png)).get());
    fill_->setFillType(static_cast<SInt32>(decoder->decodeInt64ForKey(ZBObjectFillTypeCodingKey)));
    fill_->setImageFillType(static_cast<SInt32>(decoder->decodeInt64ForKey(ZBObjectImageFillTypeCodingKey)));
}

bool ZBShapedObject::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 3> declared{ZBFillObjectInterfaceRef(), ZBShapeObjectInterfaceRef(),
                                                        ZBStyleContainerInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBStrokedObject::conformsToInterface(interface);
}
