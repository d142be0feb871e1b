// Inside the platform layer only: the toolkit's images of the windows (their backing stores). A
// window that is hidden, minimised, or shown wholly behind opaque windows of ours gives its image
// back once no window has painted for a quarter-second; the toolkit paints it whole again when
// it is shown, exposed, comes out from behind or changes. A window with a texture (OpenGL) child
// keeps its image. Main thread only.
#pragma once

class QWidget;

namespace platform {

// A toolkit window was shown, hidden, moved, resized, restacked or painted: a window that has come
// out from behind is painted again at once, and the images that are not needed are let go later.
void windowImagesChanged();
// The window system exposes part of the toolkit window host, before the toolkit paints it: a host
// whose image was let go is painted whole.
void windowExposed(QWidget* host);

}  // namespace platform
