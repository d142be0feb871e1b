// What the general pasteboard holds. Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"

// True when the general pasteboard holds data of the type.
bool PASTE_BOARD___Does_TYPE_exist(CFStringRef type);

// Replaces the general pasteboard's contents with the picture of the bitmap context as PNG, and
// releases the context. False (nothing put) for a null context or a picture that cannot be encoded.
bool PASTE_BOARD___Put_Bitmap_as_PNG(CGContextRef bitmap);
