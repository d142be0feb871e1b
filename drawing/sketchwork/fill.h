// The fill of the drawing framework, as far as the drawings use it: its kind, its colour (opaque
// white at first), its image and the way the image fills the shape. Reference counted like every object of the layer. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "drawing/sketchwork/image.h"
#include "platform/appkit/color.h"
#include "platform/cf/base.h"

// Fill kinds (fillType).
enum : SInt32 {
    kZBFillTypeNone = 0,
    kZBFillTypeColor = 1,
    kZBFillTypeImage = 2,
    kZBFillTypeGradient = 3,
};

// How an image fills its shape (imageFillType).
enum : SInt32 {
    kZBImageFillOriginal = 0,
    kZBImageFillScaleToFit = 1,
};

class SKETCHWORK_EXPORT ZBFill : public NSObject {
public:
    // A new colour fill (one reference, owned by the caller).
    static ZBFill* make();

    SInt32 fillType() const { return fillType_; }
    void setFillType(SInt32 type) { fillType_ = type; }
    // Never null. Not owned by the caller.
    CGColorRef fillColor() const { return color_.get(); }
    // Retained; null leaves the colour as it is.
    void setFillColor(CGColorRef color);
    // Retained; null when none. Not owned by the caller.
    ZBImage* fillImage() const { return image_.get(); }
    void setFillImage(ZBImage* image);
    SInt32 imageFillType() const { return imageFillType_; }
    void setImageFillType(SInt32 type) { imageFillType_ = type; }
    // Gives the other fill this fill's kind, colour, image and image fill kind.
    void setUpObjectWithSelf(ZBFill& other) const;

    CFTypeID typeID() const override;

private:
    ZBFill();
    SInt32 fillType_ = kZBFillTypeColor;
    CFRef<CGColorRef> color_;
    CFRef<ZBImage*> image_;
    SInt32 imageFillType_ = kZBImageFillOriginal;
};
