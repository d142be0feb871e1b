// Text layers: a layer that shows one text in one font and colour, each line centred across the
// layer's width from its top down, and optionally a shadow: the text again, in black at an opacity,
// at an offset (y up) and without blur. The text layer owns its layer and draws it (it is the
// layer's delegate); place the layer in a tree with layer(). Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/views/layer.h"

class CATextLayer : public NSObject, public CALayerDelegate {
public:
    // A new text layer without text, in the interface font at its default size, white (the caller
    // releases it).
    static CATextLayer* textLayer();
    ~CATextLayer() override;

    CALayer* layer() const { return layer_.get(); }

    CFStringRef string() const { return string_.get(); }
    void setString(CFStringRef string);
    // The font's name (the empty name for the interface font); its size is fontSize.
    CFStringRef fontName() const { return fontName_.get(); }
    void setFontName(CFStringRef name);
    CGFloat fontSize() const { return fontSize_; }
    void setFontSize(CGFloat size) { fontSize_ = size; }
    // Not owned by the caller.
    NSColor* foregroundColor() const { return foreground_.get(); }
    void setForegroundColor(NSColor* color);
    void setShadow(CGSize offset, CGFloat opacity);
    CGSize shadowOffset() const { return shadowOffset_; }
    CGFloat shadowOpacity() const { return shadowOpacity_; }

    // The size the text takes in its font, its lines unbroken; zero without text.
    CGSize preferredFrameSize() const;

    void drawLayer_inContext(CALayer* layer, CGContextRef context) override;
    CFTypeID typeID() const override;

private:
    CATextLayer();
    // A new attribute dictionary of the font and the colour (the caller releases it).
    CFDictionaryRef copyAttributes(NSColor* color) const;

    CFRef<CALayer*> layer_;
    CFRef<CFStringRef> string_;
    CFRef<CFStringRef> fontName_;
    CGFloat fontSize_ = kNSFontDefaultSize;
    CFRef<NSColor*> foreground_;
    CGSize shadowOffset_{0, 0};
    CGFloat shadowOpacity_ = 0;
};
