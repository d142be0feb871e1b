// The windows shown while it lives: as it ends, it closes every window shown since it was made
// that is still open (a new one, or one made earlier that was hidden then, such as a palette), so
// that what one test opened does not reach the tests after it.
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
        for (NSWindow* window : NSWindow::orderedWindows())
            before_.push_back(CFRef<NSWindow*>::retain(window));
    }
    ~ClosesWindowsItShows() { closeShown(); }
    ClosesWindowsItShows(const ClosesWindowsItShows&) = delete;
    ClosesWindowsItShows& operator=(const ClosesWindowsItShows&) = delete;

    // Closes, front first, each shown window that was not shown before, as its close box would; a
    // window that closing leaves open (it asked, and was kept) is hidden.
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

private:
    static bool isOpen(NSWindow* window)
    {
        const std::vector<NSWindow*> open = NSWindow::windows();
        return std::find(open.begin(), open.end(), window) != open.end();
    }
    bool wasShown(NSWindow* window) const
    {
        return std::any_of(before_.begin(), before_.end(), [window](const CFRef<NSWindow*>& old) { return old.get() == window; });
    }

    std::vector<CFRef<NSWindow*>> before_;
};

}  // namespace testsupport
