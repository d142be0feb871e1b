// Helpers shared by the folding item views.
#pragma once

#include "platform/appkit/color.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"

// An opaque colour of 8-bit device components.
inline NSColor* foldingDeviceColor(int red, int green, int blue)
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(red / 255.0, green / 255.0, blue / 255.0, 1);
}

// Whether the array (may be null) holds a string equal to the text (may be null).
inline bool foldingTitlesHold(CFArrayRef titles, CFStringRef text)
{
    for (CFIndex i = 0; titles && text && i < CFArrayGetCount(titles); ++i) {
        CFTypeRef item = CFArrayGetValueAtIndex(titles, i);
        if (item && CFGetTypeID(item) == CFStringGetTypeID() && CFEqual(item, text))
            return true;
    }
    return false;
}
