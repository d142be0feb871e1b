// The flatten program: its attempts, waits and fallback with scripted outcomes, and the built
// program flattening a reference movie as the export queue starts it.
#include "helpers/flatline/flatline.h"

#include "core/files_test_folder.h"
#include "moviemaking/export/export_options.h"
#include "support/environment.h"

#include "platform/appkit/services/child_process.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/media/movie.h"
#include "platform/media/reference_movie.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Step = FlattenAttempt::Step;

std::map<std::string, std::string> texts(CFDictionaryRef info)
{
    std::map<std::string, std::string> found;
    CFIndex count = CFDictionaryGetCount(info);
    std::vector<const void*> keys(count);
    std::vector<const void*> values(count);
    CFDictionaryGetKeysAndValues(info, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i)
        found[CFStringToUTF8(static_cast<CFStringRef>(keys[i]))] = CFStringToUTF8(static_cast<CFStringRef>(values[i]));
    return found;
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The program over scripted attempts: each attempt takes the next outcome (the last one repeats);
// a written attempt leaves the given bytes at the destination.
struct ScriptedRun {
    struct Outcome {
        Step step;
        std::string written;   // bytes written by a successful attempt
    };
    std::vector<Outcome> outcomes;
    std::vector<int> sleeps;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> notices;
    std::vector<std::string> lines;
    int attempts = 0;
    std::vector<std::pair<std::string, std::string>> copies;

    int run(const std::vector<std::string>& arguments)
    {
        FlatlineServices services{
            [this](CFStringRef name, CFDictionaryRef info) { notices.emplace_back(CFStringToUTF8(name), texts(info)); },
            [this](int seconds) { sleeps.push_back(seconds); },
            [this](const std::string& line) { lines.push_back(line); },
            [this](const std::string&, const std::string& destination) {
                const Outcome& outcome = outcomes[std::min<std::size_t>(attempts++, outcomes.size() - 1)];
                if (outcome.step == Step::written)
                    writeFile(destination, outcome.written);
                return FlattenAttempt{outcome.step, outcome.step == Step::written ? "" : "disk error"};
            },
            [this](const std::string& source, const std::string& destination) {
                copies.emplace_back(source, destination);
                return Flatline_copyFile(source, destination);
            },
        };
        return Flatline_main(arguments, services);
    }
};

class FlatlineAttempts : public testing::Test {
protected:
    files_test::TemporaryFolder temporary_;
    const fs::path reference_ = temporary_.path() / "movie.mov";
    const fs::path destination_ = temporary_.path() / "flat.mov";
};

TEST_F(FlatlineAttempts, RetriesWaitAndFallBackAsTheOutcomesSay)
{
    struct Case {
        const char* what;
        std::vector<ScriptedRun::Outcome> outcomes;
        int status;
        int attempts;
        std::vector<int> sleeps;
        const char* notice;
        bool copied;
    };
    const Case cases[] = {
        {"written at once", {{Step::written, "movie"}}, 0, 1, {}, kFlattenDoneNotice, false},
        {"written after two failed writes", {{Step::notWritten, ""}, {Step::notWritten, ""}, {Step::written, "m"}}, 0, 3,
         {1, 2}, kFlattenDoneNotice, false},
        {"six failed writes", {{Step::notWritten, ""}}, 1, 6, {1, 2, 4, 8, 16, 32}, kFlattenErrorNotice, true},
        {"six failed loads", {{Step::notLoaded, ""}}, 1, 6, {}, kFlattenErrorNotice, true},
        {"empty files count as failures", {{Step::written, ""}}, 1, 6, {1, 2, 4, 8, 16, 32}, kFlattenErrorNotice, true},
    };
    for (const Case& c : cases) {
        fs::remove(destination_);
        writeFile(reference_, "reference");
        ScriptedRun run{c.outcomes};
        EXPECT_EQ(run.run({reference_.string(), destination_.string()}), c.status) << c.what;
        EXPECT_EQ(run.attempts, c.attempts) << c.what;
        EXPECT_EQ(run.sleeps, c.sleeps) << c.what;
        ASSERT_EQ(run.notices.size(), 1u) << c.what;
        EXPECT_EQ(run.notices[0].first, c.notice) << c.what;
        EXPECT_EQ(run.notices[0].second.at(kNoticeMovieRefPathKey), reference_.string()) << c.what;
        EXPECT_EQ(run.notices[0].second.at(kNoticeExportPathKey), destination_.string()) << c.what;
        // The last error's description; none when the last attempt wrote an empty file without one.
        const bool failedWrite = c.status && c.outcomes.back().step != Step::written;
        EXPECT_EQ(run.notices[0].second.count(kNoticeErrorKey), failedWrite ? 1u : 0u) << c.what;
        EXPECT_EQ(run.copies.size(), c.copied ? 1u : 0u) << c.what;
        // The reference stays in place; after a failure the destination holds a copy of it.
        EXPECT_EQ(readFile(reference_), "reference") << c.what;
        if (c.copied)
            EXPECT_EQ(readFile(destination_), "reference") << c.what;
    }
}

TEST_F(FlatlineAttempts, UnusableArgumentsPostAnErrorAndEndWithStatusOne)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {reference_.string()}, {reference_.string(), ""}}) {
        ScriptedRun run{{{Step::written, "movie"}}};
        EXPECT_EQ(run.run(arguments), 1) << arguments.size();
        EXPECT_EQ(run.attempts, 0);
        ASSERT_EQ(run.notices.size(), 1u);
        EXPECT_EQ(run.notices[0].first, kFlattenErrorNotice);
        EXPECT_FALSE(run.notices[0].second.at(kNoticeErrorKey).empty());
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines[0].rfind("flatline: Too few arguments", 0), 0u);
    }
}

// The built program, started with argv as the export queue starts it.
class FlatlineProgram : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("FLATLINE_SECOND_MS", "1", 1);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(media_.string(), {96, 64, 10, 20}));
        Movie movie = nullptr;
        ASSERT_EQ(NewMovieFromPath(media_.string(), &movie), noErr);
        ASSERT_EQ(platform::media::WriteReferenceMovie(movie, reference_.string()), noErr);
        DisposeMovie(movie);
    }

    // Runs the program to its end, collecting the notices of the names it posts.
    std::pair<platform::ChildExit, std::vector<std::string>> run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> names;
        auto* center = NSDistributedNotificationCenter::defaultCenter();
        auto token = center->addObserver(nullptr, [&](const NSNotification& notice) {
            names.push_back(CFStringToUTF8(notice.name()));
        });
        platform::ChildExit exit;
        bool ended = false;
        std::string error;
        auto child = platform::ChildProcess::start(FLATLINE_PROGRAM, arguments, 0,
                                                   [&](const platform::ChildExit& done) {
                                                       exit = done;
                                                       ended = true;
                                                   },
                                                   &error);
        EXPECT_TRUE(child) << error;
        EXPECT_TRUE(child && testsupport::runUntil([&] { return ended; }, 60));
        testsupport::runUntil([&] { return !names.empty(); }, 2);
        center->removeObserver(token);
        return {exit, names};
    }

    files_test::TemporaryFolder temporary_;
    const fs::path media_ = temporary_.path() / "media.mov";
    const fs::path reference_ = temporary_.path() / "reference.mov";
    const fs::path destination_ = temporary_.path() / "flat.mov";
};

TEST_F(FlatlineProgram, FlattensAReferenceMovieIntoASelfContainedFile)
{
    mode_t previous = umask(027);
    auto [exit, names] = run({reference_.string(), destination_.string()});
    umask(previous);
    EXPECT_TRUE(exit.succeeded()) << exit.code;
    EXPECT_EQ(names, std::vector<std::string>{kFlattenDoneNotice});
    EXPECT_TRUE(fs::exists(reference_));
    EXPECT_FALSE(platform::media::IsReferenceMovieFile(destination_.string()));
    struct stat st{};
    ASSERT_EQ(stat(destination_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Self-contained: it plays with its media gone.
    fs::remove(media_);
    Movie written = nullptr;
    ASSERT_EQ(NewMovieFromPath(destination_.string(), &written), noErr);
    EXPECT_EQ(GetMovieDuration(written), 1200);
    DisposeMovie(written);
}

TEST_F(FlatlineProgram, AnUnwritableDestinationGetsACopyOfTheReferenceAndStatusOne)
{
    const fs::path folder = temporary_.path() / "missing";
    const fs::path destination = folder / "flat.mov";
    auto [exit, names] = run({reference_.string(), destination.string()});
    EXPECT_TRUE(exit.exited && exit.code == 1);
    EXPECT_EQ(names, std::vector<std::string>{kFlattenErrorNotice});
    EXPECT_TRUE(fs::exists(reference_));
}

}  // namespace
