// The play-head line window of a timeline: a thin window of its own kind that keeps its type
// number (17500) in itself, not in the window registry. The front-window rules never answer it.
#pragma once

#include "platform/appkit/window.h"

class NSWindow__no_display_event_YL : public NSWindow {
public:
    using NSWindow::NSWindow;

    void setWindowType(long type) { windowType_ = type; }
    long getWindowType() const { return windowType_; }

private:
    long windowType_ = 0;
};
