#include "support/environment.h"

#include "platform/appkit/application.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

namespace testsupport {

namespace {

// The latest uptime a fake clock of an earlier test reached.
double sLatestFakeUptime = 0;

}  // namespace

ScopedFakeClock::~ScopedFakeClock()
{
    sLatestFakeUptime = std::max(sLatestFakeUptime, uptimeSeconds());
    platform::setClock(nullptr);
}

void ScopedFakeClock::advancePastEarlierClocks()
{
    platform::setClock(nullptr);
    const double system = platform::clock().uptimeSeconds();
    platform::setClock(this);
    advance(std::max({system, sLatestFakeUptime, uptimeSeconds()}) - uptimeSeconds() + 1000);
}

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

void runQueuedWork()
{
    auto reached = std::make_shared<bool>(false);   // the queue runs in order: all before it has run
    dispatch_async_main([reached] { *reached = true; });
    runUntil([&] { return *reached; });
}

bool runUntil(const std::function<bool()>& done, double boundSeconds)
{
    // Work queued after done() first held may undo it before the run loop returns: run again
    // until it holds on return, within the bound.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(boundSeconds));
    NSApplication* application = NSApplication::sharedApplication();
    while (!done()) {
        const double remaining = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (remaining <= 0)
            return false;
        const auto poll = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(0.001, true, [&](NSTimer*) {
            if (done())
                application->stop();
        }));
        if (!poll)
            return false;
        runUntilStopped(remaining);
        poll.get()->invalidate();
    }
    return true;
}

std::string commandOutput(const std::string& command)
{
    std::array<char, 256> buffer{};
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()))
        output += buffer.data();
    return output;
}

}  // namespace testsupport
