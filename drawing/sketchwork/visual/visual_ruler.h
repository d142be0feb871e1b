// The visual of a ruler: the line stroked as any line, five ticks across it (the ends, the middle
// and the quarters) instead of endings, and the ruler's text in a text layer beside the line that
// follows every change of the text and of the geometry. The text layer is a sublayer but not part
// of the visual's own image. Editing the text hides the layer while the host's editor runs; an
// edited text that is no positive length leaves the ruler as it was. Main thread only.
#pragma once

#include "drawing/sketchwork/ruler.h"
#include "drawing/sketchwork/visual/visual_stroked_line.h"
#include "platform/appkit/text/text_layer.h"

class SKETCHWORK_EXPORT ZBVisualRuler : public ZBVisualStrokedLine {
public:
    // The data object is a ruler (or null).
    explicit ZBVisualRuler(ZBQueryableObject* dataObject = nullptr);
    ~ZBVisualRuler() override;

    // Also follows the ruler's text.
    void setDataObject(ZBQueryableObject* dataObject) override;
    ZBRuler* ruler() const;
    CATextLayer* textLayer() const { return textLayer_.get(); }
    // Dark grey at alpha 0.9, made once. Not owned by the caller.
    static ZBColor* defaultForegroundColor();

    // The tick paths, from (0, h) to (0, −h) in stroke widths, made once: h 2.5 at the ends, 2 in
    // the middle, 1.5 at the quarters, and 1 for the inner mark over every tick.
    static const ZBBezierPath* edgePointMarkPath();
    static const ZBBezierPath* middlePointMarkPath();
    static const ZBBezierPath* quarterPointMarkPath();
    static const ZBBezierPath* markMiddlePointPath();

    // Only the ruler's own drawing: the text layer is outside the drawn tree.
    void renderObjectTreeInContext(CGContextRef context) override;
    CFArrayRef layersOutOfTheObjectTree() const override { return outsideLayers_.get(); }
    void update() override;
    void strokeDidChange() override;
    // The text layer's font (the ruler's at its size × scale), colour, text, position and size.
    void updateTextLayer();
    // The text's centre: the visual's centre pushed off the line by the text's own size.
    CGPoint lengthTextLayerPosition() const;
    // (width + scale) × 2.5: room for the edge ticks.
    double effectiveRadius() const override;

    // Scales x by min(width / 2, 1) × scale and y by width × scale, so that a tick is at most one
    // scaled point thick.
    void drawPath_withColor_width_scale_translationX_translationY_rotationAlpha_isStroke_inContext(
        const ZBBezierPath* path, const ZBColor* color, double width, double scale, double x, double y, double alpha,
        bool isStroke, CGContextRef context) override;
    // A tick across the line at a layer point, with its inner mark in the inverse colour.
    void drawPath_atPoint_inContext(const ZBBezierPath* path, CGPoint point, CGContextRef context);
    void drawInContext(CGContextRef context) override;

    // In-place editing of the text.
    void mouseDoubleClickAtPoint_withModifierFlags(CGPoint point, UInt64 flags) override { startEditing(); }
    void startEditing();
    void endEditing();
    CFStringRef text() const;
    void setUserText(CFStringRef text);
    // The ruler's attributes with its font at the scale (the caller releases them).
    CFDictionaryRef textAttributes() const;
    CFStringRef textFontName() const;
    float textFontSize() const;
    ZBColor* textColor() const { return defaultForegroundColor(); }
    UInt64 textAlignment() const { return 3; }
    CGSize textMargin() const { return {0, 0}; }
    // One text height below the text layer's frame, in the visual's coordinates.
    CGRect textPrefferedRect() const;

    // The font of the ruler's text and its attributes, changed with undo on the ruler.
    CFRef<NSFont*> genericFont() const;
    void setGenericFont(NSFont* font);
    CFRef<CFDictionaryRef> genericFontAttributes() const;
    void setGenericFontAttributes(CFDictionaryRef attributes);

    // A point of the visual drawing on the text hits the ruler too.
    bool isPointHitObject(CGPoint point) const override;

    CFTypeID typeID() const override;

    // Keeps the ruler's text and ratio at the start of an end-knob drag.
    void startMovingKnob_atPoint_modifierFlags(ZBKnob* knob, CGPoint point, UInt64 flags) override;

protected:
    void boundsDidChange() override;
    // Also brings back the text and the calibration the drag began with, so that undoing the drag
    // restores them exactly.
    void restoreTrackingStart(int knobType) override;

private:
    void stopObservingText();

    CFRef<CATextLayer*> textLayer_;
    CFRef<CFArrayRef> outsideLayers_;
    CFRef<CFStringRef> startTrackingText_;
    double startTrackingRatio_ = 0;
    NSNotificationCenter::Token textObservation_ = 0;   // 0: none
};
