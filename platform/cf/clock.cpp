// The system clock: uptime from CLOCK_MONOTONIC (the time base of the run loop's timers; it does
// not count time spent suspended), wall time from CLOCK_REALTIME.
#include "platform/cf/clock.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace platform {

namespace {

double secondsOf(clockid_t id)
{
    timespec now{};
    clock_gettime(id, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class SystemClock : public ClockService {
public:
    double uptimeSeconds() const override { return secondsOf(CLOCK_MONOTONIC); }
    double wallSecondsSince1970() const override { return secondsOf(CLOCK_REALTIME); }
    double coarseUptimeSeconds() const override { return secondsOf(CLOCK_MONOTONIC_COARSE); }
};

SystemClock systemClock;
std::atomic<ClockService*> installed{nullptr};

}  // namespace

UInt32 ClockService::ticks() const
{
    // Ticks wrap around like the 32-bit counter they stand in for.
    return static_cast<UInt32>(static_cast<UInt64>(std::floor(uptimeSeconds() * 60.0)));
}

ClockService& clock()
{
    ClockService* current = installed.load(std::memory_order_acquire);
    return current ? *current : systemClock;
}

void setClock(ClockService* replacement)
{
    installed.store(replacement, std::memory_order_release);
}

}  // namespace platform
