// The Core Graphics context of the current graphics context, shared by the drawn controls.
#pragma once

#include "platform/appkit/graphics.h"

// Null outside drawing.
inline CGContextRef currentCGContext()
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    return graphics ? graphics->CGContext() : nullptr;
}
