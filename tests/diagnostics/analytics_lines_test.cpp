// Analytics lines as they reach the run's log file: one line per event whatever its texts hold,
// whole lines from many threads at once, a name taken by an earlier run left alone, the machine's
// pairs on every line, and the window, stack and tag-button events.
#include "diagnostics/services.h"
#include "diagnostics/analytics_reporter.h"
#include "diagnostics/developer_log_lines.h"

#include "platform/appkit/event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

// Functions that the call stack names: the test program exports its symbols.
__attribute__((noinline)) bool analyticsStackOfNamedCaller(const std::vector<std::string>& texts)
{
    const bool contains = KQAnalyticsReporter::doesStackContainStrings(texts);
    asm volatile("");
    return contains;
}

__attribute__((noinline)) void analyticsLabelsTreeOpenedByNamedCaller(const std::vector<std::string>& exceptions)
{
    KQAnalyticsReporter::logWindowOpened_stackTraceExceptions("labelsTree", exceptions);
    asm volatile("");
}

__attribute__((noinline)) bool analyticsLineOfNamedCaller(const std::vector<std::string>& texts)
{
    const bool written = KQAnalyticsReporter::logInfoWithOp_func_attributes_stackContainStrings("timeline", "f", nullptr, texts);
    asm volatile("");
    return written;
}

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of the run's log file written since the mark (a length of the file).
std::vector<std::string> linesSince(std::size_t mark)
{
    const std::string text = fileText(*KQAnalyticsReporter::sharedReporter()->currentLogFileName()).substr(mark);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

std::size_t mark()
{
    return fileText(*KQAnalyticsReporter::sharedReporter()->currentLogFileName()).size();
}

// Whether the text is one whole line of the form the reporter writes, without its CR LF.
bool wholeLine(const std::string& line)
{
    static const std::regex form(
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \+0000 \[(INFO|ERROR)\]\[KQ\] App=GZTEN,Op=[^\r\n]*,Func=[^\r\n]*,Attributes=\[[^\r\n]*\] )");
    return std::regex_match(line, form);
}

std::map<std::string, std::string> pairsOf(const std::string& line)
{
    std::map<std::string, std::string> pairs;
    const std::size_t open = line.find("Attributes=[") + 12;
    const std::string list = line.substr(open, line.rfind(']') - open);
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(", ", start), list.size());
        const std::string pair = list.substr(start, end - start);
        pairs[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
        start = end + 2;
    }
    return pairs;
}

TEST(AnalyticsLines, LineBreaksInsideTheTextsNeverStartALine)
{
    ASSERT_NE(KQAnalyticsReporter::sharedReporter(), nullptr);
    const std::size_t before = mark();
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("name", std::string("Match\r\n2026-01-01 00:00:00.000 +0000 [INFO][KQ] forged"));
    KQAnalyticsReporter::logInfoWithOp_func("import", "readFile", &attributes);
    KQAnalyticsReporter::logErrorWithOp_func_errorString("import", "read\rFile", std::string("bad\r\nERROR forged\n"));
    KQAnalyticsReporter::logErrorWithOp_func_errorString("import", "readFile", std::nullopt);

    const std::vector<std::string> lines = linesSince(before);
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_TRUE(wholeLine(line)) << line;
    EXPECT_EQ(pairsOf(lines[0]).at("name"), "Match--2026-01-01_00:00:00.000_+0000_[INFO][KQ]_forged");
    EXPECT_EQ(pairsOf(lines[1]).at("Error"), "bad--ERROR forged-");
    EXPECT_NE(lines[1].find(",Func=read-File,"), std::string::npos) << lines[1];
    EXPECT_EQ(pairsOf(lines[2]).at("Error"), "errorDescriptionNotProvided");
}

TEST(AnalyticsLines, EveryLineCarriesTheMachineAndTheCallersPairsWin)
{
    const std::size_t before = mark();
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("AppVersion", std::string("caller"));
    KQAnalyticsReporter::logInfoWithOp_func("mainApp", "appLaunched", &attributes);
    KQAnalyticsReporter::logErrorWithOp_func_errorString("mainApp", "failed", std::string("reason"));
    const std::vector<std::string> lines = linesSince(before);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        const std::map<std::string, std::string> pairs = pairsOf(line);
        for (const char* key : {"machineModel", "memorySize", "CPUDetail", "AppBuild", "OsVersion"})
            EXPECT_TRUE(pairs.contains(key)) << key << " in " << line;
        // A machine without a display device says so; no line carries a failure pair or a trace.
        EXPECT_FALSE(pairs.at("GPUDetail").empty()) << line;
        EXPECT_FALSE(pairs.contains("KQAnalyticsAttributes")) << line;
        EXPECT_EQ(line.find("trace"), std::string::npos) << line;
        EXPECT_TRUE(std::regex_match(pairs.at("OsVersion"), std::regex(R"(\d+\.\d+\.\d+)"))) << line;
        // The running system's own release: on Debian its point release ("12.11" reads 12.11.0).
        std::string pointRelease;
        std::getline(std::ifstream("/etc/debian_version"), pointRelease);
        if (std::regex_match(pointRelease, std::regex(R"(\d+\.\d+)")))
            EXPECT_EQ(pairs.at("OsVersion"), pointRelease + ".0") << line;
    }
    EXPECT_EQ(pairsOf(lines[0]).at("AppVersion"), "caller");
    // The caller's list is extended by the machine's pairs.
    EXPECT_NE(std::ranges::find(attributes.keys(), "memorySize"), attributes.keys().end());
}

// The developer log's reports as the program's sink writes them: notes and warnings as INFO lines of
// their module, errors as ERROR lines; none is lost and none reaches standard error as a note.
TEST(AnalyticsLines, DeveloperReportsBecomeLinesOfTheirModule)
{
    const std::size_t before = mark();
    platform::setDeveloperLogSink(Log_Developer_Report);
    testing::internal::CaptureStderr();
    platform::developerLog(platform::LogLevel::Note, "diagnostics/log_upload", "Log upload is off: no %s", "deployment file");
    const std::string terminal = testing::internal::GetCapturedStderr();
    platform::developerLog(platform::LogLevel::Warning, "appkit/bundle", "string table %s is damaged", "x.plist");
    platform::logSaveFailure("/matches/Game 1.TLcodes", "disk full");
    platform::setDeveloperLogSink(nullptr);

    EXPECT_EQ(terminal, "");
    const std::vector<std::string> lines = linesSince(before);
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_TRUE(wholeLine(line)) << line;
    EXPECT_NE(lines[0].find("[INFO][KQ] App=GZTEN,Op=logging,Func=diagnostics/log_upload,"), std::string::npos) << lines[0];
    EXPECT_EQ(pairsOf(lines[0]).at("note"), "Log_upload_is_off:_no_deployment_file");
    EXPECT_NE(lines[1].find("[INFO][KQ] App=GZTEN,Op=logging,Func=appkit/bundle,"), std::string::npos) << lines[1];
    EXPECT_EQ(pairsOf(lines[1]).at("warning"), "string_table_x.plist_is_damaged");
    EXPECT_NE(lines[2].find("[ERROR][KQ] App=GZTEN,Op=logging,Func=saving,"), std::string::npos) << lines[2];
    EXPECT_EQ(pairsOf(lines[2]).at("Error"), "/matches/Game 1.TLcodes could not be saved: disk full");
}

TEST(AnalyticsLines, LinesOfEightThreadsStayWhole)
{
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 200;
    const std::size_t before = mark();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) {
                KQAnalyticsAttributes attributes;
                attributes.addKey_description("index", std::to_string(i));
                KQAnalyticsReporter::logInfoWithOp_func("thread" + std::to_string(t), "write", &attributes);
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::string> lines = linesSince(before);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    std::map<std::string, int> perThread;
    for (const std::string& line : lines) {
        ASSERT_TRUE(wholeLine(line)) << line;
        ++perThread[line.substr(line.find("Op=") + 3, line.find(",Func") - line.find("Op=") - 3)];
    }
    EXPECT_EQ(perThread.size(), static_cast<std::size_t>(kThreads));
    for (const auto& [op, count] : perThread)
        EXPECT_EQ(count, kLinesEach) << op;
}

std::string localStamp(std::time_t seconds)
{
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

TEST(AnalyticsLines, ALogFileNameTakenByAnEarlierRunIsNotOverwritten)
{
    const fs::path folder = KQAnalyticsReporter::logDirectoryPath();
    fs::create_directories(folder);
    // The names of this second and the next, so that the new run's name is taken either way.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> earlier;
    for (const std::time_t second : {now, now + 1})
        for (const std::string& suffix : {std::string(".txt"), std::string("-2.txt")}) {
            earlier.push_back(folder / ("log-" + localStamp(second) + suffix));
            if (!fs::exists(earlier.back()))
                std::ofstream(earlier.back(), std::ios::binary) << "earlier run\r\n";
        }
    std::map<fs::path, std::string> kept;
    for (const fs::path& file : earlier)
        kept[file] = fileText(file);

    KQAnalyticsReporter run;
    const std::optional<std::string> file = run.currentLogFileName();
    ASSERT_TRUE(file);
    EXPECT_EQ(std::ranges::find(earlier, fs::path(*file)), earlier.end()) << *file;
    EXPECT_TRUE(run.appendLog("new run\r\n"));
    EXPECT_EQ(fileText(*file), "new run\r\n");
    for (const auto& [path, text] : kept)
        EXPECT_EQ(fileText(path), text) << path;
}

TEST(AnalyticsEvents, WindowOpeningsSayTheirSourceAndWhetherACaptureRuns)
{
    static bool capturing = false;
    diagnosticsServices().captureRunning = [] { return capturing; };
    struct Case {
        const char* type;
        const char* source;
        bool capturing;
        const char* sourceType;   // null: no pair
        const char* isCapturing;  // null: no pair
    };
    const Case cases[] = {
        {"timeline", "", true, nullptr, nullptr},
        {"timeline", "codeWindow", false, "codeWindow", nullptr},
        {"sorter", "", true, nullptr, "1"},
        {"instanceMoviePlayer", "movieOrganizer", false, "movieOrganizer", "0"},
        {"editMoviePlayer", "timeline", true, "timeline", "1"},
    };
    for (const Case& c : cases) {
        capturing = c.capturing;
        const std::size_t before = mark();
        KQAnalyticsReporter::logWindowOpened(c.type, c.source);
        const std::vector<std::string> lines = linesSince(before);
        ASSERT_EQ(lines.size(), 1u) << c.type;
        EXPECT_NE(lines[0].find("Op=mainApp,Func=openWindow,"), std::string::npos) << lines[0];
        const std::map<std::string, std::string> pairs = pairsOf(lines[0]);
        EXPECT_EQ(pairs.at("windowType"), c.type);
        if (c.sourceType)
            EXPECT_EQ(pairs.at("sourceType"), c.sourceType) << c.type;
        else
            EXPECT_FALSE(pairs.contains("sourceType")) << c.type;
        if (c.isCapturing)
            EXPECT_EQ(pairs.at("IsCapturing"), c.isCapturing) << c.type;
        else
            EXPECT_FALSE(pairs.contains("IsCapturing")) << c.type;
    }
    diagnosticsServices().captureRunning = [] { return false; };
}

TEST(AnalyticsEvents, StackFiltersFindTheCallersName)
{
    EXPECT_TRUE(analyticsStackOfNamedCaller({"nothing like it", "analyticsStackOfNamedCaller"}));
    EXPECT_FALSE(analyticsStackOfNamedCaller({"nothing like it"}));
    EXPECT_FALSE(analyticsStackOfNamedCaller({}));

    std::size_t before = mark();
    analyticsLabelsTreeOpenedByNamedCaller({"analyticsLabelsTreeOpenedByNamedCaller"});
    analyticsLabelsTreeOpenedByNamedCaller({});
    EXPECT_EQ(linesSince(before).size(), 1u);

    before = mark();
    EXPECT_FALSE(analyticsLineOfNamedCaller({}));
    EXPECT_TRUE(analyticsLineOfNamedCaller({"analyticsLineOfNamedCaller"}));
    EXPECT_EQ(linesSince(before).size(), 1u);
}

TEST(AnalyticsEvents, TheTagButtonSaysWhatTheKeyIsAssignedTo)
{
    static bool codeButton = false;
    static std::string holder;
    diagnosticsServices().codeButtonTakesKey = [](const NSEvent*) { return codeButton; };
    diagnosticsServices().preferenceHoldingKey = [](const NSEvent*) { return holder; };
    const struct {
        bool codeButton;
        const char* holder;
        const char* tag;
    } cases[] = {
        {true, "Flag 1", "Coding"}, {false, "Flag 1", "Flagging"}, {false, "Previous", "Switching_Angles"},
        {false, "Next", "Switching_Angles"}, {false, "Next angle", "None"}, {false, "", "None"},
    };
    NSEvent* key = NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("t"), CFSTR("t"), false, 17);
    for (const auto& c : cases) {
        codeButton = c.codeButton;
        holder = c.holder;
        const std::size_t before = mark();
        KQAnalyticsReporter::logFenwyRemoteTagButtonClicked(key);
        const std::vector<std::string> lines = linesSince(before);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Op=FenwyRemote,Func=handleTagEvent,"), std::string::npos) << lines[0];
        EXPECT_EQ(pairsOf(lines[0]).at("TAG"), c.tag) << c.holder;
    }
    diagnosticsServices().codeButtonTakesKey = [](const NSEvent*) { return false; };
    diagnosticsServices().preferenceHoldingKey = [](const NSEvent*) { return std::string(); };
}

}  // namespace
