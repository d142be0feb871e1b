// Children forked while pool threads come and go and notices travel over the session bus: with the
// worker threads quiet, each child can allocate and end.
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/quiet_threads.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Whether the child ended before the deadline; one that did not is killed.
bool endsInTime(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(20 * testsupport::kSlowdown);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

TEST(QuietThreads, ChildrenForkedWhilePoolThreadsEndAndNoticesTravelCanAllocate)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int expiry = pool->expiryTimeout();
    pool->setExpiryTimeout(1);   // idle pool threads end at once, freeing their caches
    NSDistributedNotificationCenter* center = NSDistributedNotificationCenter::defaultCenter();
    int received = 0;
    auto token = center->addObserver(CFSTR("quill.test.quiet"), [&](const NSNotification&) { ++received; });
    for (int i = 0; i < 50; ++i) {
        center->postNotificationName(CFSTR("quill.test.quiet"), nullptr, true);
        for (int task = 0; task < 4; ++task)
            pool->start([] { std::vector<std::string> texts(200, std::string(100, 'y')); });
        const pid_t child = [] {
            const platform::QuietThreads quiet;
            return fork();
        }();
        if (child == 0) {
            std::vector<std::string> texts;
            for (int n = 0; n < 2000; ++n)
                texts.emplace_back(64 + n % 512, 'x');
            _exit(0);
        }
        ASSERT_GT(child, 0);
        ASSERT_TRUE(endsInTime(child)) << "the child forked after notice " << i << " hung";
    }
    center->removeObserver(token);
    pool->setExpiryTimeout(expiry);
}

}  // namespace
