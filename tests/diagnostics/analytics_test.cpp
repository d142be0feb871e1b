// Analytics lines: attribute values lose the characters that would break a line, a line reaches
// this run's log file with its op, func and pairs (a deleted log file is not made again), and the
// automatic log keeps only the latest dropped-frame record and every script batch's time, starting
// afresh from a damaged file.
#include "diagnostics/analytics_reporter.h"
#include "diagnostics/file_logger.h"

#include "platform/appkit/services/process.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/json.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

constexpr int kFailureWays = 4;

// A failure pair made one way from a function that the test program exports by name. Outside any
// namespace, so that its name is plain; not inlined, so that it has a frame.
[[gnu::noinline]] KQAnalyticsAttributes failureFromANamedCaller(int way)
{
    KQAnalyticsAttributes attributes;
    if (way == 0)
        attributes.addKey_description("movie", CFTypeRef{});
    else if (way == 1)
        attributes.addKey_description("", std::string("text"));
    else if (way == 2) {
        const void* emptyKey[] = {CFSTR("")};
        const void* anyValue[] = {kCFBooleanTrue};
        const auto dictionary = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
            nullptr, emptyKey, anyValue, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        attributes.addKeysAndDescriptionsFromDictionary(dictionary.get());
    } else
        attributes = KQAnalyticsAttributes::analyticsFromMovie(nullptr);
    return attributes;
}

namespace {

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AnalyticsAttributes, ValuesLoseTheCharactersThatBreakALine)
{
    const struct {
        CFTypeRef value;
        const char* stored;
    } cases[] = {
        {CFSTR("a b,c=d\ne"), "a_b-c-d-e"},
        {CFSTR("a\tb"), "ab"},
        {kCFBooleanTrue, "1"},
    };
    for (const auto& c : cases) {
        KQAnalyticsAttributes attributes;
        attributes.addKey_description("key", c.value);
        ASSERT_EQ(attributes.descriptions().size(), 1u);
        EXPECT_EQ(attributes.keys()[0], "key");
        EXPECT_EQ(attributes.descriptions()[0], c.stored);
    }
    KQAnalyticsAttributes missing;
    missing.addKey_description("movie", CFTypeRef{});
    ASSERT_EQ(missing.keys().size(), 1u);
    EXPECT_EQ(missing.keys()[0], "KQAnalyticsAttributes");
    EXPECT_EQ(missing.descriptions()[0], "key:movie description:(null)");

    KQAnalyticsAttributes repeated;
    repeated.addKey_description("k", std::string("1"));
    repeated.addKey_description("k", std::string("2"));
    EXPECT_EQ(repeated.keys().size(), 2u);
    EXPECT_EQ(repeated.dictionary().at("k"), "2");
}

std::vector<std::string> g_notices;

// Every way to a failure pair tells the system log, naming the frame that called the attribute
// list (not the list itself); the pair names no frame.
TEST(AnalyticsAttributes, EveryWayToAFailureTellsTheSystemLogWhichFrameCalledTheList)
{
    platform::setSystemNoticeObserver([](const char* text) { g_notices.emplace_back(text); });
    for (int way = 0; way < kFailureWays; ++way) {
        g_notices.clear();
        const KQAnalyticsAttributes failed = failureFromANamedCaller(way);
        ASSERT_EQ(failed.descriptions().size(), 1u) << way;
        EXPECT_EQ(failed.descriptions()[0].find("trace"), std::string::npos) << failed.descriptions()[0];
        EXPECT_EQ(failed.descriptions()[0].find("failureFromANamedCaller"), std::string::npos) << failed.descriptions()[0];
        ASSERT_EQ(g_notices.size(), 1u) << way;
        EXPECT_EQ(g_notices[0].rfind("KQAnalyticsAttributes input failure key:", 0), 0u) << g_notices[0];
        EXPECT_NE(g_notices[0].find(" trace:"), std::string::npos) << g_notices[0];
        EXPECT_NE(g_notices[0].find("(_Z23failureFromANamedCalleri+"), std::string::npos) << g_notices[0];
    }
    platform::setSystemNoticeObserver(nullptr);
}

TEST(AnalyticsReporter, WritesEachLineToThisRunsLogFile)
{
    ASSERT_TRUE(KQAnalyticsReporter::isLoggingEnabled());
    KQAnalyticsReporter* reporter = KQAnalyticsReporter::sharedReporter();
    ASSERT_NE(reporter, nullptr);
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("videoDevice", std::string("Test camera"));
    attributes.addKey_description("OsVersion", std::string("caller"));   // the caller's pair wins
    KQAnalyticsReporter::logInfoWithOp_func("capture", "startCapture", &attributes);

    const std::optional<std::string> file = reporter->currentLogFileName();
    ASSERT_TRUE(file);
    EXPECT_EQ(std::filesystem::path(*file).parent_path().string(), KQAnalyticsReporter::logDirectoryPath());
    EXPECT_EQ(std::filesystem::path(*file).filename().string().rfind("log-", 0), 0u);
    const std::string text = contents(*file);
    const size_t line = text.find("[INFO][KQ] App=GZTEN,Op=capture,Func=startCapture,Attributes=[");
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_EQ(text.substr(line - 6, 5), "+0000");
    const std::string rest = text.substr(line, text.find("\r\n", line) - line);
    EXPECT_NE(rest.find("videoDevice=Test_camera"), std::string::npos) << rest;
    EXPECT_NE(rest.find("OsVersion=caller"), std::string::npos) << rest;
    EXPECT_NE(rest.find("AppVersion="), std::string::npos) << rest;
    EXPECT_EQ(rest.back(), ' ');

    // A log file deleted during the run is not made again.
    std::filesystem::remove(*file);
    EXPECT_FALSE(reporter->appendLog("lost\r\n"));
    EXPECT_FALSE(std::filesystem::exists(*file));
    // The run's file comes back for the tests that follow (and this one run again), which read
    // their lines from it.
    std::ofstream(*file, std::ios::binary) << text;
    EXPECT_TRUE(reporter->appendLog("found\r\n"));
}

TEST(FileLogger, KeepsOnlyTheLatestDroppedFrameRecord)
{
    std::filesystem::remove(KQFileLogger::path());
    const auto number = [](double value) { return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value)); };
    KQFileLogger::writeDropFrameToFile_captureDuration(number(3).get(), number(10.5).get());
    KQFileLogger::writeDropFrameToFile_captureDuration(number(7).get(), number(20).get());
    const CFRef<CFTypeRef> log = JSONObjectWithData(contents(KQFileLogger::path()));
    ASSERT_TRUE(log);
    const auto object = static_cast<CFDictionaryRef>(log.get());
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(object, CFSTR("Scripts overall time")))), 0);
    const auto record = static_cast<CFDictionaryRef>(CFDictionaryGetValue(object, CFSTR("Dropped frame")));
    ASSERT_NE(record, nullptr);
    double frames = 0, duration = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(record, CFSTR("Number of frame dropped"))), kCFNumberDoubleType, &frames);
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(record, CFSTR("Capture duration"))), kCFNumberDoubleType, &duration);
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(duration, 20);

}

TEST(FileLogger, ScriptTimesAppendInOrderAndADamagedFileStartsAfresh)
{
    const auto scriptTimes = [] {
        const CFRef<CFTypeRef> log = JSONObjectWithData(contents(KQFileLogger::path()));
        std::vector<double> times;
        if (!log || CFGetTypeID(log.get()) != CFDictionaryGetTypeID())
            return times;
        const auto array = static_cast<CFArrayRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(log.get()), CFSTR("Scripts overall time")));
        for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i) {
            double value = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(array, i)), kCFNumberDoubleType, &value);
            times.push_back(value);
        }
        return times;
    };
    for (const char* before : {"", "not json", "[1, 2]", "{\"Scripts overall time\": ["}) {
        std::filesystem::remove(KQFileLogger::path());
        if (*before)
            std::ofstream(KQFileLogger::path(), std::ios::binary) << before;
        KQFileLogger::writeScriptOverTimeToFile(1.5);
        KQFileLogger::writeScriptOverTimeToFile(0.25);
        KQFileLogger::writeScriptOverTimeToFile(3);
        EXPECT_EQ(scriptTimes(), (std::vector<double>{1.5, 0.25, 3})) << before;
        const CFRef<CFTypeRef> log = JSONObjectWithData(contents(KQFileLogger::path()));
        ASSERT_TRUE(log) << before;
        const auto dropped = static_cast<CFDictionaryRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(log.get()), CFSTR("Dropped frame")));
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(CFDictionaryGetCount(dropped), 0);
    }
}

} // namespace
