#include "support/environment.h"

#include "platform/appkit/application.h"
#include "platform/appkit/timer.h"

namespace testsupport {

platform::ScriptedPrompts& scriptedPrompts()
{
    static platform::ScriptedPrompts prompts;
    return prompts;
}

bool runUntilStopped(double boundSeconds)
{
    NSApplication* application = NSApplication::sharedApplication();
    bool bounded = false;
    const auto bound = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(boundSeconds, false, [&](NSTimer*) {
        bounded = true;
        application->stop();
    }));
    if (!bound)
        return false;
    application->run();
    bound.get()->invalidate();
    return !bounded;
}

bool runUntil(const std::function<bool()>& done, double boundSeconds)
{
    if (done())
        return true;
    NSApplication* application = NSApplication::sharedApplication();
    const auto poll = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(0.001, true, [&](NSTimer*) {
        if (done())
            application->stop();
    }));
    if (!poll)
        return false;
    runUntilStopped(boundSeconds);
    poll.get()->invalidate();
    return done();
}

}  // namespace testsupport
