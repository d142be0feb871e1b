// A scripted mouse for the loops that wait for a window's next mouse event: each wait sends the
// window the next event of the script; the primary button is down until the script is used up.
// A wait with nothing left moves the fake clock past its deadline. Installed for its life.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"

#include <deque>

namespace sketchworktest {

class ScriptedMouse : public platform::EventPump {
public:
    explicit ScriptedMouse(NSWindow* window) : window_(window) { platform::setEventPump(this); }
    ~ScriptedMouse() override { platform::setEventPump(nullptr); }

    // Adds an event of the type at the point of the window's base coordinates.
    void add(NSEventType type, NSPoint location, NSEventModifierFlags flags = 0)
    {
        script_.push_back(CFRef<NSEvent*>::retain(
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                type, location, flags, 0, window_->windowNumber(), nullptr, 0, 1, 1)));
    }
    std::size_t left() const { return script_.size(); }

    void processPendingEvents() override {}
    void dispatchNextEvent(double seconds) override
    {
        if (script_.empty()) {
            clock_.advance(seconds);
            return;
        }
        const CFRef<NSEvent*> event = std::move(script_.front());
        script_.pop_front();
        window_->sendEvent(event.get());
    }
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return script_.empty() ? 0 : platform::kPrimaryMouseButton; }
    void sleep(double seconds) override { clock_.advance(seconds); }

private:
    NSWindow* window_;
    std::deque<CFRef<NSEvent*>> script_;
    testsupport::ScopedFakeClock clock_;
};

}  // namespace sketchworktest
