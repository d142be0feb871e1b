// The closed shapes: rectangles, rounded rectangles, ellipses and pictures that take the outline of
// their own image. A stroked object with a fill, a shape kind and a corner radius. The user
// operations keep the radius between 0 and half the smaller side (clamped to a whole number) and
// an image-shaped object's image fill type in step with its size: original when the frame has the
// image's size, stretched otherwise. Archives of version 4 on hold the fill as one value; older
// ones as separate keys, with the default radius. Main thread only.
#pragma once

#include "drawing/sketchwork/fill.h"
#include "drawing/sketchwork/stroked_object.h"

enum : SInt32 {
    ZBShapeRectangle = 0,
    ZBShapeRoundedRectangle = 1,
    ZBShapeEllipse = 2,
    ZBShapeOfImage = 3,
};

inline constexpr double ZBShapedObjectCornerRadiusDefault = 4.0;

SKETCHWORK_EXPORT extern const CFStringRef ZBShapedObjectFillCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBShapedObjectShapeCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBShapedObjectCornerRadiusCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectFillTypeCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectImageFillTypeCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectBaseZBColorCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectFillImagePNGCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectShapeCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBShapeObjectDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBAvailableImageFillTypesDidChangeNotification;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBShapedObjectArchiveClass;

class SKETCHWORK_EXPORT ZBShapedObject : public ZBStrokedObject,
                                         public ZBShapeObjectInterface,
                                         public ZBStyleContainerInterface {
public:
    // A colour fill, a rectangle, the default corner radius.
    explicit ZBShapedObject(CGRect frame = CGRectZero);

    CFStringRef objectTitle() const override;
    void setUpObjectWithSelf(ZBProtoObject* target) const override;
    // The generic colour only for colour and gradient fills.
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;

    // Shape and corner radius. The plain setters neither undo nor notify.
    SInt32 shape() const override { return shape_; }
    void setShape(SInt32 shape) { shape_ = shape; }
    void setUserShape(SInt32 shape) override;
    bool isShapeOfImageAvailable() const override { return fillType() == ZBFillTypeImage; }
    double cornerRadius() const override { return cornerRadius_; }
    // Stores the radius, then validates it.
    void setCornerRadius(double radius);
    // A radius that is not a finite number becomes 0; then 0 to half the width, then the height.
    void validateCornerRadius();
    // Undoable and notified even when unchanged.
    void setUserCornerRadius(double radius) override;
    // Stored, validated and notified without undo: the live change of a drag.
    void setCornerRadiusChanging(double radius);
    void updateCornerRadiusIfNeeded();

    // Fill. Never null. Not owned by the caller.
    ZBFill* fill() const override { return fill_.get(); }
    // Retained; null is refused.
    void setFill(ZBFill* fill);
    void setUserFillType(SInt32 type) override;
    // 0 and 3 for an image shape, 0 to 4 otherwise; not owned by the caller.
    CFArrayRef availableImageFillTypes() const override;
    static SInt32 imageFillTypeWithImageSize_boundsSize(CGSize imageSize, CGSize boundsSize);
    void updateImageFillTypeIfNeeded();
    void setUserImageFillType(SInt32 type) override;

    NSColor* genericColor() const override;
    void setGenericColor(NSColor* color) override;
    // The look of another shaped object (nothing for other objects), undone in one step.
    void applyUserStyleWithObject(ZBQueryableObject* object) override;

    void setFrameResizing(CGRect frame) override;
    void setUserFrame(CGRect frame) override;
    void setUserBounds(CGRect bounds) override;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

protected:
    ZBProtoObject* newObject() const override;

private:
    void readOlderFill(NSCoder* decoder);

    CFRef<ZBFill*> fill_;
    SInt32 shape_ = ZBShapeRectangle;
    double cornerRadius_ = ZBShapedObjectCornerRadiusDefault;
};
