// A two-colour gradient of the drawing objects, with the options of drawing beyond its start and
// end. Main thread only.
#pragma once

#include "drawing/sketchwork/color.h"
#include "platform/appkit/graphics.h"

class SKETCHWORK_EXPORT ZBGradient : public NSObject {
public:
    // Takes over the gradient (null: none).
    explicit ZBGradient(CGGradientRef gradient);
    ~ZBGradient() override;
    // A new gradient from the start colour at 0 to the end colour at 1; the caller releases it.
    static ZBGradient* gradientWithStartColor_endColor(const ZBColor* start, const ZBColor* end);

    // Not owned by the caller.
    CGGradientRef cgGradientRef() const { return gradient_; }
    void drawLinearWithStartPoint_endPoint_inContext(CGPoint start, CGPoint end, CGContextRef context) const;
    void drawRadialWithStartCenter_startRadius_endCenter_endRadius_inContext(CGPoint startCenter, CGFloat startRadius,
                                                                            CGPoint endCenter, CGFloat endRadius,
                                                                            CGContextRef context) const;
    bool drawsBeforeStartLocation() const { return drawingOptions_ & kCGGradientDrawsBeforeStartLocation; }
    void setDrawsBeforeStartLocation(bool draws);
    bool drawsAfterEndLocation() const { return drawingOptions_ & kCGGradientDrawsAfterEndLocation; }
    void setDrawsAfterEndLocation(bool draws);
    CGGradientDrawingOptions drawingOptions() const { return drawingOptions_; }
    CFTypeID typeID() const override;

private:
    void setOption(CGGradientDrawingOptions option, bool on);
    CGGradientRef gradient_;
    CGGradientDrawingOptions drawingOptions_ = 0;
};
