// Laying out styled text (a text with the attributes of platform/appkit/graphics.h: font, colours,
// stroke) in frames: measuring it wrapped at a width and drawing it centred in a rectangle. Failed
// expectations are reported through KQAssertionFailed. Main thread.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

// A styled text laid out in a rectangle: its lines wrapped at the rectangle's width, each centred
// across it, the first line's top at the rectangle's upper edge (largest y).
struct CTFrame {
    CFRef<CFStringRef> text;
    CFRef<CFDictionaryRef> attributes;
    CGRect bounds{};

    // Draws the frame's lines into the context; nothing for a null context.
    void draw(CGContextRef context) const;
};

// The frame of the text laid out in the rectangle.
CTFrame kq_newCTFrameRefWithBounds(CFStringRef text, CFDictionaryRef attributes, CGRect bounds);

// The rectangle at the origin that the text needs when wrapped at the width: the widest line and
// the height down to the last line's descent plus 1, each rounded up to whole points. The zero
// rectangle, reported, for an empty text ("self.length > 0") or one that makes no lines.
CGRect kq_boundsWithMaxWidth(CFStringRef text, CFDictionaryRef attributes, CGFloat maxWidth);

// Draws the text, each line centred across the rectangle, into the current graphics context with
// the bevel line join. An empty text is reported ("self.length > 0") and draws nothing.
void kq_drawInBounds(CFStringRef text, CFDictionaryRef attributes, CGRect rect);

// The size the text uses when wrapped at the width; the empty size for an empty text or while no
// layout can be made.
CGSize text_size_with_max_width(CFStringRef text, CFDictionaryRef attributes, CGFloat maxWidth);
