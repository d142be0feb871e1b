#include "analysis/matrix/matrix_draw_text.h"

#include "analysis/matrix/matrix_settings.h"

#include <string>

namespace matrix {

namespace {

CGTextStyle style() { return {static_cast<CGFloat>(matrix_font_size_real())}; }

// The longest start of the text that fits with "..." after it.
CFRef<CFStringRef> shortened(CFStringRef text, CGFloat max_length)
{
    const std::string whole = CFStringToUTF8(text);
    std::u32string chars;
    for (std::size_t i = 0; i < whole.size();) {
        const unsigned char lead = whole[i];
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        chars.push_back(static_cast<char32_t>(i));   // byte offset of each character
        i += n;
    }
    std::size_t fits = 0, lo = 0, hi = chars.size();
    while (lo <= hi) {
        const std::size_t mid = (lo + hi) / 2;
        const std::string candidate = whole.substr(0, mid < chars.size() ? chars[mid] : whole.size()) + "...";
        auto s = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(candidate.c_str()));
        if (CGTextMeasure(s.get(), style()).width <= max_length) {
            fits = mid;
            lo = mid + 1;
        } else if (mid == 0) {
            break;
        } else {
            hi = mid - 1;
        }
    }
    const std::string kept = whole.substr(0, fits < chars.size() ? chars[fits] : whole.size()) + "...";
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kept.c_str()));
}

}  // namespace

CGFloat text_width(CFStringRef text) { return CGTextMeasure(text, style()).width; }

CGFloat draw_text(CGContextRef context, CFStringRef text, CGPoint start, CGFloat max_length, const RGBColor& colour,
                  bool upward, bool shorten, TextAlign align)
{
    if (!context || !text)
        return 0;
    const CGTextMetrics metrics = CGTextMeasure(text, style());
    auto shown = CFRef<CFStringRef>::retain(text);
    CGFloat length = metrics.width;
    if (shorten && length > max_length) {
        shown = shortened(text, max_length);
        length = CGTextMeasure(shown.get(), style()).width;
    }
    const CGFloat offset = align == TextAlign::end ? max_length - length : 0;
    CGContextSetRGBFillColor(context, colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0, 1);
    if (upward)
        CGContextShowTextUpwardAtPoint(context, shown.get(), style(), {start.x + metrics.ascent, start.y - offset});
    else
        CGContextShowTextAtPoint(context, shown.get(), style(), {start.x + offset, start.y + metrics.ascent});
    return metrics.width;
}

bool is_light(const RGBColor& colour)
{
    return (colour.red + colour.green + colour.blue) / 65535.0 >= 1.5;
}

void fill_rect(CGContextRef context, CGRect rect, float red, float green, float blue, float alpha)
{
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
    CGContextFillRect(context, rect);
}

void fill_rect(CGContextRef context, CGRect rect, const RGBColor& colour)
{
    fill_rect(context, rect, colour.red / 65535.0f, colour.green / 65535.0f, colour.blue / 65535.0f);
}

void stroke_rect(CGContextRef context, CGRect rect, float red, float green, float blue, float alpha, CGFloat width)
{
    CGContextSetRGBStrokeColor(context, red, green, blue, alpha);
    CGContextSetLineWidth(context, width);
    CGContextStrokeRect(context, rect);
}

void outline_bounds(CGContextRef context, CGSize bounds)
{
    stroke_rect(context, CGRectMake(0.5, 0.5, bounds.width - 1, bounds.height - 1), g_MATRIX_border_red,
                g_MATRIX_border_green, g_MATRIX_border_blue, 1, 1);
}

}  // namespace matrix
