// A horizontal scroller and a slider knob drawn dark and glossy for windows with a black
// background. NSScroller_black_WX lays out, hit-tests and draws its own slot, arrows and knob
// (16 points high, 20-point arrows, a knob at least 26 wide); NSSliderCell_black_WX draws only a
// round knob over the platform's track. Both dim while their window is not key. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/gradient.h"
#include "platform/cf/base.h"

class NSScroller_black_WX : public NSScroller {
public:
    // The given origin and width, 16 high.
    explicit NSScroller_black_WX(NSRect frame);

    NSRect left_arrow_rect() const;
    NSRect right_arrow_rect() const;
    NSRect scroller_rect() const;   // the slot between the arrows
    NSRect update_knob_rect() const;

    // By part number: the knob, the arrows, the slot for the page parts and the slot; else empty.
    NSRect rectForPart(NSInteger part) const;
    // The part under a point in window coordinates.
    NSScrollerPart testPart(NSPoint windowPoint) const;
    // Always the whole scroller.
    void setNeedsDisplayInRect(NSRect rect) override;
    // Like the platform's scrollers: y runs downwards, so the gloss lies over the upper half.
    bool isFlipped() const override { return true; }

    void drawRect(NSRect dirtyRect) override;
    void drawKnobSlotInRect_highlight(NSRect slot, bool highlight);
    // Arrow 0 is the right (increment) arrow, arrow 1 the left one; others draw nothing.
    void drawArrow_highlight(NSInteger arrow, bool highlight);
    void drawArrow_highlightPart(NSInteger arrow, bool highlight) { drawArrow_highlight(arrow, highlight); }
    void drawKnob();
    void draw_enclosure_for_arrow_pointing_left_highlight(NSRect arrowRect, bool pointingLeft, bool highlight);
    void draw_arrow_pointing_left_highlight(NSRect arrowRect, bool pointingLeft, bool highlight);

    // The part pressed by the mouse, held from the press to the release; else the platform's.
    NSScrollerPart highlightedPart() const { return pressed_ != NSScrollerNoPart ? pressed_ : hitPart(); }

    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void updateWidget_() override;

private:
    bool windowIsKey() const;
    NSGradient* bubble(bool highlight) const;
    NSGradient* flare(bool highlight) const;
    void dragKnobTo(NSPoint windowPoint);

    CFRef<NSGradient*> flare_gradient;
    CFRef<NSGradient*> flare_gradient_selected;
    CFRef<NSGradient*> flare_gradient_inactive;
    CFRef<NSGradient*> bubble_gradient;
    CFRef<NSGradient*> bubble_gradient_selected;
    CFRef<NSGradient*> bubble_gradient_inactive;
    NSScrollerPart pressed_ = NSScrollerNoPart;
    CGFloat grabOffset_ = 0;   // from the knob's left edge to the press
};

class NSSliderCell_black_WX : public NSSliderCell {
public:
    // A circle 15.4 across at the knob rectangle's centre, its gradients made for this drawing.
    void drawKnob(NSRect knobRect) override;
};
