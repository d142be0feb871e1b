// The screens' pixels as the window system shows them, for tools that copy what lies on the screen.
// Main thread only.
#pragma once

#include "platform/appkit/image.h"

// The pixels of a rectangle of the screens now (global, origin at the top-left corner of screen 0,
// y downwards; a new image, released by the caller); null without a display that gives its pixels.
CGImageRef CGDisplayCreateImageForRect(CGRect rect);
