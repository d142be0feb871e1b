// The clock service: uptime seconds, ticks of 1/60 s and the wall clock. Every time-out, throttle
// and date of the program reads it, so that tests can install a fake clock and never wait.
#pragma once

#include "platform/cf/types.h"

namespace platform {

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual double uptimeSeconds() const = 0;       // monotonic seconds since the machine started
    virtual double wallSecondsSince1970() const = 0;  // UTC
    // The uptime to a few milliseconds, much cheaper to read: for stamps taken in great numbers.
    virtual double coarseUptimeSeconds() const { return uptimeSeconds(); }
    UInt32 ticks() const;                           // uptime in 1/60 s
};

// The process-wide clock; the system clock unless a test installed another.
ClockService& clock();
// Installs a clock (null restores the system clock). The caller keeps ownership.
void setClock(ClockService* replacement);

// A clock that moves only when told to.
class FakeClock : public ClockService {
public:
    explicit FakeClock(double uptime = 1000.0, double wall = 1.7e9) : uptime_(uptime), wall_(wall) {}
    double uptimeSeconds() const override { return uptime_; }
    double wallSecondsSince1970() const override { return wall_; }
    void advance(double seconds) { uptime_ += seconds; wall_ += seconds; }
    void setWall(double seconds) { wall_ = seconds; }

private:
    double uptime_;
    double wall_;
};

}  // namespace platform
