// The serial queue: work in the order posted, one piece at a time, and a queue released by its own
// work.
#include "platform/appkit/services/serial_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

TEST(SerialQueue, RunsWorkInOrderOnePieceAtATimeAndDrainsWhenDestroyed)
{
    std::vector<int> order;
    std::atomic<int> running{0};
    bool overlapped = false;
    {
        SerialQueue queue("test");
        for (int i = 0; i < 50; ++i)
            queue.async([&, i] {
                overlapped = overlapped || running.fetch_add(1) != 0;
                order.push_back(i);
                running.fetch_sub(1);
            });
    }
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(overlapped);
}

TEST(SerialQueue, AQueueReleasedByItsOwnWorkEndsWithoutWaitingForItself)
{
    auto queue = std::make_shared<SerialQueue>("self");
    std::promise<void> released;
    queue->async([&queue, &released] {
        queue.reset();
        released.set_value();
    });
    EXPECT_EQ(released.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}
