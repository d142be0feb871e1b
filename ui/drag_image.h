// The floating image of what a drag carries: a borderless overlay window (so that the window under
// the mouse is found beneath it) that follows the mouse and fades out when the drag ends. Main
// thread only.
#pragma once

#include "platform/toolbox/windows/window.h"

// A shown image window at the global rectangle's size, in front of every window, ordered behind
// the dragging window first and kept off screen until the caller moves it into view; null when it
// cannot be made. alpha is its opacity.
WindowRef Drag_Image_Window_Create(const Rect& bounds, WindowRef dragging, float alpha);

// Fades the image from alpha down in steps of 0.1, one tick each, to nearly 0, and disposes of it.
void Drag_Image_Window_Fade_and_Dispose(WindowRef image, float alpha);
