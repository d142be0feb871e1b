// Colour extensions: RGBColor and "#RRGGBB" forms, and a readable text colour.
#include "core/cocoa_extensions.h"

#include <cstdio>

namespace {

constexpr double kChannelMax = 65535;

UInt16 channel(CGFloat component) { return static_cast<UInt16>(component * kChannelMax); }

int byteOf(CGFloat component) { return static_cast<int>(component * 255); }

int hexDigit(UniChar c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

}  // namespace

NSColor* kq_colorFromRGBColor(const RGBColor& color)
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(color.red / kChannelMax, color.green / kChannelMax,
                                                        color.blue / kChannelMax, 1);
}

RGBColor kq_RGBColor(const NSColor* self)
{
    if (!self)
        return {0, 0, 0};
    return {channel(self->redComponent()), channel(self->greenComponent()), channel(self->blueComponent())};
}

NSColor* kq_contrastingBlackOrWhite(const NSColor* self)
{
    if (!self)
        return nullptr;
    double mean = (self->redComponent() + self->greenComponent() + self->blueComponent()) / 3;
    return mean > 0.5 ? NSColor::blackColor() : NSColor::whiteColor();
}

NSColor* kq_colorFromRGBHexString(CFStringRef text)
{
    if (CFStringGetLength(text) != 7 || text->characters()[0] != u'#')
        return nullptr;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        int high = hexDigit(text->characters()[1 + 2 * i]);
        int low = hexDigit(text->characters()[2 + 2 * i]);
        if (high < 0 || low < 0)
            return nullptr;
        values[i] = high * 16 + low;
    }
    return NSColor::colorWithDeviceRed_green_blue_alpha(values[0] / 255.0, values[1] / 255.0, values[2] / 255.0, 1);
}

NSString* kq_RGBHexString(const NSColor* self)
{
    if (!self)
        return nullptr;
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byteOf(self->redComponent()), byteOf(self->greenComponent()),
                  byteOf(self->blueComponent()));
    return NSString::stringWithUTF8String(text);
}
