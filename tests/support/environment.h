// What every test program sets up before its tests: the application (offscreen), an autorelease
// pool for the program and one for each test, scripted prompts emptied before each test; and
// helpers to run the run loop briefly and to read a command's output.
#pragma once

#include "platform/cf/clock.h"
#include "platform/appkit/controls/prompt.h"

#include <functional>
#include <string>

namespace testsupport {

// How much slower the program runs in this build: bounds on time meant for a normal build grow by it.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 4.0;
#else
constexpr double kSlowdown = 1.0;
#endif

// Installed as the prompt service for the whole run; emptied before each test.
platform::ScriptedPrompts& scriptedPrompts();

// A fake clock installed for the life of the object; the system clock comes back afterwards.
class ScopedFakeClock : public platform::FakeClock {
public:
    explicit ScopedFakeClock(double uptime = 1000.0, double wall = 1.7e9) : FakeClock(uptime, wall)
    {
        platform::setClock(this);
    }
    ~ScopedFakeClock() override;

    // Moves the clock past every uptime that the tests before may have left in the program's
    // throttles (the time of a last pass or a last press): those read the system clock or other
    // fake clocks, which start about 1000 s.
    void advancePastEarlierClocks();
};

// Runs the run loop until something stops it, at most for the bound; false when the bound ended it.
bool runUntilStopped(double boundSeconds = 10.0);
// Runs the run loop until done() holds, at most for the bound; returns done().
bool runUntil(const std::function<bool()>& done, double boundSeconds = 10.0);

// Runs the work queued for the main thread so far, so that none of it outlives the test.
void runQueuedWork();

// What a shell command writes to its standard output.
std::string commandOutput(const std::string& command);

}  // namespace testsupport
