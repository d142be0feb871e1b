// An event pump for tests of loops that run while a key is held: waits move the fake clock on, and
// after a number of waits a script runs once (to release the key).
#pragma once

#include "platform/appkit/event_pump.h"
#include "platform/cf/clock.h"

#include <functional>
#include <utility>

namespace movietest {

// With sleepsDispatch false, plain sleeps dispatch nothing, as with the system clock: only the
// dispatching calls count (a loop that only sleeps is ended after 1000 sleeps and marked stuck).
class ScriptedPump : public platform::EventPump {
public:
    ScriptedPump(platform::FakeClock& clock, int runAfter, std::function<void()> script, bool sleepsDispatch = true)
        : clock_(clock), runAfter_(runAfter), script_(std::move(script)), sleepsDispatch_(sleepsDispatch)
    {
        platform::setEventPump(this);
    }
    ~ScriptedPump() override { platform::setEventPump(nullptr); }

    void processPendingEvents() override { wait(0); }
    void dispatchNextEvent(double seconds) override { wait(seconds); }
    bool takeInputEvent(double seconds) override
    {
        wait(seconds);
        return false;
    }
    void runUntilEvent(double seconds) override { wait(seconds); }
    UInt32 mouseButtons() override { return 0; }
    void sleep(double seconds) override
    {
        if (sleepsDispatch_)
            return wait(seconds);
        clock_.advance(seconds > 0 ? seconds : 0);
        if (++sleeps_ == 1000 && script_) {
            stuck_ = true;
            script_();
        }
    }

    int waits() const { return waits_; }
    bool stuck() const { return stuck_; }

private:
    void wait(double seconds)
    {
        clock_.advance(seconds > 0 ? seconds : 0);
        if (++waits_ == runAfter_ && script_)
            script_();
    }

    platform::FakeClock& clock_;
    int runAfter_;
    std::function<void()> script_;
    bool sleepsDispatch_;
    int waits_ = 0;
    int sleeps_ = 0;
    bool stuck_ = false;
};

}  // namespace movietest
