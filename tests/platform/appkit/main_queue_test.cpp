#include "platform/appkit/main_queue.h"

#include "support/environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using testsupport::runUntil;

TEST(MainQueue, WorkFromAWorkerRunsOnTheMainThreadInOrder)
{
    constexpr int kCount = 200;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<int> offMain{0};

    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i) {
            dispatch_async_main([&, i] {
                if (std::this_thread::get_id() != mainThread)
                    ++offMain;
                order.push_back(i);
            });
        }
    });
    const bool finished = runUntil([&] { return order.size() == kCount; });
    worker.join();

    ASSERT_TRUE(finished);
    EXPECT_EQ(offMain, 0);
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(MainQueue, AsyncOnTheMainThreadRunsLater)
{
    bool ran = false;
    dispatch_async_main([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(runUntil([&] { return ran; }));
}

TEST(MainQueue, SyncFromAWorkerWaitsForTheMainThread)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<bool> returned{false};

    std::thread worker([&] {
        dispatch_sync_main([&] { ranOn = std::this_thread::get_id(); });
        returned = true;
    });
    const bool finished = runUntil([&] { return returned.load(); });
    worker.join();

    ASSERT_TRUE(finished);
    EXPECT_EQ(ranOn, mainThread);
}

TEST(MainQueue, SyncOnTheMainThreadRunsInline)
{
    bool ran = false;
    dispatch_sync_main([&] { ran = true; });
    EXPECT_TRUE(ran);
}
