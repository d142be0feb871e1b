// The application's style: the desktop style, whose standard icons (the overflow button of every
// menu bar and tool bar, message box, file and title bar icons) are made only when first drawn.
// The desktop style reads each from an image file of unnamed kind, and reading one loads every
// image format plugin: a window that merely carries a menu bar would pay for that at its creation.
// Drawn, an icon shows exactly the desktop style's pixels. Main thread, once the application exists.
#pragma once

namespace platform {

void installStandardIconStyle();

}  // namespace platform
