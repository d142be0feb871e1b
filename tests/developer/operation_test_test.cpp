// The operation test: it lowers its own queue priority and idles 2 s of uptime, or until Escape.
#include "developer/operation_test.h"

#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

TEST(OperationTest, IdlesAtLowPriorityForTwoSecondsOrUntilEscape)
{
    // Each look at Escape lets half a second pass.
    struct Case {
        int escapeAtLook;   // 0: never held
        int looks;
        double seconds;
    } const cases[] = {{0, 4, 2.0}, {1, 1, 0.5}, {3, 3, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escapeAtLook);
        testsupport::ScopedFakeClock clock;
        const double start = clock.uptimeSeconds();
        ns_Operation_test_procedure operation("passed");
        EXPECT_EQ(operation.passed_nsStr(), "passed");
        EXPECT_EQ(operation.queuePriority(), 0);
        int looks = 0;
        operation.main([&] {
            clock.advance(0.5);
            return ++looks == c.escapeAtLook;
        });
        EXPECT_EQ(looks, c.looks);
        EXPECT_DOUBLE_EQ(clock.uptimeSeconds() - start, c.seconds);
        EXPECT_EQ(operation.queuePriority(), ns_Operation_test_procedure::kLowQueuePriority);
    }
}

}  // namespace
