// The order of a run's records: a record is handed out only after the inputs it waits for have
// finished, the earlier place first among ready ones, every record exactly once; an input that
// closes a cycle is not waited for, so a run never stalls.
#include "scripting/script_run_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using Inputs = std::vector<std::vector<std::size_t>>;

// One worker taking records and finishing each at once; a record handed out twice ends the walk.
std::vector<std::size_t> handedOutAlone(const Inputs& inputs)
{
    KQScriptRunOrder order(inputs);
    std::vector<std::size_t> taken;
    while (taken.size() <= inputs.size()) {
        const std::optional<std::size_t> place = order.next();
        if (!place)
            break;
        taken.push_back(*place);
        order.finished(*place);
    }
    return taken;
}

}  // namespace

TEST(ScriptRunOrder, OneWorkerTakesEveryRecordOnceAfterItsInputs)
{
    struct Case {
        const char* name;
        Inputs inputs;
        std::vector<std::size_t> expected;
    };
    const std::vector<Case> cases = {
        {"no inputs: by place", {{}, {}, {}}, {0, 1, 2}},
        {"a chain read backwards", {{1}, {2}, {3}, {}}, {3, 2, 1, 0}},
        {"a chain read forwards", {{}, {0}, {1}, {2}}, {0, 1, 2, 3}},
        {"a diamond", {{1, 2}, {3}, {3}, {}}, {3, 1, 2, 0}},
        {"an input read twice", {{1, 1}, {}}, {1, 0}},
        {"a record reading itself", {{0}, {}}, {0, 1}},
        {"an input outside the run", {{7}, {}}, {0, 1}},
        {"two records reading each other", {{1}, {0}}, {1, 0}},
        {"a cycle of three beside a free record", {{1}, {2}, {0}, {}}, {2, 1, 0, 3}},
        {"no records", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(handedOutAlone(c.inputs), c.expected);
    }
}

TEST(ScriptRunOrder, ManyWorkersRunALongChainLinkAfterLinkAndAllStop)
{
    constexpr std::size_t kLinks = 300;
    Inputs inputs(kLinks);
    for (std::size_t place = 0; place + 1 < kLinks; ++place)
        inputs[place] = {place + 1};   // each link reads the next; the last one reads nothing
    KQScriptRunOrder order(inputs);
    std::vector<std::atomic<bool>> finished(kLinks);
    std::atomic<int> early{0};
    std::atomic<int> taken{0};
    std::vector<std::future<void>> workers;
    for (int w = 0; w < 8; ++w)
        workers.push_back(std::async(std::launch::async, [&] {
            while (const std::optional<std::size_t> place = order.next()) {
                if (*place + 1 < kLinks && !finished[*place + 1])
                    ++early;
                ++taken;
                finished[*place] = true;
                order.finished(*place);
            }
        }));
    for (auto& worker : workers)
        ASSERT_EQ(worker.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "a worker never stopped";
    EXPECT_EQ(taken, static_cast<int>(kLinks));
    EXPECT_EQ(early, 0);
}

TEST(ScriptRunOrder, AWaitingWorkerTakesARecordThatAnotherWorkerMadeReady)
{
    // Record 0 frees 1 and 2: the worker that finished 0 takes one, the waiting worker the other.
    KQScriptRunOrder order({{}, {0}, {0}});
    ASSERT_EQ(order.next(), std::optional<std::size_t>(0));
    auto waiting = std::async(std::launch::async, [&] { return order.next(); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    order.finished(0);
    const std::optional<std::size_t> mine = order.next();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const std::optional<std::size_t> theirs = waiting.get();
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(*mine + *theirs, 3u);
    EXPECT_EQ(order.next(), std::nullopt);
}
