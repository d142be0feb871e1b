// The child windows that the system must never erase, such as the play-head line window of a
// timeline and the overlay text window of a movie display: a window of its own kind that keeps its
// type number (17500 for the play-head line, 171 for the overlay text) in itself, not in the window
// registry, and knows the document window it belongs to (not retained). It never displays its
// views; told to display, an overlay text window asks the owner of its parent to draw it again
// instead. The front-window rules never answer it.
#pragma once

#include "platform/appkit/views/window.h"

class NSWindow__no_display_event_YL : public NSWindow {
public:
    using NSWindow::NSWindow;

    // The type of the overlay text window of a movie display.
    static constexpr long kOverlayTextWindowType = 171;

    void setWindowType(long type) { windowType_ = type; }
    long getWindowType() const { return windowType_; }

    // Do nothing.
    void set_up_() {}
    void displayIfNeeded() override {}
    // Displays nothing; an overlay text window whose parent is a movie display with its object has
    // that object clear its overlay checks and zoom to its movie's size, which draws the overlay.
    void display() override;

    NSWindow* c_parent_nsWindow = nullptr;

private:
    long windowType_ = 0;
};
