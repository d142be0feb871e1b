// The text box of the multilingual text engine: a string laid out from a box's top-left corner in
// the current port's font and foreground colour, wrapped at the box's width. Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"

using TXNTextBoxOptions = UInt32;
enum : TXNTextBoxOptions {
    kTXNDontWrapTextMask = 1u << 0,     // one line per line break, however wide
    kTXNDontDrawTextMask = 1u << 1,     // measure only
    kTXNRotateTextMask = 1u << 2,       // turned by rotation degrees anticlockwise about the top-left corner
    kTXNUseCGContextRefMask = 1u << 3,  // into context instead of the current port
};

struct TXNTextBoxOptionsData {
    TXNTextBoxOptions optionTags = 0;
    CGContextRef context = nullptr;
    double rotation = 0;
    double stretch = 1;   // horizontal scale about the box's left edge, for drawing
};

// Lays the text out in the box (local coordinates of the current port; with a context, its
// drawing target's top-left coordinates, y down), draws it unless told not to, and sets the box to
// the laid-out extent: right = left + the widest line, bottom = top + the lines' height. Carriage
// returns and line feeds break lines. paramErr for a null text or box, or a missing context;
// noErr otherwise (an empty text gives an empty box at the top-left corner).
[[nodiscard]] OSStatus TXNDrawCFStringTextBox(CFStringRef text, Rect* box, const TXNTextBoxOptionsData* options);
