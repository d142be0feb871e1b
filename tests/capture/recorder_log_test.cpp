// The capture window's log: entries in time order, at most 999, the second export marked, missing
// frames reported by the recorder manager, and a delegate told of each change.
#include "capture/recorder_log.h"

#include "support/environment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct HeardLog final : KQRecorderLogDelegate {
    void recorderLog_addedItem(KQRecorderLog*, const KQRecorderLogEntry& entry) override { heard.push_back("added " + entry.description); }
    void recorderLogDidReorganize(KQRecorderLog* log) override
    {
        heard.push_back("reorganized " + std::to_string(log->logs().size()));
    }
    std::vector<std::string> heard;
};

std::vector<std::string> texts(const KQRecorderLog& log)
{
    std::vector<std::string> result;
    for (const KQRecorderLogEntry& entry : log.logs())
        result.push_back(entry.description);
    return result;
}

TEST(RecorderLogTest, EntriesStayInTimeOrderAndEqualTimesKeepTheirOrder)
{
    struct Added {
        double time;
        const char* text;
    };
    const struct {
        const char* what;
        std::vector<Added> added;
        std::vector<std::string> logged;
    } cases[] = {
        {"between two", {{10, "a"}, {20, "b"}, {12.5, "c"}}, {"a", "c", "b"}},
        {"before every entry", {{10, "a"}, {20, "b"}, {5, "c"}}, {"c", "a", "b"}},
        {"after every entry", {{10, "a"}, {20, "b"}, {30, "c"}}, {"a", "b", "c"}},
        {"equal times", {{10, "a"}, {10, "b"}, {5, "c"}, {10, "d"}}, {"c", "a", "b", "d"}},
    };
    ZBRecorderManager manager;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        KQRecorderLog log(manager);
        for (const Added& added : each.added)
            log.addLogDescription_type_time_exportIndex(std::string(added.text), kRecorderLogNotice, added.time, 0);
        EXPECT_EQ(texts(log), each.logged);
    }
}

TEST(RecorderLogTest, MissingTextsAndTheSecondExportAreWordedSo)
{
    ZBRecorderManager manager;
    KQRecorderLog log(manager);
    log.addLogDescription_type_time_exportIndex(std::nullopt, kRecorderLogError, 1, 1);
    log.addLogDescription_type_time_exportIndex(std::nullopt, kRecorderLogError, 2, 0);
    log.addLogDescription_type_time_exportIndex(std::string("disk full"), kRecorderLogError, 3, 1);
    const std::vector<std::string> expected{"Unknown error (export)", "Unknown error", "disk full (export)"};
    EXPECT_EQ(texts(log), expected);
    EXPECT_EQ(log.logs()[0].exportIndex, 1u);
    EXPECT_EQ(log.logs()[0].type, static_cast<UInt32>(kRecorderLogError));
}

TEST(RecorderLogTest, TheThousandthEntryCutsTheOldestHundredBeforeItIsTold)
{
    ZBRecorderManager manager;
    KQRecorderLog log(manager);
    for (int i = 0; i < 999; ++i)
        log.addLogDescription_type_time_exportIndex(std::to_string(i), kRecorderLogNotice, i, 0);
    HeardLog delegate;
    log.setDelegate(&delegate);
    log.addLogDescription_type_time_exportIndex(std::string("last"), kRecorderLogNotice, 999, 0);
    ASSERT_EQ(log.logs().size(), 900u);
    EXPECT_EQ(log.logs().front().description, "100");
    EXPECT_EQ(log.logs().back().description, "last");
    const std::vector<std::string> heard{"reorganized 900", "added last"};
    EXPECT_EQ(delegate.heard, heard);

    log.reset();
    EXPECT_TRUE(log.logs().empty());
    EXPECT_EQ(delegate.heard.back(), "reorganized 0");
}

TEST(RecorderLogTest, MissingFramesReportedByTheManagerArriveOnTheMainQueue)
{
    ZBRecorderManager manager;
    auto log = std::make_unique<KQRecorderLog>(manager);
    EXPECT_EQ(manager.droppedSampleDelegate(), log.get());
    const struct {
        UInt32 missing;
        double time;
        std::string text;
    } reports[] = {{3, 12, "3 dropped video frames"}, {1, 14.5, "dropped video frame"}};
    for (const auto& report : reports)
        log->recorderManager_captureOutput_hasMissingSamples_count_duration(&manager, report.missing, 9, report.time);
    ASSERT_TRUE(testsupport::runUntil([&] { return log->logs().size() == 2; }));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(log->logs()[i].description, reports[i].text);
        EXPECT_EQ(log->logs()[i].time, reports[i].time);
        EXPECT_EQ(log->logs()[i].type, static_cast<UInt32>(kRecorderLogWarning));
    }

    // A report still queued when the log goes is dropped.
    log->recorderManager_captureOutput_hasMissingSamples_count_duration(&manager, 2, 11, 20);
    log.reset();
    EXPECT_EQ(manager.droppedSampleDelegate(), nullptr);
    testsupport::runUntil([] { return false; }, 0.2);
}

}  // namespace
