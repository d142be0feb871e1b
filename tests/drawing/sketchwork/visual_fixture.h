// Visuals under test: a delegate of a fixed drawing scale, and what a visual draws as pixels.
#pragma once

#include "drawing/sketchwork/quartz_utilities.h"
#include "drawing/sketchwork/visual/visual_object.h"
#include "pixels.h"

namespace sketchworktest {

class FixedScaleDelegate : public ZBVisualFramedObjectDelegate {
public:
    explicit FixedScaleDelegate(double scale) : scale_(scale) {}
    double scale() const override { return scale_; }

private:
    double scale_;
};

// The visual's own drawing over its layer's bounds, y down, one pixel per layer unit.
inline QImage pixelsOfVisual(ZBVisualProtoObject* visual)
{
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBQuartzUtilities::newCGImageWithSize(
        visual->layer()->bounds().size, [visual](CGContextRef context) { visual->drawInContext(context); }, true));
    return pixelsOfImage(image.get());
}

}  // namespace sketchworktest
