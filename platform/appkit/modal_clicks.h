// Clicks in other windows while a modal dialog runs one pass of its loop. Each mouse press that a
// window of the program other than the dialog receives is noticed before the toolkit dispatches
// it; taken, neither the press nor the moves and release that follow it reach that window, and
// the press becomes the current event (platform/toolbox/events.h), so that the dialog's loop
// answers the click instead. Presses in the dialog, in menus and popups (no window of the
// program), and in the windows of a modal loop run inside the pass pass untouched. Main thread
// only.
#pragma once

#include <memory>

class NSWindow;

namespace platform {

class OtherWindowClicks {
public:
    enum class Mode {
        take,    // the press never reaches its window
        watch,   // the press is noticed and still dispatched
    };
    OtherWindowClicks(const NSWindow* dialog, Mode mode);
    ~OtherWindowClicks();
    OtherWindowClicks(const OtherWindowClicks&) = delete;
    OtherWindowClicks& operator=(const OtherWindowClicks&) = delete;

    // Whether a press in another window came while this lived.
    bool clicked() const;
    // The window of the first such press; null without one, or when that window has gone since.
    NSWindow* window() const;

    class Filter;   // inside the platform layer

private:
    std::unique_ptr<Filter> filter_;
};

}  // namespace platform
