// The dependency graph refuses edges that would close a cycle; the dispatch manager runs blocks on
// queues of their own within its bound, in arrival order, runs nested work inline and reports once.
#include "scripting/script_dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Hears the manager's completion report and lets a test wait for it.
class FinishWaiter : public KQDispatchManagerDelegate {
public:
    void dispatchManagerDidFinish(KQDispatchManager&) override
    {
        std::lock_guard lock(mutex_);
        ++reports_;
        heard_.notify_all();
    }
    int waitForReport()
    {
        std::unique_lock lock(mutex_);
        heard_.wait(lock, [this] { return reports_ > 0; });
        return reports_;
    }
    int reports()
    {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    std::mutex mutex_;
    std::condition_variable heard_;
    int reports_ = 0;
};

// Holds blocks until opened.
class Gate {
public:
    void pass()
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace

TEST(ScriptDispatch, GraphRefusesEveryEdgeThatClosesACycle)
{
    int a = 0, b = 0, c = 0;
    KQDirectedAcyclicGraph graph;
    EXPECT_FALSE(graph.addObject(&a, &a));
    EXPECT_NE(graph.vertexWithObject(&a), nullptr);   // the vertex stays, without an edge

    EXPECT_TRUE(graph.addObject(&a, &b));
    EXPECT_TRUE(graph.addObject(&b, &c));
    EXPECT_FALSE(graph.addObject(&c, &a));
    EXPECT_FALSE(graph.addObject(&b, &a));
    EXPECT_TRUE(graph.addObject(&a, &c));

    graph.removeEdgeForObject(&a, &b);
    EXPECT_TRUE(graph.addObject(&b, &a));

    EXPECT_FALSE(graph.addObject(nullptr, &a));
    EXPECT_FALSE(graph.addObject(&a, nullptr));
    int unknown = 0;
    graph.removeEdgeForObject(&unknown, &a);   // no vertex: nothing changes
    EXPECT_EQ(graph.vertexWithObject(&unknown), nullptr);
}

TEST(ScriptDispatch, AnEdgeAddedTwiceGoesWithOneRemoval)
{
    int a = 0, b = 0;
    KQDirectedAcyclicGraph graph;
    EXPECT_TRUE(graph.addObject(&a, &b));
    EXPECT_TRUE(graph.addObject(&a, &b));
    graph.removeEdgeForObject(&a, &b);
    EXPECT_FALSE(graph.vertexWithObject(&a)->canReachVertex(graph.vertexWithObject(&b)));
    EXPECT_EQ(graph.vertexWithObject(&a)->description(), "");
    EXPECT_TRUE(graph.addObject(&b, &a));
    EXPECT_NE(graph.vertexWithObject(&b)->description().find("\tedge "), std::string::npos);
}

TEST(ScriptDispatch, TheBoundMustLieBetweenOneAnd256)
{
    EXPECT_EQ(KQDispatchManager::initWithMaximumSimultaneousScripts(0), nullptr);
    EXPECT_EQ(KQDispatchManager::initWithMaximumSimultaneousScripts(257), nullptr);
    const auto manager = KQDispatchManager::initWithMaximumSimultaneousScripts(256);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->maximumSimultaneousScripts(), 256u);
    EXPECT_FALSE(manager->allBlocksAdded());
}

TEST(ScriptDispatch, OneSlotRunsBlocksInSubmissionOrderAndReportsOnceAfterTheLast)
{
    FinishWaiter waiter;
    auto manager = KQDispatchManager::initWithMaximumSimultaneousScripts(1);
    manager->setDelegate(&waiter);
    Gate gate;
    std::mutex orderMutex;
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        manager->execute([&, i] {
            gate.pass();
            std::lock_guard lock(orderMutex);
            order.push_back(i);
        });
    EXPECT_EQ(manager->dispatches().size(), 1u);
    EXPECT_EQ(manager->pendingCount(), 2u);
    manager->setAllBlocksAdded(true);
    EXPECT_EQ(waiter.reports(), 0);   // work is still running
    gate.open();
    EXPECT_EQ(waiter.waitForReport(), 1);
    manager.reset();   // waits for the last queue to end
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(waiter.reports(), 1);
}

TEST(ScriptDispatch, NoMoreThanTheBoundRunAtOnceAndEachOnAQueueOfItsOwn)
{
    FinishWaiter waiter;
    auto manager = KQDispatchManager::initWithMaximumSimultaneousScripts(2);
    manager->setDelegate(&waiter);
    Gate gate;
    std::atomic<int> running = 0, most = 0, done = 0;
    std::mutex idsMutex;
    std::vector<std::thread::id> queues;
    for (int i = 0; i < 6; ++i)
        manager->execute([&] {
            const int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            {
                std::lock_guard lock(idsMutex);
                queues.push_back(std::this_thread::get_id());
            }
            gate.pass();
            --running;
            ++done;
        });
    EXPECT_EQ(manager->dispatches().size(), 2u);
    EXPECT_EQ(manager->pendingCount(), 4u);
    gate.open();
    manager->setAllBlocksAdded(true);
    waiter.waitForReport();
    manager.reset();
    EXPECT_EQ(done, 6);
    EXPECT_LE(most, 2);
    EXPECT_NE(queues[0], std::this_thread::get_id());
    EXPECT_NE(queues[0], queues[1]);
}

TEST(ScriptDispatch, NestedWorkRunsInlineEvenWhenEverySlotIsTaken)
{
    FinishWaiter waiter;
    auto manager = KQDispatchManager::initWithMaximumSimultaneousScripts(1);
    manager->setDelegate(&waiter);
    std::thread::id outer, inner;
    bool innerRanBeforeReturn = false;
    manager->execute([&] {
        outer = std::this_thread::get_id();
        bool innerDone = false;
        manager->execute([&] {
            inner = std::this_thread::get_id();
            innerDone = true;
        });
        innerRanBeforeReturn = innerDone;
    });
    manager->setAllBlocksAdded(true);
    waiter.waitForReport();
    manager.reset();
    EXPECT_TRUE(innerRanBeforeReturn);
    EXPECT_EQ(inner, outer);
}

TEST(ScriptDispatch, DeclaringAllWorkAddedWithNothingRunningReportsAtOnce)
{
    FinishWaiter waiter;
    auto manager = KQDispatchManager::initWithMaximumSimultaneousScripts(32);
    manager->setDelegate(&waiter);
    manager->setAllBlocksAdded(true);
    EXPECT_EQ(waiter.reports(), 1);
}
