#include "platform/appkit/services/task.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::runTask;
using platform::TaskRequest;
using platform::TaskResult;

TEST(Task, RunsProgramsWithArgumentLists)
{
    struct Case {
        TaskRequest request;
        std::string output;
        std::string errorOutput;
        int exitStatus;
    };
    const Case cases[] = {
        // Each argument arrives whole, and shell syntax stays text.
        {{"printf", {"%s|", "a b", "$(id)", "x;y", "*"}}, "a b|$(id)|x;y|*|", "", 0},
        {{"sh", {"-c", "echo out; echo err >&2; exit 3"}}, "out\n", "err\n", 3},
        {{"/bin/echo", {"hi"}}, "hi\n", "", 0},
    };
    for (const Case& c : cases) {
        TaskResult result = runTask(c.request);
        SCOPED_TRACE(c.request.program);
        EXPECT_TRUE(result.launched);
        EXPECT_FALSE(result.timedOut);
        EXPECT_FALSE(result.outputTruncated);
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.errorOutput, c.errorOutput);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
    }
}

TEST(Task, ReportsProgramsThatCannotStart)
{
    for (const TaskRequest& request : {TaskRequest{"", {}}, TaskRequest{"quillmatch-no-such-program", {}},
                                       TaskRequest{"/dev/null", {}}}) {
        TaskResult result = runTask(request);
        EXPECT_FALSE(result.launched) << request.program;
        EXPECT_EQ(result.exitStatus, -1);
    }
}

TEST(Task, KillsProgramsThatRunTooLong)
{
    TaskResult result = runTask({"sleep", {"30"}, 0.2});
    EXPECT_TRUE(result.launched);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitStatus, -1);
}

TEST(Task, KeepsOutputWithinTheLimit)
{
    TaskResult endless = runTask({"yes", {}, 60, 1000});
    EXPECT_TRUE(endless.outputTruncated);
    EXPECT_FALSE(endless.timedOut);
    EXPECT_EQ(endless.output.size(), 1000u);
    EXPECT_EQ(endless.exitStatus, -1);

    TaskResult exact = runTask({"printf", {"12345"}, 60, 5});
    EXPECT_FALSE(exact.outputTruncated);
    EXPECT_EQ(exact.output, "12345");
    EXPECT_EQ(exact.exitStatus, 0);
}

TEST(Task, RunsOffTheMainThread)
{
    TaskResult result;
    std::thread worker([&] { result = runTask({"printf", {"worker"}}); });
    worker.join();
    EXPECT_EQ(result.output, "worker");
    EXPECT_EQ(result.exitStatus, 0);
}

}  // namespace
