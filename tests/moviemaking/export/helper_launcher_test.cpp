// The helper task over real child processes: a shell started as a plain program (its script is
// one argument), and this test program started again as a helper that posts a notice.
#include "moviemaking/export/helper_launcher.h"

#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/notification_center.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "QUILL_TEST_NOTICE_CHILD";

// Run as a helper: post one notice with the movie path given in the environment, then exit.
const bool postsAsChild = [] {
    const char* movie = std::getenv(kChildVariable);
    if (!movie)
        return false;
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movie));
    CFDictionarySetValue(info.get(), CFSTR("movie_path"), path.get());
    NSDistributedNotificationCenter::defaultCenter()->postNotificationName(CFSTR("com.ostrell.export_done"), info.get(), true);
    _exit(0);
}();

// Records the end notices of tasks.
struct EndNotices {
    EndNotices()
    {
        token = NSNotificationCenter::defaultCenter()->addObserver(
            KQTaskDidTerminateNotification, nullptr, [this](const NSNotification& notice) {
                const auto* task = static_cast<const KQTask*>(notice.object());
                ended.push_back({task, task->terminationStatus()});
            });
    }
    ~EndNotices() { NSNotificationCenter::defaultCenter()->removeObserver(token); }
    // Long enough for a child that is this test program, slow to start under the sanitizers on a busy machine.
    bool waitFor(std::size_t count) { return testsupport::runUntil([&] { return ended.size() >= count; }, 60.0); }
    // The status of one task's end; ends of tasks that earlier tests left behind are not counted.
    std::optional<SInt32> waitForEndOf(const KQTask* task)
    {
        auto found = [&] { return std::find_if(ended.begin(), ended.end(), [&](const auto& end) { return end.first == task; }); };
        if (!testsupport::runUntil([&] { return found() != ended.end(); }, 60.0))
            return std::nullopt;
        return found()->second;
    }

    std::vector<std::pair<const KQTask*, SInt32>> ended;
    NSNotificationCenter::Token token;
};

class HelperLauncherTest : public testing::Test {
protected:
    HelperLauncherTest()
    {
        folder = fs::temp_directory_path() / ("helper-launcher-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    ~HelperLauncherTest() override { fs::remove_all(folder); }

    std::shared_ptr<KQTask> shell(const std::string& script, const std::vector<std::string>& arguments = {}, SInt32 priority = 0)
    {
        std::vector<std::string> all = {"-c", script};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return KQTask::launchedTaskWithLaunchPath_arguments_priority("/bin/sh", all, priority);
    }

    std::string read(const fs::path& path)
    {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    fs::path folder;
    EndNotices notices;
};

TEST_F(HelperLauncherTest, ArgumentsReachTheProgramUnchanged)
{
    const fs::path marker = folder / "ran";
    const std::vector<std::string> arguments = {
        "$(touch " + marker.string() + ")", "`touch " + marker.string() + "`", "two words", "line\nbreak",
        "\"quoted\" \\ 'single'", "*", "; touch " + marker.string(), "",
    };
    std::vector<std::string> withOutput = {(folder / "argv").string()};
    withOutput.insert(withOutput.end(), arguments.begin(), arguments.end());
    auto task = shell("out=$0; for a; do printf '%s\\0' \"$a\"; done > \"$out\"", withOutput);
    ASSERT_TRUE(task);
    ASSERT_TRUE(notices.waitFor(1));

    const std::string written = read(folder / "argv");
    std::vector<std::string> received;
    for (std::size_t start = 0, end; (end = written.find('\0', start)) != std::string::npos; start = end + 1)
        received.push_back(written.substr(start, end - start));
    EXPECT_EQ(received, arguments);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(task->terminationStatus(), 0);
}

TEST_F(HelperLauncherTest, TheHelpersOwnEndIsReportedOnceWithItsRealStatus)
{
    struct Case {
        const char* script;
        SInt32 status;
    };
    const Case cases[] = {
        {"exit 0", 0},
        {"exit 1", 1},
        {"exit 3", 3},
        {"kill -SEGV $$", KQTask::kStatusCrashOffset + 11},   // a crash is no success
        {"kill -KILL $$", KQTask::kStatusCrashOffset + 9},    // killed by someone else: not a cancel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        notices.ended.clear();
        auto task = shell(c.script);
        ASSERT_TRUE(task);
        EXPECT_TRUE(task->isRunning());
        EXPECT_EQ(task->terminationStatus(), KQTask::kStatusAskedWhileRunning);
        ASSERT_TRUE(notices.waitFor(1));
        testsupport::runUntil([] { return false; }, 0.2);
        ASSERT_EQ(notices.ended.size(), 1u);
        EXPECT_EQ(notices.ended[0].first, task.get());
        EXPECT_EQ(notices.ended[0].second, c.status);
        EXPECT_FALSE(task->isRunning());
    }
}

TEST_F(HelperLauncherTest, InterruptKillsOurChildAndReportsItOnce)
{
    auto task = shell("sleep 30");
    ASSERT_TRUE(task);
    const pid_t pid = task->processIdentifier();
    ASSERT_GT(pid, 0);
    task->interrupt();
    ASSERT_TRUE(notices.waitFor(1));
    testsupport::runUntil([] { return false; }, 0.3);
    ASSERT_EQ(notices.ended.size(), 1u);
    EXPECT_EQ(notices.ended[0].second, KQTask::kStatusKilled);
    task->interrupt();   // refused once ended: nothing is signalled again
    EXPECT_EQ(notices.ended.size(), 1u);
}

TEST_F(HelperLauncherTest, UniqueLaunchEndsOurEarlierRunOfTheSameProgram)
{
    auto first = shell("sleep 30");
    auto second = shell("exit 0");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(notices.waitFor(2));
    EXPECT_EQ(notices.ended[0].first, first.get());
    EXPECT_EQ(notices.ended[0].second, KQTask::kStatusKilled);
}

TEST_F(HelperLauncherTest, MissingProgramIsNotStartedAndPriorityIsLowered)
{
    EXPECT_FALSE(KQTask::launchedTaskWithLaunchPath_arguments("/nonexistent/Clipwright", {"a"}));

    errno = 0;
    const int ours = getpriority(PRIO_PROCESS, 0);
    auto task = shell("nice > \"$0\"", {(folder / "nice").string()}, 16);
    ASSERT_TRUE(task);
    ASSERT_TRUE(notices.waitFor(1));
    EXPECT_EQ(std::stoi(read(folder / "nice")), std::min(ours + 16, 19));
}

TEST_F(HelperLauncherTest, NoticesOfOurChildArriveBeforeItsEnd)
{
    std::vector<std::string> order;
    std::string movie;
    auto token = NSDistributedNotificationCenter::defaultCenter()->addObserver(
        CFSTR("com.ostrell.export_done"), [&](const NSNotification& notice) {
            order.push_back("notice");
            movie = CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("movie_path"))));
        });
    const KQTask* ours = nullptr;
    auto endToken = NSNotificationCenter::defaultCenter()->addObserver(
        KQTaskDidTerminateNotification, nullptr, [&](const NSNotification& notice) {
            if (notice.object() == ours)
                order.push_back("end");
        });

    setenv(kChildVariable, "/movies/a $(b).mov", 1);
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    auto task = KQTask::launchedTaskWithLaunchPath_arguments(self, {});
    unsetenv(kChildVariable);
    ours = task.get();
    const auto status = task ? notices.waitForEndOf(ours) : std::nullopt;
    // The observers write to this test's variables: they go before the test can end.
    NSDistributedNotificationCenter::defaultCenter()->removeObserver(token);
    NSNotificationCenter::defaultCenter()->removeObserver(endToken);
    ASSERT_TRUE(task);
    ASSERT_TRUE(status);

    EXPECT_EQ(order, (std::vector<std::string>{"notice", "end"}));
    EXPECT_EQ(movie, "/movies/a $(b).mov");
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(postsAsChild);
}

}  // namespace
