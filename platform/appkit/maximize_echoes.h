// The window system answers each change of a window's maximised state that the program asks for
// with a report of its own, late and in order; a window manager may merge reports away. What is
// left unanswered tells the reports of requests from the window manager's own changes (its zoom
// button), whatever the delay.
#pragma once

#include <algorithm>
#include <deque>

namespace platform {

class MaximizeEchoes {
public:
    void requested(bool maximized) { pending_.push_back(maximized); }

    // Whether a reported state answers a request: the first unanswered request of that state,
    // and those before it, whose own reports were merged away.
    bool answers(bool maximized)
    {
        const auto answered = std::find(pending_.begin(), pending_.end(), maximized);
        if (answered == pending_.end())
            return false;
        pending_.erase(pending_.begin(), answered + 1);
        return true;
    }

    bool settled() const { return pending_.empty(); }

private:
    std::deque<bool> pending_;
};

}  // namespace platform
