// A window's alpha changed gradually: the alpha (alphaValue) becomes the value at once, and the
// shown window reaches it over the seconds; a window not shown takes it at once. A later change of
// the alpha, gradual or not, replaces a fade under way. Main thread.
#pragma once

#include "platform/appkit/geometry.h"

class NSWindow;

void NSWindow_animateAlphaValue(NSWindow* window, CGFloat alpha, double seconds);
