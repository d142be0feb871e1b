// Installed fonts by name, their metrics and the layout of one-font paragraphs, for drawings that
// measure their texts. A font name is the family name of an installed font ("DejaVu Sans"), or the
// family followed by one of its style names ("DejaVu Sans Bold"); sizes are points, one point one
// unit of the drawing. The system font is the font shipped in the resource folder. Everything
// answers nothing (or 0) while no application exists. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"

#include <optional>

// Alignment numbers of paragraphs.
enum : UInt64 {
    NSLeftTextAlignment = 0,
    NSRightTextAlignment = 1,
    NSCenterTextAlignment = 2,
    NSJustifiedTextAlignment = 3,
    NSNaturalTextAlignment = 4,
};

// Fonts are made only of sizes above 0 and up to this many points.
inline constexpr CGFloat kNSFontMaximumSize = 16384;

// Whether a font of the name is installed (names are compared exactly).
bool NSFontNameIsInstalled(CFStringRef name);
// The names of the system font and its bold face (empty while no application exists). Not owned
// by the caller.
CFStringRef NSSystemFontName();
CFStringRef NSBoldSystemFontName();

// A font's vertical metrics at a size, in points (to 1/64 point): ascender above the baseline and
// descender below it (both positive), the leading between lines and the height of the capital H.
struct NSFontMetrics {
    CGFloat ascender = 0;
    CGFloat descender = 0;
    CGFloat leading = 0;
    CGFloat capHeight = 0;

    // The default height of a line of the font: ascender + descender + leading.
    CGFloat lineHeight() const { return ascender + descender + leading; }
};
// Nothing when no installed font has the name or the size is out of range.
std::optional<NSFontMetrics> NSFontGetMetrics(CFStringRef name, CGFloat size);

// A paragraph of one installed font laid out in lines of a fixed height, broken between words (or
// inside a word longer than a line) to the width; line breaks start new lines. A width beyond
// kNSTextLayoutUnlimitedWidth breaks only at line breaks.
struct NSTextLayoutSize {
    CGSize size{};              // the widest line's width, the line count times the line height
    std::size_t lineCount = 0;
};
inline constexpr CGFloat kNSTextLayoutUnlimitedWidth = 1e7;
// Empty for a null or empty text; nothing when no installed font has the name or the size is out
// of range.
std::optional<NSTextLayoutSize> NSTextLayOut(CFStringRef text, CFStringRef fontName, CGFloat fontSize, CGFloat lineHeight,
                                             CGFloat width);

// Draws the paragraph as NSTextLayOut lays it out, its first line at the top of the rectangle
// (lines upright whatever the context's flip), each line aligned in the rectangle's width (justified
// and natural as left), in the colour (red, green, blue, alpha), clipped to the rectangle. Nothing
// for a null context, a null or empty text, or a font that NSTextLayOut refuses.
void NSTextDrawInRect(CGContextRef context, CFStringRef text, CFStringRef fontName, CGFloat fontSize, CGFloat lineHeight,
                      CGRect rect, UInt64 alignment, const CGFloat color[4]);
// One line of the text in the installed font (the system font when none has the name): drawn,
// unless measureOnly, with its baseline starting at the point (user space), in the colour (red,
// green, blue, alpha). Answers the rectangle that its glyphs ink in user space (a null context
// counts as upright user space); nothing for a null or empty text or a size out of range.
std::optional<CGRect> NSTextShowLineAtPoint(CGContextRef context, CFStringRef text, CFStringRef fontName, CGFloat fontSize,
                                            CGPoint baseline, const CGFloat color[4], bool measureOnly);
