// The drawing of the sliders of the floating movie controls: a rounded slot filled with a
// gradient, an optional embossed rim around it, a filled part (the slide indicator) from the
// slot's left end to the middle of the knob, and a knob drawn as an oval, a diamond or an
// hourglass (shape 3, an image, draws nothing here: the program has no knob artwork), optionally
// with a shadow. All settings are properties; a controller makes a cell, sets them and gives it to
// its slider. The geometry follows the bar rectangle of each drawing and changes only when the
// bar's size or the slot height changes. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/base.h"

// A rectangle with rounded corners (each a few straight segments), as an autoreleased path; the
// radius is held to half the shorter side.
NSBezierPath* KQRoundedRectPath(NSRect rect, CGFloat radius);

class ZBSliderCell : public NSObject {
public:
    enum KnobShape : int { oval = 0, diamond = 1, hourglass = 2, image = 3 };

    ZBSliderCell();
    CFTypeID typeID() const override;
    // A cell cannot be copied: a console line and null.
    ZBSliderCell* copyWithZone() const;

    // Made on first use: dark grey to a slightly darker grey whose alpha is slotAlpha.
    NSGradient* slotGradient();
    // Replaces the gradient (the same one again does nothing).
    void setSlotGradient(NSGradient* gradient);
    NSGradient* knobGradient();
    void setKnobGradient(NSGradient* gradient) { knobGradient_ = CFRef<NSGradient*>::retain(gradient); }
    NSColor* knobStrokeColor() const { return knobStrokeColor_.get(); }
    void setKnobStrokeColor(NSColor* colour) { knobStrokeColor_ = CFRef<NSColor*>::retain(colour); }
    NSGradient* foregroundGradient() const { return foregroundGradient_.get(); }
    void setForegroundGradient(NSGradient* gradient) { foregroundGradient_ = CFRef<NSGradient*>::retain(gradient); }

    NSSize knobSize() const { return knobSize_; }
    void setKnobSize(NSSize size) { knobSize_ = size; }
    CGFloat slotHeight() const { return slotHeight_; }
    // Discards the slot's outline.
    void setSlotHeight(CGFloat height);
    CGFloat slotAlpha() const { return slotAlpha_; }
    void setSlotAlpha(CGFloat alpha) { slotAlpha_ = alpha; }
    int knobShape() const { return knobShape_; }
    void setKnobShape(int shape) { knobShape_ = shape; }
    bool showSlideIndicator() const { return showSlideIndicator_; }
    void setShowSlideIndicator(bool show) { showSlideIndicator_ = show; }
    bool enableShadow() const { return enableShadow_; }
    void setEnableShadow(bool enable) { enableShadow_ = enable; }
    CGFloat verticalEmbossSize() const { return verticalEmbossSize_; }
    void setVerticalEmbossSize(CGFloat size) { verticalEmbossSize_ = size; }
    bool enableVerticalEmbossGradient() const { return enableVerticalEmbossGradient_; }
    void setEnableVerticalEmbossGradient(bool enable) { enableVerticalEmbossGradient_ = enable; }
    NSColor* verticalEmbossTopColor() const { return verticalEmbossTopColor_.get(); }
    void setVerticalEmbossTopColor(NSColor* colour) { verticalEmbossTopColor_ = CFRef<NSColor*>::retain(colour); }
    NSColor* verticalEmbossBottomColor() const { return verticalEmbossBottomColor_.get(); }
    void setVerticalEmbossBottomColor(NSColor* colour) { verticalEmbossBottomColor_ = CFRef<NSColor*>::retain(colour); }

    // The bar rectangle of the last drawing; a new size sets the slot: the bar's width, slotHeight
    // high, centred vertically (rounded up), from x 0.
    NSRect bounds() const { return bounds_; }
    void setBounds(NSRect bar);
    NSRect slotRect() const { return slotRect_; }
    // The slot's outline, rounded by half the slot height (rounded up); kept until discarded.
    NSBezierPath* slotPath();
    // The slot grown by the emboss size on every side, and its outline (none for a size of 0 or less).
    NSRect verticalEmbossRect() const;
    NSBezierPath* verticalEmbossPath();
    // From the slot's left end to the knob's centre, as high as the slot.
    NSRect foregroundGradientRect() const { return foregroundGradientRect_; }
    void setForegroundGradientRect(NSRect rect) { foregroundGradientRect_ = rect; }
    void moveSlideIndicatorToKnob(NSRect knobRect);
    // The knob of knobSize centred in the rectangle, and its outline for the shape (null for the image).
    NSRect knobRectIn(NSRect rect) const;
    NSBezierPath* knobPath(NSRect knob) const;

    // Drawing into the current context: the bar (bounds, rim, slot, indicator), then the knob.
    void drawBarInside(NSRect bar);
    void drawKnob(NSRect knobRect);

private:
    void drawSlot();
    void drawVerticalEmboss();
    void drawForegroundGradient();

    CFRef<NSGradient*> slotGradient_;
    CFRef<NSGradient*> knobGradient_;
    CFRef<NSColor*> knobStrokeColor_;
    NSSize knobSize_{11, 11};
    CGFloat slotHeight_ = 5;
    CGFloat slotAlpha_ = 1.0;
    int knobShape_ = oval;
    NSRect bounds_{};
    NSRect slotRect_{};
    CFRef<NSBezierPath*> slotPath_;
    CFRef<NSGradient*> foregroundGradient_;
    NSRect foregroundGradientRect_{};
    bool showSlideIndicator_ = true;
    bool enableShadow_ = false;
    CGFloat verticalEmbossSize_ = 0;
    bool enableVerticalEmbossGradient_ = false;
    CFRef<NSColor*> verticalEmbossTopColor_;
    CFRef<NSColor*> verticalEmbossBottomColor_;
    CFRef<NSBezierPath*> verticalEmbossPath_;
};
