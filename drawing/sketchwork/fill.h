// The inside of a shape: none, a colour (opaque white at first), an image placed by its image fill
// type, or a two-colour gradient at an angle in degrees (90, vertical, at first). The colours and
// the image are immutable values that copies share. Archived with its own keys; reading takes a
// missing key as null or 0. Main thread only.
#pragma once

#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/image.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBFillColorCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBFillGradientEndColorCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBFillGradientAngleCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBFillImageCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBFillTypeCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBFillImageFillTypeCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBFillArchiveClass;

enum : SInt32 {
    ZBFillTypeNone = 0,
    ZBFillTypeColor = 1,
    ZBFillTypeImage = 2,
    ZBFillTypeGradient = 3,
};

enum : SInt32 {
    ZBImageFillTypeOriginal = 0,
    ZBImageFillTypeScaleToFit = 1,
    ZBImageFillTypeScaleToFill = 2,
    ZBImageFillTypeStretch = 3,
    ZBImageFillTypeTile = 4,
};

inline constexpr double ZBGradientAngleHorizontal = 0;
inline constexpr double ZBGradientAngleVertical = 90;

class SKETCHWORK_EXPORT ZBFill : public NSObject, public NSCoding {
public:
    ZBFill();

    SInt32 fillType() const { return fillType_; }
    // A gradient without an end colour gets the fill colour's simple gradient end colour.
    void setFillType(SInt32 type);
    // Not owned by the caller. The fill colour is never null (null is refused); the others may be.
    ZBColor* fillColor() const { return color_.get(); }
    void setFillColor(ZBColor* color);
    ZBColor* fillGradientEndColor() const { return gradientEndColor_.get(); }
    void setFillGradientEndColor(ZBColor* color) { gradientEndColor_ = CFRef<ZBColor*>::retain(color); }
    double fillGradientAngle() const { return gradientAngle_; }
    void setFillGradientAngle(double degrees) { gradientAngle_ = degrees; }
    ZBImage* fillImage() const { return image_.get(); }
    void setFillImage(ZBImage* image) { image_ = CFRef<ZBImage*>::retain(image); }
    SInt32 imageFillType() const { return imageFillType_; }
    void setImageFillType(SInt32 type) { imageFillType_ = type; }
    // Gives the target the same colours, angle and image, then the fill type and image fill type.
    void setUpObjectWithSelf(ZBFill* target) const;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder);
    NSString* copyDescription() const override;
    CFTypeID typeID() const override;

private:
    SInt32 fillType_ = ZBFillTypeColor;
    CFRef<ZBColor*> color_;
    CFRef<ZBColor*> gradientEndColor_;
    double gradientAngle_ = ZBGradientAngleVertical;
    CFRef<ZBImage*> image_;
    SInt32 imageFillType_ = ZBImageFillTypeOriginal;
};
