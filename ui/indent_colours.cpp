#include "ui/indent_colours.h"

namespace {

NSColor* kept(CGFloat red, CGFloat green, CGFloat blue)
{
    NSColor* colour = NSColor::colorWithDeviceRed_green_blue_alpha(red, green, blue, 1);
    colour->retain();
    return colour;
}

}  // namespace

NSColor* indent_background_colour()
{
    static NSColor* const colour = kept(0.769, 0.796, 0.639);
    return colour;
}

NSColor* indent_top_border_colour()
{
    static NSColor* const colour = kept(0.44, 0.462, 0.408);
    return colour;
}

NSColor* indent_bottom_border_colour()
{
    static NSColor* const colour = kept(0.8, 0.8, 0.8);
    return colour;
}

NSColor* indent_text_colour()
{
    return indent_top_border_colour();
}
