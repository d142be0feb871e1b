// The windows shown while it lives: as it ends, it closes every window shown since it was made
// that is still shown, so that what one test opened or showed does not reach the tests after it.
#pragma once

#include "core/window_services.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace testsupport {

class ClosesWindowsItShows {
public:
    ClosesWindowsItShows()
    {
        for (NSWindow* window : NSWindow::windows()) {
            before_.push_back(CFRef<NSWindow*>::retain(window));
            if (window->isVisible())
                shownBefore_.push_back(CFRef<NSWindow*>::retain(window));
        }
    }
    ~ClosesWindowsItShows() { closeShown(); }
    ClosesWindowsItShows(const ClosesWindowsItShows&) = delete;
    ClosesWindowsItShows& operator=(const ClosesWindowsItShows&) = delete;

    // Closes, front first, each shown window that was not shown before (one the program keeps
    // hidden between uses among them), as its close box would; a window that closing leaves open
    // (it asked, and was kept) is hidden.
    void closeShown()
    {
        std::vector<CFRef<NSWindow*>> shown;
        for (NSWindow* window : NSWindow::windows()) {
            if (window->isVisible() && !wasShown(window))
                shown.push_back(CFRef<NSWindow*>::retain(window));
        }
        for (const CFRef<NSWindow*>& window : shown) {
            if (!isOpen(window.get()) || !window.get()->isVisible())
                continue;
            std::ignore = WINDOW__Close_Dispose_Window_from_Close_Box(window.get());
            if (isOpen(window.get()) && window.get()->isVisible())
                window.get()->orderOut();
        }
    }

    // Closes every window opened since it was made, shown or hidden, without asking.
    void closeOpened()
    {
        std::vector<CFRef<NSWindow*>> opened;
        for (NSWindow* window : NSWindow::windows()) {
            if (!wasOpen(window))
                opened.push_back(CFRef<NSWindow*>::retain(window));
        }
        for (const CFRef<NSWindow*>& window : opened) {
            if (isOpen(window.get()))
                window.get()->close();
        }
    }

private:
    static bool isOpen(NSWindow* window)
    {
        const std::vector<NSWindow*> open = NSWindow::windows();
        return std::find(open.begin(), open.end(), window) != open.end();
    }
    static bool holds(const std::vector<CFRef<NSWindow*>>& windows, NSWindow* window)
    {
        return std::any_of(windows.begin(), windows.end(), [window](const CFRef<NSWindow*>& old) { return old.get() == window; });
    }
    bool wasOpen(NSWindow* window) const { return holds(before_, window); }
    bool wasShown(NSWindow* window) const { return holds(shownBefore_, window); }

    std::vector<CFRef<NSWindow*>> before_;
    std::vector<CFRef<NSWindow*>> shownBefore_;
};

}  // namespace testsupport
