#include "platform/appkit/mouse_tracking.h"

#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/clock.h"

#include <algorithm>
#include <deque>

namespace platform {

namespace {

struct Wait {
    NSInteger windowNumber;
    NSEventMask mask;
    CFRef<NSEvent*> taken;
};

Wait* currentWait = nullptr;
// Events of the mask that arrived in the same pass after the wait had taken its event, in order,
// for the next waits of their window.
std::deque<std::pair<NSInteger, CFRef<NSEvent*>>> unclaimed;

bool inMask(NSEventMask mask, const NSEvent* event)
{
    return event->type() < 64 && (mask & NSEventMaskFromType(event->type()));
}

CFRef<NSEvent*> takeUnclaimed(NSInteger windowNumber, NSEventMask mask)
{
    std::erase_if(unclaimed, [](const auto& entry) { return !NSWindow::windowWithWindowNumber(entry.first); });
    const auto found = std::find_if(unclaimed.begin(), unclaimed.end(), [&](const auto& entry) {
        return entry.first == windowNumber && inMask(mask, entry.second.get());
    });
    if (found == unclaimed.end())
        return {};
    CFRef<NSEvent*> event = std::move(found->second);
    unclaimed.erase(found);
    return event;
}

}  // namespace

CFRef<NSEvent*> nextEventMatchingMask(NSWindow* window, NSEventMask mask, double seconds)
{
    if (!NSWindow::isLive(window))
        return {};
    if (CFRef<NSEvent*> waiting = takeUnclaimed(window->windowNumber(), mask))
        return waiting;
    Wait wait{window->windowNumber(), mask, {}};
    Wait* const outer = currentWait;
    currentWait = &wait;
    const double deadline = clock().uptimeSeconds() + seconds;
    for (;;) {
        const double left = deadline - clock().uptimeSeconds();
        if (wait.taken || left <= 0 || !NSWindow::isLive(window))
            break;
        eventPump().dispatchNextEvent(left);
    }
    currentWait = outer;
    return std::move(wait.taken);
}

bool takeTrackedEvent(const NSWindow* window, const NSEvent* event)
{
    if (!currentWait || window->windowNumber() != currentWait->windowNumber || !inMask(currentWait->mask, event))
        return false;
    CFRef<NSEvent*> copy = CFRef<NSEvent*>::adopt(event->copy());
    if (currentWait->taken)
        unclaimed.emplace_back(currentWait->windowNumber, std::move(copy));
    else
        currentWait->taken = std::move(copy);
    return true;
}

}  // namespace platform
