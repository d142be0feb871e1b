// A child forked without exec has only the thread that forked: a lock that another thread held at
// that moment (the allocator's, say, while a pool thread that has idled long enough ends) is never
// released there, and the child's first allocation waits for ever. While a QuietThreads lives, the
// process's worker threads hold no lock: the toolkit's thread pool has none, the session bus's
// thread runs a wait of ours from its event loop, and the background flushes have nothing queued.
// Main thread only.
#pragma once

#include <memory>

namespace platform {

class QuietThreads {
public:
    QuietThreads();
    ~QuietThreads();
    QuietThreads(const QuietThreads&) = delete;
    QuietThreads& operator=(const QuietThreads&) = delete;

private:
    struct Parking;
    std::shared_ptr<Parking> parking_;
};

}  // namespace platform
