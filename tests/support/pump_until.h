// Pumps the main thread's events until a condition holds or five seconds pass.
#pragma once

#include "platform/appkit/event_pump.h"

#include <chrono>

namespace testsupport {

template <typename Condition>
bool pumpUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition() && std::chrono::steady_clock::now() < end)
        platform::eventPump().dispatchNextEvent(0.01);
    return condition();
}

}  // namespace testsupport
