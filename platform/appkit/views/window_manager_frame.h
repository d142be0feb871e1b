// The window manager's frame around a window on screen (its title bar and borders, which lie
// outside the window's frame and bars) and the room it leaves the content. Main thread.
#pragma once

#include "platform/appkit/geometry.h"

class NSWindow;

// The widths of the window manager's frame on each edge of a window.
struct NSWindowManagerFrame {
    CGFloat top = 0;
    CGFloat left = 0;
    CGFloat bottom = 0;
    CGFloat right = 0;
};

// Around a titled window: the frame learned from the shown windows, or a title bar of the window
// frame's own height until one is learned. None around a window without a title.
NSWindowManagerFrame NSWindow_windowManagerFrame(const NSWindow* window);
// The largest content at which the window, with its bars and the window manager's frame around
// it, and its frame fit inside the visible part of the screen holding it; its content size
// without screens.
NSSize NSWindow_largestContentSizeOnScreen(const NSWindow* window);
