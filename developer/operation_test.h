// The operation test: an operation that idles at low priority for 2 seconds (of uptime) or until
// Escape is held, for trying out operation queues. "MENU_2" of the developer items runs one on the
// developers' operation queue, a thread of its own, so that the program stays responsive meanwhile.
#pragma once

#include "platform/cf/types.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

class ns_Operation_test_procedure {
public:
    static constexpr long kLowQueuePriority = -4;
    static constexpr double kIdleSeconds = 2.0;

    // Stores the string (passed_nsStr).
    explicit ns_Operation_test_procedure(std::string passed);

    // Sets the queue priority to low, then idles, looking every 10 ms, until 2 s of uptime have
    // passed since it began or Escape is held. Runs on any thread; escapeHeld is asked on it.
    void main(const std::function<bool()>& escapeHeld);

    long queuePriority() const { return queuePriority_.load(); }
    std::string passed_nsStr() const;
    void setPassed_nsStr(std::string passed);

private:
    std::atomic<long> queuePriority_{0};
    mutable std::mutex mutex_;
    std::string passed_;
};

// Runs one test operation on the developers' operation queue; Escape is read on the main thread. 0.
SInt32 Developer_Menu_2();
