// A shadow as the drawing objects cast it: an offset, a blur radius (5) and a colour (black at
// alpha 0.6). Main thread only.
#pragma once

#include "drawing/sketchwork/color.h"
#include "platform/appkit/graphics.h"

class SKETCHWORK_EXPORT ZBShadow : public NSObject {
public:
    ZBShadow();
    // A new default shadow; the caller releases it.
    static ZBShadow* shadow();

    CGSize shadowOffset() const { return offset_; }
    void setShadowOffset(CGSize offset) { offset_ = offset; }
    CGFloat shadowBlurRadius() const { return blurRadius_; }
    void setShadowBlurRadius(CGFloat radius) { blurRadius_ = radius; }
    // Not owned by the caller. Null is refused.
    ZBColor* shadowColor() const { return color_.get(); }
    void setShadowColor(ZBColor* color);

    // Gives the context this shadow.
    void setInContext(CGContextRef context) const;
    CFTypeID typeID() const override;

private:
    CGSize offset_{0, 0};
    CGFloat blurRadius_ = 5;
    CFRef<ZBColor*> color_;
};
