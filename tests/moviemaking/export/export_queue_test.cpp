// The export queue with a scripted processor, a launcher that starts nothing, scripted free space
// and waits that the test fires by hand; the export list is a private one.
#include "moviemaking/export/services.h"
#include "moviemaking/export/export_queue.h"

#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_options.h"
#include "moviemaking/export/package_members.h"
#include "movie/qtmovie_tracks.h"
#include "movie/timecode.h"
#include "platform/media/movie_timecode.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "support/environment.h"
#include "support/kill_at_steps.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

struct Launch {
    std::string program;
    std::vector<std::string> arguments;
    SInt32 priority;
    std::shared_ptr<KQTask> task;
};

class ExportQueueTest : public testing::Test {
protected:
    ExportQueueTest()
    {
        folder_ = fs::temp_directory_path() / ("export-queue-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        fs::create_directories(folder_);
        ExportQueueEnvironment environment;
        environment.idleOfOneCore = [this] {
            ++samples;
            return idle;
        };
        environment.launch = [this](const std::string& program, const std::vector<std::string>& arguments, SInt32 priority) {
            if (launchFails)
                return std::shared_ptr<KQTask>();
            if (!helperScript.empty()) {
                auto task = KQTask::launchedTaskWithLaunchPath_arguments_priority(helperScript, arguments, priority);
                launches.push_back({program, arguments, priority, task});
                return task;
            }
            auto task = KQTask::task();
            task->setLaunchPath(program);
            task->setLaunched(true);
            launches.push_back({program, arguments, priority, task});
            return task;
        };
        environment.freeSpace = [this](const std::string& path) {
            auto found = freeSpace.find(fs::path(path).parent_path().string());
            return found == freeSpace.end() ? SInt64(1) << 40 : found->second;
        };
        environment.sourceNotReady = [this](const std::string& path) { return notReady.count(path) != 0; };
        environment.capturing = [this] { return capturing; };
        environment.helperPath = [this](const std::string& name) { return helpersMissing ? "" : "/helpers/" + name; };
        environment.after = [this](double seconds, std::function<void()> then) { waits.push_back({seconds, std::move(then)}); };
        environment.keepAwake = [] {};
        queue_ = std::make_unique<clipwright_controller_WX>(std::move(environment), &list);
    }

    ~ExportQueueTest() override
    {
        queue_.reset();
        fs::remove_all(folder_);
    }

    std::string file(const std::string& name, bool create = false)
    {
        const std::string path = (folder_ / name).string();
        if (create)
            std::ofstream(path) << "bytes";
        return path;
    }

    UInt32 newExport(const std::string& exportPath)
    {
        const std::string options = file(exportPath + ".plist", true);
        return list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
            file(exportPath), file("source.mov"), options, true, true);
    }

    // Queues one movie export of the id from source to target.
    void queueExport(UInt32 id, const std::string& source, const std::string& target, std::function<void()> finish = nullptr)
    {
        queue_->clipwright_to_path_export_id_options_path_finishBlock(file(source, true), file(target), id,
                                                                      file("options.plist", true), std::move(finish));
    }

    // Ends the running helper the way the launcher reports it, and lets the run loop deliver it.
    void endHelper(SInt32 status)
    {
        ASSERT_FALSE(launches.empty());
        auto task = launches.back().task;
        if (status == KQTask::kStatusKilled) {
            task->killProcess(9);
        } else {
            task->setLaunched(false);
            task->exportCompleted(status);
        }
        testsupport::runUntil([&] { return queue_->export_task() != task; }, 2.0);
    }

    // Fires the waits scheduled so far.
    void fireWaits()
    {
        auto due = std::move(waits);
        waits.clear();
        for (auto& [seconds, then] : due)
            then();
    }

    bool waitsFor(double seconds) const
    {
        return std::any_of(waits.begin(), waits.end(), [seconds](const auto& wait) { return wait.first == seconds; });
    }

    std::string rowText(UInt32 id) { return list.row(id)->text; }

    clipwright_controller_WX& queue() { return *queue_; }

    double idle = 50;   // percent of one core
    int samples = 0;
    bool capturing = false;
    bool helpersMissing = false;
    bool launchFails = false;
    std::string helperScript;   // when set, helpers are real processes running this program
    std::vector<Launch> launches;
    std::map<std::string, SInt64> freeSpace;
    std::set<std::string> notReady;
    std::vector<std::pair<double, std::function<void()>>> waits;
    NSWindowController_mutliple_progress_WX list;

private:
    static inline int count_ = 0;
    fs::path folder_;
    std::unique_ptr<clipwright_controller_WX> queue_;
};

TEST(ExportQueueIdle, IdleShareOfTwoReadingsLeavesNiceOut)
{
    struct Case {
        clipwright_controller_WX::CpuTicks previous, now;
        SInt32 share;
    };
    const Case cases[] = {
        {{100, 100, 100}, {150, 150, 200}, 50},   // 50 user, 50 system, 100 idle
        {{0, 0, 0}, {1, 1, 98}, 98},
        {{10, 10, 10}, {10, 10, 10}, 0},          // no time passed: the sum counts as 1
        {{0, 0, 0}, {97, 0, 3}, 3},
        {{0, 0, 0}, {2, 0, 1}, 33},               // rounded
    };
    for (const auto& c : cases)
        EXPECT_EQ(clipwright_controller_WX::idleShare(c.previous, c.now), c.share);

    auto ticks = clipwright_controller_WX::parseCpuTicks("cpu  10 999 20 30 40 0 0\ncpu0 1 2 3 4\n");
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->user, 10u);
    EXPECT_EQ(ticks->system, 20u);
    EXPECT_EQ(ticks->idle, 30u);
    EXPECT_FALSE(clipwright_controller_WX::parseCpuTicks("intr 1 2 3\n"));
    EXPECT_GE(clipwright_controller_WX::cpu_usage_idle(), 0);
    EXPECT_LE(clipwright_controller_WX::cpu_usage_idle(), 100);
}

// The load is judged per core: on eight cores, 1 % of the machine idle is 8 % of one core, room
// enough for the helper, where the share of the whole machine says busy.
TEST(ExportQueueIdle, IdleIsJudgedPerCore)
{
    std::string stat = "cpu  792 40 0 8 0 0\n";
    for (int core = 0; core < 8; ++core)
        stat += "cpu" + std::to_string(core) + " 99 5 0 1 0 0\n";
    stat += "intr 1 2\n";
    const auto ticks = clipwright_controller_WX::parseCpuTicks(stat);
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->cores, 8u);
    const clipwright_controller_WX::CpuTicks start{0, 0, 0, 8};
    EXPECT_EQ(clipwright_controller_WX::idleShare(start, *ticks), 1);
    EXPECT_DOUBLE_EQ(clipwright_controller_WX::idleShareOfOneCore(start, *ticks), 8.0);
    EXPECT_DOUBLE_EQ(clipwright_controller_WX::idleShareOfOneCore({0, 0, 0, 1}, {50, 0, 50, 1}), 50.0);
    EXPECT_EQ(clipwright_controller_WX::parseCpuTicks("cpu 1 2 3 4\n")->cores, 1u);
    EXPECT_GE(clipwright_controller_WX::idle_of_one_core(), 0);
}

TEST_F(ExportQueueTest, BusyProcessorPutsTheStartOffASecondAtATime)
{
    idle = 5;
    const UInt32 id = newExport("a.mp4");
    queueExport(id, "a.mov", "a.mp4");
    for (int delay = 1; delay <= 6; ++delay) {
        EXPECT_TRUE(launches.empty());
        EXPECT_TRUE(queue().do_not_export());
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_EQ(waits.front().first, 1.0);
        EXPECT_EQ(queue().delay_count(), delay);
        // Told only after more than five waits in a row.
        EXPECT_EQ(rowText(id) == "Delayed. Not enough CPU.", delay > 5);
        queue().do_export();   // a start while the wait runs does nothing
        EXPECT_EQ(waits.size(), 1u);
        if (delay < 6)
            fireWaits();
    }
    idle = 6;
    fireWaits();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(queue().delay_count(), 0);
    EXPECT_FALSE(list.row(id)->waiting);
}

// The processor check may put a start off but never starve it: after kMostBusyWaits waits in a row
// the export starts although the machine stays busy, and the next job is judged afresh.
TEST_F(ExportQueueTest, BusyProcessorDelaysAStartForAtMostTheCap)
{
    idle = 0;
    const UInt32 id = newExport("a.mp4");
    queueExport(id, "a.mov", "a.mp4");
    queueExport(id, "b.mov", "b.mp4");
    for (SInt32 wait = 1; wait < clipwright_controller_WX::kMostBusyWaits; ++wait)
        fireWaits();
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(rowText(id), "Delayed. Not enough CPU.");
    fireWaits();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(queue().delay_count(), 0);
    EXPECT_EQ(rowText(id), "Starting export");
    EXPECT_FALSE(list.row(id)->waiting);

    endHelper(0);
    EXPECT_EQ(launches.size(), 1u);   // the next job waits again
    EXPECT_EQ(queue().delay_count(), 1);
}

// Only the start of a helper waits for the processor: a cancel or the end of an export is done at
// once on a busy machine.
TEST_F(ExportQueueTest, JobsWithoutHelperDoNotWaitForTheProcessor)
{
    idle = 0;
    const UInt32 ended = newExport("a.mp4");
    list.add_export(ended);
    queue().end_export_with_export_id(ended);
    EXPECT_EQ(rowText(ended), "Export completed");
    const UInt32 cancelled = newExport("b.mp4");
    queueExport(cancelled, "b.mov", "b.mp4");
    EXPECT_EQ(queue().delay_count(), 1);
    list.cancel_progress(cancelled);
    fireWaits();   // the second of the running wait
    EXPECT_EQ(rowText(cancelled), "Cancelled and deleted");
    EXPECT_TRUE(queue().export_list().empty());
    EXPECT_TRUE(launches.empty());
}

// A delayed export starts from its row: its job goes before the export queued ahead of it, and no
// job of it waits for the processor again; the other export keeps waiting.
TEST_F(ExportQueueTest, DelayedExportStartsFromItsRow)
{
    idle = 0;
    const UInt32 first = newExport("a.mp4");
    const UInt32 second = newExport("b.mp4");
    queueExport(first, "a.mov", "a.mp4");
    queueExport(second, "b.mov", "b.mp4");
    queueExport(second, "c.mov", "c.mp4");
    list.start_export_now(second);   // not delayed yet: nothing to start
    for (int wait = 0; wait < 6; ++wait)
        fireWaits();
    ASSERT_TRUE(list.row(second)->startShown);
    EXPECT_TRUE(launches.empty());

    list.start_export_now(second);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments[0], file("b.mov"));
    EXPECT_EQ(rowText(second), "Starting export");
    EXPECT_FALSE(list.row(second)->startShown);
    EXPECT_FALSE(list.row(first)->startShown);
    fireWaits();   // the wait that ran ends without effect
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_FALSE(queue().do_not_export());

    endHelper(0);
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].arguments[0], file("c.mov"));
    endHelper(0);
    EXPECT_EQ(launches.size(), 2u);   // the first export still waits for the processor
    EXPECT_TRUE(queue().do_not_export());
}

TEST_F(ExportQueueTest, ExportsRunOneAtATimeWithTheirPathsAsArguments)
{
    const UInt32 first = newExport("a.mp4");
    const UInt32 second = newExport("b.mp4");
    std::vector<std::string> finished;
    queueExport(first, "a.mov", "a.mp4", [&] { finished.push_back("a"); });
    queueExport(second, "b.mov", "b.mp4", [&] { finished.push_back("b"); });
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, "/helpers/Clipwright");
    EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{file("a.mov"), file("a.mp4"), file("options.plist")}));
    EXPECT_EQ(launches[0].priority, 16);
    EXPECT_EQ(rowText(first), "Starting export");
    EXPECT_TRUE(queue().export_list().front().exporting);

    capturing = true;   // a capture lowers the next helper further and spaces the starts
    endHelper(0);
    EXPECT_EQ(finished, std::vector<std::string>{"a"});
    EXPECT_EQ(list.row(first)->finishedMovies, 1);
    ASSERT_EQ(launches.size(), 1u);
    fireWaits();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].priority, 20);
    endHelper(0);
    EXPECT_EQ(finished, (std::vector<std::string>{"a", "b"}));

    queue().end_export_with_export_id(first);
    fireWaits();   // the second's completion spaced the next start
    EXPECT_EQ(rowText(first), "Export completed");
    EXPECT_TRUE(queue().export_list().empty());
}

TEST_F(ExportQueueTest, HelperThatFailsOrCrashesFailsItsJob)
{
    for (SInt32 status : {1, 2, KQTask::kStatusCrashOffset + 11}) {
        SCOPED_TRACE(status);
        launches.clear();
        const UInt32 id = newExport("fail.mp4");
        bool finishCalled = false;
        queueExport(id, "f.mov", "fail.mp4", [&] { finishCalled = true; });
        std::ofstream(file("fail.mp4")) << "earlier";   // the helper writes aside, never here
        ASSERT_EQ(launches.size(), 1u);
        std::vector<std::string> terminated;
        auto token = NSNotificationCenter::defaultCenter()->addObserver(
            CFSTR("export_terminated"), nullptr, [&](const NSNotification&) { terminated.push_back("job"); });
        endHelper(status);
        NSNotificationCenter::defaultCenter()->removeObserver(token);

        EXPECT_FALSE(finishCalled);
        EXPECT_EQ(terminated.size(), 1u);
        EXPECT_TRUE(queue().export_list().empty());   // not retried
        EXPECT_TRUE(fs::exists(file("fail.mp4")));   // the file the export would have replaced stays
        queue().end_export_with_export_id(id);
        EXPECT_TRUE(list.row(id)->failed);
        EXPECT_NE(rowText(id), "Export completed");
        EXPECT_EQ(rowText(id).rfind("Export failed", 0), 0u) << rowText(id);
    }
}

TEST_F(ExportQueueTest, HelperThatCannotStartFailsItsJobOnce)
{
    const std::pair<bool*, const char*> cases[] = {
        {&helpersMissing, "Export failed: the export program was not found"},
        {&launchFails, "Export failed: the export program could not be started"},
    };
    for (const auto& [flag, text] : cases) {
        *flag = true;
        const UInt32 id = newExport("a.mp4");
        queueExport(id, "a.mov", "a.mp4");
        queue().end_export_with_export_id(id);
        EXPECT_EQ(rowText(id), text);
        EXPECT_TRUE(queue().export_list().empty());
        *flag = false;
    }
}

TEST_F(ExportQueueTest, FullDriveLetsAnExportToAnotherDriveGoFirst)
{
    const UInt32 full = newExport("full/a.mp4");
    const UInt32 other = newExport("b.mp4");
    fs::create_directories(file("full"));
    freeSpace[file("full")] = 0;
    idle = 0;   // hold the queue while both are queued
    queueExport(full, "a.mov", "full/a.mp4");
    queueExport(other, "b.mov", "b.mp4");
    idle = 50;
    fireWaits();
    EXPECT_EQ(rowText(full), "Drive is full");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments[1], file("b.mp4"));

    endHelper(0);
    // Alone in the list now: it waits ten seconds, blocking starts, and looks again.
    EXPECT_TRUE(launches.size() == 1u && queue().do_not_export());
    EXPECT_TRUE(waitsFor(10.0));
    freeSpace.clear();
    fireWaits();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_FALSE(list.row(full)->waiting);
}

TEST_F(ExportQueueTest, SourceStillBeingWrittenIsLookedAtEveryFiveSeconds)
{
    const UInt32 id = newExport("a.mp4");
    notReady.insert(file("a.mov"));
    queueExport(id, "a.mov", "a.mp4");
    EXPECT_TRUE(launches.empty());
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits.front().first, 5.0);
    EXPECT_FALSE(queue().do_not_export());
    notReady.clear();
    fireWaits();
    EXPECT_EQ(launches.size(), 1u);
}

TEST_F(ExportQueueTest, CancellingTheRunningExportKillsItsHelperThenDeletesItsFiles)
{
    const UInt32 id = newExport("a.mp4");
    const UInt32 next = newExport("b.mp4");
    queueExport(id, "a.mov", "a.mp4");
    queueExport(id, "a2.mov", "a2.mp4");
    queueExport(next, "b.mov", "b.mp4");
    std::ofstream(file("a.mp4")) << "partial";
    const std::string options = *list.get_compression_options_path_with_export_id(id);
    ASSERT_TRUE(fs::exists(options));

    list.cancel_progress(id);
    EXPECT_EQ(launches[0].task->doKillSignal(), 9);   // the helper is killed, not waited for
    EXPECT_EQ(queue().export_list().size(), 3u);       // running job, cancel job, the other export
    endHelper(KQTask::kStatusKilled);

    EXPECT_FALSE(fs::exists(file("a.mp4")));
    EXPECT_FALSE(fs::exists(options));
    EXPECT_TRUE(fs::exists(file("a.mov")));   // the source is never touched
    EXPECT_EQ(rowText(id), "Cancelled and deleted");
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].arguments[0], file("b.mov"));
}

// A helper that leaves its unfinished movie beside the export, as the export program does while it
// writes, and then runs until it is killed.
TEST_F(ExportQueueTest, AHelperThatDiesOrIsCancelledLeavesNoneOfItsFilesAndNothingElseGoes)
{
    helperScript = file("helper.sh");
    std::ofstream(helperScript) << "#!/bin/sh\n"
                                   ": > \"$(dirname \"$2\")/.$(basename \"$2\").$$.0.part\"\n"
                                   "exec sleep 60\n";
    fs::permissions(helperScript, fs::perms::owner_all);
    const std::string othersUnfinished = file(".a.mp4." + std::to_string(getpid()) + ".0.part", true);   // a live process's
    const std::string earlierExport = file("a.mp4", true);   // what the export would replace
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "killed from outside");
        launches.clear();
        const UInt32 id = newExport("a.mp4");
        queueExport(id, "a.mov", "a.mp4");
        ASSERT_EQ(launches.size(), 1u);
        const pid_t helper = launches[0].task->processIdentifier();
        const std::string unfinished = file(".a.mp4." + std::to_string(helper) + ".0.part");
        ASSERT_TRUE(testsupport::runUntil([&] { return fs::exists(unfinished); }, 10));
        if (cancel)
            list.cancel_progress(id);
        else
            ASSERT_EQ(kill(helper, SIGKILL), 0);
        ASSERT_TRUE(testsupport::runUntil([&] { return !queue().export_task(); }, 10));

        EXPECT_FALSE(fs::exists(unfinished));
        EXPECT_TRUE(fs::exists(othersUnfinished));
        EXPECT_TRUE(fs::exists(file("a.mov")));
        if (!cancel) {
            EXPECT_TRUE(fs::exists(earlierExport)) << "not the helper's work";
            EXPECT_EQ(rowText(id), "Export failed: the export program crashed");
        }
    }
}

TEST_F(ExportQueueTest, AFullDriveIsNamedWithTheExportsFile)
{
    const UInt32 id = newExport("a.mp4");
    queueExport(id, "a.mov", "a.mp4");
    endHelper(kExportDiskFullStatus);
    EXPECT_EQ(rowText(id), "Export failed: the disk is full: \u201Ca.mp4\u201D could not be written");
}

TEST_F(ExportQueueTest, CancellingAQueuedExportWaitsForTheRunningOne)
{
    const UInt32 running = newExport("a.mp4");
    const UInt32 queued = newExport("b.mp4");
    queueExport(running, "a.mov", "a.mp4");
    queueExport(queued, "b.mov", "b.mp4");
    std::ofstream(file("b.mp4")) << "old";
    list.cancel_progress(queued);
    EXPECT_EQ(launches[0].task->doKillSignal(), 0);
    EXPECT_TRUE(fs::exists(file("b.mp4")));
    endHelper(0);
    EXPECT_FALSE(fs::exists(file("b.mp4")));
    EXPECT_EQ(rowText(queued), "Cancelled and deleted");
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_TRUE(queue().export_list().empty());
}

// Every list posts its rows' Cancel and Pause to every queue; a queue beside this one (the
// program's own, with rows of the same ids) leaves them to the queue of their list.
TEST_F(ExportQueueTest, AnotherListsCancelAndPauseAreLeftToItsOwnQueue)
{
    NSWindowController_mutliple_progress_WX otherList;
    clipwright_controller_WX other(ExportQueueEnvironment::standard(), &otherList);
    const fs::path otherFolder = file("other");
    fs::create_directories(otherFolder);
    for (const char* name : {"a.mp4", "b.mp4"})
        otherList.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
            (otherFolder / name).string(), file("source.mov"), "", true, true);

    const UInt32 running = newExport("a.mp4");
    const UInt32 queued = newExport("b.mp4");
    queueExport(running, "a.mov", "a.mp4");
    queueExport(queued, "b.mov", "b.mp4");
    std::ofstream(file("b.mp4")) << "old";
    list.pause_progress(running, true);
    list.cancel_progress(queued);
    EXPECT_TRUE(fs::exists(file("b.mp4"))) << "deleted before the running export ended";
    EXPECT_TRUE(other.export_list().empty());
    EXPECT_TRUE(other.pause_list().empty());
    for (UInt32 id : {running, queued})
        EXPECT_EQ(otherList.row(id)->text, "Waiting...") << id;
    EXPECT_EQ(queue().pause_list(), std::vector<UInt32>{running});
    endHelper(0);
    EXPECT_FALSE(fs::exists(file("b.mp4")));
}

TEST_F(ExportQueueTest, PausedExportIsPassedOverUntilResumed)
{
    const UInt32 paused = newExport("a.mp4");
    const UInt32 other = newExport("b.mp4");
    queueExport(paused, "a.mov", "a.mp4");
    list.pause_progress(paused, true);   // the running helper goes on
    queueExport(paused, "a2.mov", "a2.mp4");
    queueExport(other, "b.mov", "b.mp4");
    endHelper(0);
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].arguments[0], file("b.mov"));
    EXPECT_EQ(rowText(paused), "Paused");
    endHelper(0);
    EXPECT_EQ(launches.size(), 2u);   // idle until resumed
    list.pause_progress(paused, false);
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[2].arguments[0], file("a2.mov"));
}

TEST_F(ExportQueueTest, ProgressOfTheRunningMovieReachesTheListAndIsRelayed)
{
    const UInt32 id = newExport("a.mp4");
    queueExport(id, "a.mov", "a.mp4");
    queueExport(id, "a2.mov", "a2.mp4");
    std::vector<double> relayed;
    auto token = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("com.ostrell.progress_info"), nullptr, [&](const NSNotification& notice) {
            auto info = static_cast<CFDictionaryRef>(notice.object());
            double percent = -1;
            CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(info, CFSTR("export_percent"))),
                             kCFNumberFloat64Type, &percent);
            relayed.push_back(percent);
        });
    auto post = [](const std::string& movie, double percent) {
        auto info = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movie));
        auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &percent));
        CFDictionarySetValue(info.get(), CFSTR("movie_path"), path.get());
        CFDictionarySetValue(info.get(), CFSTR("percent"), number.get());
        NSDistributedNotificationCenter::defaultCenter()->postNotificationName(CFSTR("com.ostrell.export_progress"), info.get());
    };
    post(file("a2.mov"), 0.9);   // not the running movie
    post(file("a.mov"), 0.5);
    testsupport::runUntil([&] { return !relayed.empty(); }, 2.0);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_DOUBLE_EQ(relayed[0], 25.0);   // half of the first of two movies
    EXPECT_DOUBLE_EQ(list.row(id)->moviePercent, 0.5);
}

std::vector<Fixed> g_heardFractions;
OSErr g_progressAnswer = 0;

OSErr hearProgress(Movie, SInt16 message, SInt16, Fixed fraction, long reference)
{
    if (message == movieProgressUpdatePercent && reference == 7)
        g_heardFractions.push_back(fraction);
    return g_progressAnswer;
}

// A progress procedure hears the running export's fraction done; answering the cancel code cancels
// that export as its Cancel button would, and once nothing is left the procedure is finished with.
TEST_F(ExportQueueTest, AProgressProcedureFollowsTheRunningExportAndCanStopIt)
{
    const UInt32 id = newExport("a.mp4");
    queueExport(id, "a.mov", "a.mp4");
    queueExport(id, "a2.mov", "a2.mp4");
    g_heardFractions.clear();
    g_progressAnswer = 0;
    int finished = 0;
    queue().setProgressProcedure(hearProgress, 7, [&] { ++finished; });
    const auto post = [this](double percent) {
        auto info = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(info.get(), CFSTR("movie_path"), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file("a.mov"))).get());
        CFDictionarySetValue(info.get(), CFSTR("percent"),
                             CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &percent)).get());
        NSDistributedNotificationCenter::defaultCenter()->postNotificationName(CFSTR("com.ostrell.export_progress"), info.get());
        const size_t before = g_heardFractions.size();
        testsupport::runUntil([before] { return g_heardFractions.size() > before; }, 2.0);
    };
    post(0.5);
    ASSERT_EQ(g_heardFractions.size(), 1u);
    EXPECT_EQ(g_heardFractions[0], 16384);   // a quarter: half of the first of two movies
    EXPECT_EQ(launches[0].task->doKillSignal(), 0) << "going on";

    g_progressAnswer = kMovieProgressCancelled;
    post(0.6);
    EXPECT_EQ(launches[0].task->doKillSignal(), 9);
    EXPECT_EQ(finished, 0);
    endHelper(KQTask::kStatusKilled);
    EXPECT_EQ(rowText(id), "Cancelled and deleted");
    EXPECT_TRUE(queue().export_list().empty());
    EXPECT_EQ(finished, 1);
    const UInt32 later = newExport("b.mp4");
    queue().end_export_with_export_id(later);
    EXPECT_EQ(finished, 1) << "the procedure was forgotten";
}

TEST_F(ExportQueueTest, JobsOfNoKnownKindAreDroppedAndEndsCompleteTheirExport)
{
    const UInt32 id = newExport("a.mp4");
    queue().end_export_with_export_id(id);
    EXPECT_TRUE(queue().export_list().empty());
    EXPECT_EQ(rowText(id), "Export completed");
    // A cancel with nothing to delete still tells the list.
    const UInt32 other = newExport("b.mp4");
    queue().export_cancelled_with_export_id_remove_compression_options_remove_export_path(other, std::nullopt, std::nullopt);
    EXPECT_EQ(rowText(other), "Cancelled and deleted");
    EXPECT_TRUE(launches.empty());
}

// A test pattern movie at plain, and a flattened copy of it with the timecode 10:20:30:05 at timed.
void writeTimecodeMovies(const std::string& plain, const std::string& timed)
{
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(plain, {32, 32, 10, 20}));
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath(plain, &movie), noErr);
    const CFRef<QTMovie*> source = CFRef<QTMovie*>::adopt(new QTMovie(movie, plain));
    ASSERT_EQ(AddMovieTimecodeTrack(movie, {10, 20, 30, 5, 10}, "Camera A"), noErr);
    const void* keys[] = {QTMovieFlatten};
    const void* values[] = {kCFBooleanTrue};
    const CFRef<CFDictionaryRef> flatten = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    ASSERT_TRUE(source->writeToFile_withAttributes(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(timed)).get(), flatten.get()));
}

// Whether a file named after path's file (".<name>...", as a save's fresh files are) is beside it.
bool namesBeside(const std::string& path)
{
    const std::string prefix = "." + fs::path(path).filename().string();
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        if (entry.path().filename().string().starts_with(prefix))
            return true;
    return false;
}

// The movie's timecode at its start; empty when it has none or cannot be read.
std::string timecodeOf(const std::string& path)
{
    Movie movie = nullptr;
    MovieTimecode timecode;
    const bool read = NewMovieFromPath(path, &movie) == noErr && GetMovieTimecodeAt(movie, 0, &timecode) == noErr;
    DisposeMovie(movie);
    return read ? MovieTimecodeText(timecode) : std::string();
}

// A finished export takes the timecode of its source: the exported movie is written again with it,
// in its place. When nothing is to change, or a movie cannot be read, the export stays as it was
// and the job is complete at once; no temporary file is left either way.
TEST_F(ExportQueueTest, AFinishedExportTakesTheTimecodeOfItsSource)
{
    const std::string plain = file("plain.mov"), timed = file("timed.mov");
    ASSERT_NO_FATAL_FAILURE(writeTimecodeMovies(plain, timed));
    ASSERT_EQ(timecodeOf(timed), "10:20:30:05");
    auto temporaryFolders = [] {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            count += entry.path().filename().string().starts_with("quillmatch-movie-");
        return count;
    };
    const struct {
        const char* name;
        const char* source;
        bool started;
        const char* timecode;   // of the export afterwards
    } cases[] = {{"source without timecode", "plain.mov", false, ""},
                 {"source missing", "missing.mov", false, ""},
                 {"source with timecode", "timed.mov", true, "10:20:30:05"},
                 {"export has a timecode already", "timed.mov", false, "10:20:30:05"}};
    const std::string exported = file("exported.mov");
    fs::copy_file(plain, exported);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t folders = temporaryFolders();
        const auto bytes = fs::file_size(exported);
        ASSERT_EQ(queue().add_timecode_to_movie_using_timecode_from(exported, file(c.source)), c.started);
        if (c.started)
            ASSERT_TRUE(testsupport::runUntil([&] { return temporaryFolders() == folders && !namesBeside(exported); }, 60));
        else
            EXPECT_EQ(fs::file_size(exported), bytes);
        EXPECT_EQ(temporaryFolders(), folders);
        EXPECT_FALSE(namesBeside(exported));
        EXPECT_EQ(timecodeOf(exported), c.timecode);
    }
    EXPECT_FALSE(queue().add_timecode_to_movie_using_timecode_from(file("no export.mov"), timed));
    EXPECT_FALSE(queue().do_not_export());
}

// The timecode rewrite replaces the export by one rename: killed at any step, the export is whole
// in its place, the old movie or the new one with the timecode; once run through, nothing else is
// beside it, not even what the killed rewrites left.
TEST_F(ExportQueueTest, TheTimecodeRewriteLeavesTheExportWholeAfterAKillAtEveryStep)
{
    const std::string plain = file("plain.mov"), timed = file("timed.mov");
    ASSERT_NO_FATAL_FAILURE(writeTimecodeMovies(plain, timed));
    const fs::path folder = file("out");
    fs::create_directories(folder);
    const std::string exported = (folder / "exported.mov").string();
    fs::copy_file(plain, exported);
    const auto old = testsupport::treeOf(exported);
    auto beside = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> exportAlone{"exported.mov"};
    const unsigned steps = testsupport::killAtEveryStep(
        [&] {
            return queue().add_timecode_to_movie_using_timecode_from(exported, timed)
                   && testsupport::runUntil([&] { return beside() == exportAlone; }, 60);
        },
        [&](unsigned killedAt) {
            if (testsupport::treeOf(exported) == old) {
                EXPECT_NE(killedAt, 0u) << "the rewrite left the export as it was";
                return;
            }
            EXPECT_EQ(timecodeOf(exported), "10:20:30:05");
            if (killedAt != 0)
                fs::copy_file(plain, exported, fs::copy_options::overwrite_existing);
        });
    EXPECT_GE(steps, 3u);
    EXPECT_EQ(beside(), exportAlone);
    EXPECT_EQ(timecodeOf(exported), "10:20:30:05");
}

// The export-information file of a package as (id, target) pairs; none when it holds no array.
std::optional<std::vector<std::pair<SInt64, std::string>>> listedExports(const fs::path& package)
{
    std::ifstream in(package / "export_information.plist", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    const auto read = CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    if (!read || CFGetTypeID(read.get()) != CFArrayGetTypeID())
        return std::nullopt;
    std::vector<std::pair<SInt64, std::string>> listed;
    const auto array = static_cast<CFArrayRef>(read.get());
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        const auto record = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(array, i));
        SInt64 id = -1;
        CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(record, CFSTR("export_id"))), kCFNumberSInt64Type, &id);
        listed.emplace_back(id, CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(record, CFSTR("export_timeline")))));
    }
    return listed;
}

TEST_F(ExportQueueTest, AnExportOfAPackageGoesToItsRecorderElseIntoTheExportInformation)
{
    const fs::path recorded = file("Recorded.WQpkg"), idle = file("Idle.WQpkg"), damaged = file("Damaged.WQpkg");
    for (const fs::path& package : {recorded, idle, damaged})
        fs::create_directories(package);
    std::ofstream(damaged / "export_information.plist") << "not a property list";
    std::vector<std::tuple<UInt32, std::string, std::string>> taken;
    movieMakingServices().captureLiveExport = [&](UInt32 id, const std::string& package, const std::string& target) {
        if (package != recorded.string())
            return false;
        taken.emplace_back(id, package, target);
        return true;
    };

    EXPECT_TRUE(clipwright_controller_WX::add_export_of_package(3, recorded.string(), "/x/Recorded-extra.WQpkg"));
    EXPECT_TRUE(clipwright_controller_WX::add_export_of_package(4, idle.string(), "/x/First.WQpkg"));
    EXPECT_TRUE(clipwright_controller_WX::add_export_of_package(5, idle.string(), "/x/Second.WQpkg"));
    EXPECT_TRUE(clipwright_controller_WX::add_export_of_package(6, damaged.string(), "/x/Third.WQpkg"));
    movieMakingServices().captureLiveExport = nullptr;
    EXPECT_TRUE(clipwright_controller_WX::add_export_of_package(7, recorded.string(), "/x/Later.WQpkg"));

    using Listed = std::vector<std::pair<SInt64, std::string>>;
    EXPECT_EQ(taken, (std::vector<std::tuple<UInt32, std::string, std::string>>{{3, recorded.string(), "/x/Recorded-extra.WQpkg"}}));
    EXPECT_EQ(listedExports(recorded), (Listed{{7, "/x/Later.WQpkg"}}));   // the recorder writes its own
    EXPECT_EQ(listedExports(idle), (Listed{{4, "/x/First.WQpkg"}, {5, "/x/Second.WQpkg"}}));
    EXPECT_EQ(listedExports(damaged), (Listed{{6, "/x/Third.WQpkg"}}));
    EXPECT_FALSE(clipwright_controller_WX::add_export_of_package(8, file("Missing.WQpkg"), "/x/N.WQpkg"));
}


// After the flatten helper: the exported parts go, the flattened movie becomes the package's single
// part under a reference movie, and the source's sound replaces its own when the options ask for
// it. A flattened movie that still plays its parts leaves them in place.
TEST_F(ExportQueueTest, AFlattenedPackageKeepsOnePartUnderAReferenceMovie)
{
    namespace members = package_members;
    const struct {
        const char* name;
        bool transferSound;
        bool selfContained;
    } cases[] = {{"own sound", false, true}, {"source sound", true, true}, {"still plays its parts", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = file(std::string("P ") + c.name + ".WQpkg"), package = file(std::string("N ") + c.name + ".WQpkg");
        fs::create_directories(members::movieFolder(package));
        fs::create_directories(original);
        const std::string oldPart = (fs::path(members::movieFolder(package)) / "captured movie part 000007.mov").string();
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(oldPart, {32, 32, 10, 10}));
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(members::packageMovie(original),
                                                           {.width = 32, .height = 32, .framesPerSecond = 10, .frameCount = 10,
                                                            .sound = platform::media::TestSound::SineAac}));
        std::ofstream(members::packageMovie(package)) << "N's reference movie";
        // The options file stops at its first missing value.
        ExportOptions options{.movie_type = 0, .movie_extension = "mov", .clipwright_path = "", .flatten_export = true,
                              .audio_offset = 0};
        options.transfer_sound_tracks = c.transferSound;
        const std::string optionsPath = file(std::string("options ") + c.name + ".plist");
        ASSERT_TRUE(writeExportOptionsFile(options, optionsPath));
        const UInt32 id = list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
            package, original, optionsPath, true, true);
        ASSERT_TRUE(queue().flatten_with_export_id_timeline_package_orig_timeline(id, package, original));
        queue().do_export();
        ASSERT_FALSE(launches.empty());
        // The helper's work: the flattened movie, or a reference movie over the old part.
        const std::string flattened = members::packageMovie(package);
        if (c.selfContained) {
            ASSERT_TRUE(platform::media::WriteTestPatternMovie(flattened, {32, 32, 10, 10}));
        } else {
            Movie opened = nullptr;
            ASSERT_EQ(NewMovieFromPath(oldPart, &opened), noErr);
            const CFRef<QTMovie*> part = CFRef<QTMovie*>::adopt(new QTMovie(opened, oldPart));
            ASSERT_TRUE(part->writeToFile_withAttributes(
                                    CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(flattened)).get(), nullptr));
        }
        endHelper(0);
        EXPECT_TRUE(queue().export_list().empty());
        EXPECT_EQ(rowText(id), "Export completed");

        std::vector<std::string> parts;
        for (const auto& entry : fs::directory_iterator(members::movieFolder(package)))
            parts.push_back(entry.path().filename().string());
        const std::string kept = c.selfContained ? "captured movie part 000001.mov" : "captured movie part 000007.mov";
        EXPECT_EQ(parts, std::vector<std::string>{kept});
        Movie movie = nullptr;
        ASSERT_EQ(NewMovieFromPath(flattened, &movie), noErr);
        const CFRef<QTMovie*> shown = CFRef<QTMovie*>::adopt(new QTMovie(movie, flattened));
        EXPECT_TRUE(MovieUsesMediaFile(movie, (fs::path(members::movieFolder(package)) / kept).string()));
        EXPECT_EQ(q_audio_track(shown.get()) != nullptr, c.transferSound);
        EXPECT_NEAR(double(GetMovieDuration(movie)) / GetMovieTimeScale(movie), 1.0, 0.05);
        for (const auto& entry : fs::directory_iterator(package))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".export-")) << entry.path();
    }
}

// The length of the movie at path in seconds; 0 when it does not open.
double movieSeconds(const std::string& path)
{
    Movie opened = nullptr;
    if (NewMovieFromPath(path, &opened) != noErr || !opened)
        return 0.0;
    const double length = double(GetMovieDuration(opened)) / GetMovieTimeScale(opened);
    DisposeMovie(opened);
    return length;
}

// The flatten helper's work: the movie at source written self-contained to destination.
bool writeFlattened(const std::string& source, const std::string& destination)
{
    Movie opened = nullptr;
    if (NewMovieFromPath(source, &opened) != noErr || !opened)
        return false;
    const CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(new QTMovie(opened, source));
    const void* keys[] = {QTMovieFlatten};
    const void* values[] = {kCFBooleanTrue};
    const CFRef<CFDictionaryRef> flatten = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return movie->writeToFile_withAttributes(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(destination)).get(),
                                             flatten.get());
}

// Options with hint settings: once flattened, the movie is exported once more, with the hint
// settings and the hint exporter, from a temporary file back to the package movie; that export
// closes the row, and the package keeps no movie folder.
TEST_F(ExportQueueTest, AFlattenedPackageWithHintSettingsIsExportedOnceMoreForItsHintTrack)
{
    namespace members = package_members;
    const std::string original = file("P hinted.WQpkg"), package = file("N hinted.WQpkg");
    fs::create_directories(members::movieFolder(package));
    fs::create_directories(original);
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(members::packageMovie(original), {32, 32, 10, 10}));
    std::ofstream(members::packageMovie(package)) << "N's reference movie";
    ExportOptions options{.movie_type = 0x4D6F6F56, .movie_extension = "mov", .clipwright_path = "", .flatten_export = true,
                          .audio_offset = 0, .transfer_sound_tracks = false};
    options.movie_settings = std::vector<UInt8>{7};
    options.hint_settings = std::vector<UInt8>{1, 2, 3};
    const std::string optionsPath = file("options hinted.plist");
    ASSERT_TRUE(writeExportOptionsFile(options, optionsPath));
    const UInt32 id = list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        package, original, optionsPath, true, true);
    ASSERT_TRUE(queue().flatten_with_export_id_timeline_package_orig_timeline(id, package, original));
    queue().do_export();
    const std::string flattened = members::packageMovie(package);
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(flattened, {32, 32, 10, 10}));
    endHelper(0);

    ASSERT_EQ(launches.size(), 2u);
    ASSERT_EQ(queue().export_list().size(), 1u);
    const ExportJob hint = queue().export_list().front();
    EXPECT_TRUE(hint.hint);
    EXPECT_EQ(hint.export_path, flattened);
    ASSERT_TRUE(hint.movie_path);
    EXPECT_EQ(launches[1].arguments, (std::vector<std::string>{*hint.movie_path, flattened, optionsPath}));
    EXPECT_FALSE(fs::exists(flattened)) << "the flattened movie waits in the temporary file";
    EXPECT_NEAR(movieSeconds(*hint.movie_path), 1.0, 0.05);
    const auto rewritten = readExportOptionsFile(optionsPath);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->movie_settings, options.hint_settings);
    EXPECT_EQ(rewritten->manufacturer_type, 0x68696E74u);
    EXPECT_FALSE(fs::exists(members::movieFolder(package)));
    EXPECT_NE(rowText(id), "Export completed");

    // The hint export's work.
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(flattened, {32, 32, 10, 10}));
    endHelper(0);
    EXPECT_TRUE(testsupport::runUntil([&] { return queue().export_list().empty(); }, 5.0));
    EXPECT_EQ(rowText(id), "Export completed");
    EXPECT_NEAR(movieSeconds(flattened), 1.0, 0.05);
    EXPECT_FALSE(fs::exists(members::movieFolder(package)));
    EXPECT_TRUE(testsupport::runUntil([&] { return !fs::exists(*hint.movie_path); }, 5.0)) << "the temporary file goes";
}

// Flattening a package keeps its movie whole in its place: killed at any step, from the start of the
// helper to the last step of finishing, the package's movie plays its whole length; run through, the
// flattened movie plays from the package's single new part and nothing else is left beside it.
TEST_F(ExportQueueTest, FlatteningAPackageKeepsItsMovieWholeAfterAKillAtEveryStep)
{
    namespace members = package_members;
    const std::string original = file("P.WQpkg"), package = file("N.WQpkg"), pristine = file("N pristine");
    fs::create_directories(members::movieFolder(package));
    fs::create_directories(original);
    const std::string oldPart = (fs::path(members::movieFolder(package)) / "captured movie part 000007.mov").string();
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(oldPart, {32, 32, 10, 10}));
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(members::packageMovie(original), {32, 32, 10, 10}));
    const std::string movie = members::packageMovie(package);
    {
        Movie opened = nullptr;
        ASSERT_EQ(NewMovieFromPath(oldPart, &opened), noErr);
        const CFRef<QTMovie*> part = CFRef<QTMovie*>::adopt(new QTMovie(opened, oldPart));
        ASSERT_TRUE(part->writeToFile_withAttributes(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movie)).get(), nullptr));
    }
    fs::copy(package, pristine, fs::copy_options::recursive);
    ExportOptions options{.movie_type = 0, .movie_extension = "mov", .clipwright_path = "", .flatten_export = true};
    const std::string optionsPath = file("options.plist");
    ASSERT_TRUE(writeExportOptionsFile(options, optionsPath));
    const UInt32 id = list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        package, original, optionsPath, true, true);
    const unsigned steps = testsupport::killAtEveryStep(
        [&] {
            if (!queue().flatten_with_export_id_timeline_package_orig_timeline(id, package, original))
                return false;
            queue().do_export();
            if (launches.empty() || launches.back().arguments.size() != 2
                || !writeFlattened(launches.back().arguments[0], launches.back().arguments[1]))
                return false;
            endHelper(0);
            return queue().export_list().empty();
        },
        [&](unsigned killedAt) {
            EXPECT_NEAR(movieSeconds(movie), 1.0, 0.05);
            if (killedAt == 0) {
                Movie opened = nullptr;
                ASSERT_EQ(NewMovieFromPath(movie, &opened), noErr);
                EXPECT_TRUE(MovieUsesMediaFile(opened, (fs::path(members::movieFolder(package)) / "captured movie part 000001.mov").string()));
                DisposeMovie(opened);
                for (const auto& entry : fs::directory_iterator(package))
                    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
            }
            fs::remove_all(package);
            fs::copy(pristine, package, fs::copy_options::recursive);
        });
    EXPECT_GT(steps, 3u);
}


// A part exported into a package that is not flattened is recorded as the last part added to the
// package's timeline, with the number of its name.
TEST_F(ExportQueueTest, APartExportedIntoAPackageIsRecordedForItsTimeline)
{
    std::vector<std::pair<std::string, SInt32>> recorded;
    movieMakingServices().capturePartAdded = [&](const std::string& package, SInt32 part) {
        recorded.emplace_back(package, part);
    };
    const struct {
        const char* name;
        bool flatten;
        bool packageExists;
        bool recorded;
    } cases[] = {{"kept as parts", false, true, true}, {"flattened", true, true, false}, {"no package", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorded.clear();
        const fs::path package = file(std::string(c.name) + ".WQpkg");
        const fs::path parts = package / "MOVIE DATA folder";
        if (c.packageExists)
            fs::create_directories(parts);
        ExportOptions options{.movie_type = 0, .movie_extension = "mov", .clipwright_path = "", .flatten_export = c.flatten};
        const std::string optionsPath = file(std::string(c.name) + ".plist");
        ASSERT_TRUE(writeExportOptionsFile(options, optionsPath));
        const UInt32 id = newExport(std::string(c.name) + ".mov");
        queue().clipwright_to_path_export_id_options_path(file("part.mov", true),
                                                          (parts / "captured movie part 000012.mov").string(), id,
                                                          optionsPath);
        endHelper(0);
        ASSERT_TRUE(queue().export_list().empty());
        using Recorded = std::vector<std::pair<std::string, SInt32>>;
        EXPECT_EQ(recorded, (c.recorded ? Recorded{{package.string(), 12}} : Recorded{}));
    }
    movieMakingServices().capturePartAdded = nullptr;
}

// The package's movie plays whole wherever making it a part under a reference movie stops.
TEST(FlattenedMoviePart, ThePackageMovieIsWholeAfterAKillAtAnyStep)
{
    const fs::path package = fs::temp_directory_path() / ("flattened-" + std::to_string(getpid()) + ".WQpkg");
    fs::create_directories(package);
    const std::string movie = package_members::packageMovie(package.string()), original = (package / "original").string();
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(original, {32, 32, 10, 10}));
    fs::copy_file(original, movie);
    const auto seconds = [](const std::string& path) {
        Movie opened = nullptr;
        if (NewMovieFromPath(path, &opened) != noErr || !opened)
            return 0.0;
        const double length = double(GetMovieDuration(opened)) / GetMovieTimeScale(opened);
        DisposeMovie(opened);
        return length;
    };
    const unsigned steps = testsupport::killAtEveryStep(
        [&] { return clipwright_controller_WX::makeMoviePartWithReferenceFromFlattenedMovie(movie).has_value(); },
        [&](unsigned killedAt) {
            EXPECT_NEAR(seconds(movie), 1.0, 0.05);
            if (killedAt == 0) {
                EXPECT_LT(fs::file_size(movie), fs::file_size(original));
            }
            fs::remove_all(package_members::movieFolder(package.string()));
            fs::copy_file(original, movie, fs::copy_options::overwrite_existing);
        });
    EXPECT_GT(steps, 1u);
    fs::remove_all(package);
}

}  // namespace
