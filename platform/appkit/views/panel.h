// Panels: the windows of inspectors, palettes and small utility dialogs. A panel is a window of its
// own kind, so that code can tell panels from document windows; it behaves as any other window.
#pragma once

#include "platform/appkit/views/window.h"

class NSPanel : public NSWindow {
public:
    using NSWindow::NSWindow;
};
