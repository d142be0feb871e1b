// NSView_XB: a background view filled with a solid colour (drawn grey while its window is not the
// key window) or with a gradient at an angle. It can be flipped, and under automatic resizing it
// keeps a minimum size, counting by how much it was squeezed below it so that it gives that back
// before growing again. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/base.h"

// Bits of p_autoresizePinningMask: keep the right edge (1), keep the top edge (4) when squeezed.
inline constexpr UInt32 kNSView_XB_PinRightEdge = 1;
inline constexpr UInt32 kNSView_XB_PinTopEdge = 4;

class NSView_XB : public NSView {
public:
    // Minimum size (0, 0), the clear colour, no gradient, not flipped, nothing squeezed.
    explicit NSView_XB(NSRect frame);
    ~NSView_XB() override;

    NSGradient* p_gradient() const { return gradient_.get(); }
    void setP_gradient(NSGradient* gradient) { gradient_ = CFRef<NSGradient*>::retain(gradient); }
    CGFloat p_gradientAngle() const { return gradientAngle_; }
    void setP_gradientAngle(CGFloat degrees) { gradientAngle_ = degrees; }
    NSColor* p_solidColour() const { return solidColour_.get(); }
    void setP_solidColour(NSColor* colour) { solidColour_ = CFRef<NSColor*>::retain(colour); }
    bool p_useGradient() const { return useGradient_; }
    void setP_useGradient(bool use) { useGradient_ = use; }
    NSSize p_minAutoresizeSize() const { return minSize_; }
    void setP_minAutoresizeSize(NSSize size) { minSize_ = size; }
    UInt32 p_autoresizePinningMask() const { return pinningMask_; }
    void setP_autoresizePinningMask(UInt32 mask) { pinningMask_ = mask; }
    // How far the frames asked for lay below the minimum and were not yet given back.
    NSSize squishedInSize() const { return squishedIn_; }

    // The solid colour as a grey of its mean component, with its alpha; null without a colour.
    NSColor* p_desaturatedSolidColour() const;

    bool isOpaque() const override;
    bool isFlipped() const override { return flipped_; }
    void f_setIsFlipped(bool flipped) { flipped_ = flipped; }

    void drawRect(NSRect dirtyRect) override;
    // The asked frame kept at the minimum size, squeezed amounts counted and given back.
    void setFrame(NSRect frame) override;
    // Forgets the squeezed amounts, then sets the frame as above: for owners placing the view.
    void f_setFrameManually(NSRect frame);
    void viewDidMoveToWindow() override;

private:
    void stopObserving();

    CFRef<NSGradient*> gradient_;
    CGFloat gradientAngle_ = 0;
    CFRef<NSColor*> solidColour_;
    bool useGradient_ = false;
    bool flipped_ = false;
    UInt32 pinningMask_ = 0;
    NSSize minSize_{0, 0};
    NSSize squishedIn_{0, 0};
    NSNotificationCenter::Token keyObserver_ = 0;
};
