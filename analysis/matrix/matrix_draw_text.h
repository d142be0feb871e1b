// Text and colour helpers shared by the matrix views. Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"

namespace matrix {

enum class TextAlign { start, end };

// Draws one line at the matrix font size in a flipped context: horizontal from its top-left
// point, or (upward) rotated a quarter to read upwards from its bottom point. A text wider than
// max_length is cut with "..." when shorten is set; end alignment puts its far end at
// max_length. Answers the text's natural length.
CGFloat draw_text(CGContextRef context, CFStringRef text, CGPoint start, CGFloat max_length, const RGBColor& colour,
                  bool upward, bool shorten, TextAlign align = TextAlign::start);
CGFloat text_width(CFStringRef text);

// Dark text (black) on a light colour, where red + green + blue reaches 1.5; white otherwise.
bool is_light(const RGBColor& colour);
inline const RGBColor kBlack{0, 0, 0};
inline const RGBColor kWhite{65535, 65535, 65535};

void fill_rect(CGContextRef context, CGRect rect, float red, float green, float blue, float alpha = 1);
void fill_rect(CGContextRef context, CGRect rect, const RGBColor& colour);
void stroke_rect(CGContextRef context, CGRect rect, float red, float green, float blue, float alpha, CGFloat width);
// The one-point outline of the bounds in the border colour.
void outline_bounds(CGContextRef context, CGSize bounds);

}  // namespace matrix
