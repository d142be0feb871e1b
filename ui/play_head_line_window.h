// The child windows that the system must never erase, such as the play-head line window of a
// timeline: a window of its own kind that keeps its type number (17500 for the play-head line) in
// itself, not in the window registry, and knows the document window it belongs to (not retained).
// The front-window rules never answer it.
#pragma once

#include "platform/appkit/window.h"

class NSWindow__no_display_event_YL : public NSWindow {
public:
    using NSWindow::NSWindow;

    void setWindowType(long type) { windowType_ = type; }
    long getWindowType() const { return windowType_; }

    NSWindow* c_parent_nsWindow = nullptr;

private:
    long windowType_ = 0;
};
