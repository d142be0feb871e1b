// Rectangle utilities of the Cocoa side.
#pragma once

#include "platform/appkit/geometry.h"

// The centre point of the rectangle.
inline NSPoint q_RECT__Get_Centre(NSRect rect)
{
    return NSMakePoint(rect.origin.x + rect.size.width * 0.5, rect.origin.y + rect.size.height * 0.5);
}
