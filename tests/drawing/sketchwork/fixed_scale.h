// A visual's owner that answers a fixed scale.
#pragma once

#include "drawing/sketchwork/visual/visual_object.h"

namespace sketchworktest {

class FixedScale : public ZBVisualFramedObjectDelegate {
public:
    explicit FixedScale(double scale) : scale_(scale) {}
    double scale() const override { return scale_; }

private:
    double scale_;
};

}  // namespace sketchworktest
