#include "platform/appkit/services/main_queue.h"

#include "support/environment.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>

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

// Records whether the work had run when the watched window first painted.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* window, const bool& ran) : ran_(ran) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            ranBeforePaint = ran_;
        }
        return false;
    }
    bool painted = false;
    bool ranBeforePaint = false;

private:
    const bool& ran_;
};

// The first paint is the program's: once a window of this run has painted (an earlier test, or
// this one repeated), the work runs at once, though never inline.
TEST(MainQueue, WorkAfterTheFirstPaintWaitsForAWindowToPaintThenRunsAtOnce)
{
    const bool firstOfTheRun = !first_paint_released();
    QWidget window;
    window.resize(200, 100);
    bool ran = false;
    PaintWatch watch(&window, ran);
    window.show();
    dispatch_after_first_paint([&] { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_TRUE(runUntil([&] { return ran; }));
    if (firstOfTheRun) {
        EXPECT_TRUE(watch.painted);
        EXPECT_FALSE(watch.ranBeforePaint);
    }
    EXPECT_TRUE(first_paint_released());

    bool ranLater = false;
    dispatch_after_first_paint([&] { ranLater = true; });
    EXPECT_FALSE(ranLater);
    EXPECT_TRUE(runUntil([&] { return ranLater; }));
}
