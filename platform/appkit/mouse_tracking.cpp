#include "platform/appkit/mouse_tracking.h"

#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/window.h"
#include "platform/cf/clock.h"

namespace platform {

namespace {

struct Wait {
    const NSWindow* window;
    NSEventMask mask;
    CFRef<NSEvent*> taken;
};

Wait* currentWait = nullptr;

}  // namespace

CFRef<NSEvent*> nextEventMatchingMask(NSWindow* window, NSEventMask mask, double seconds)
{
    if (!NSWindow::isLive(window))
        return {};
    Wait wait{window, mask, {}};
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
    if (!currentWait || currentWait->taken || window != currentWait->window || event->type() >= 64 ||
        !(currentWait->mask & NSEventMaskFromType(event->type())))
        return false;
    currentWait->taken = CFRef<NSEvent*>::adopt(event->copy());
    return true;
}

}  // namespace platform
