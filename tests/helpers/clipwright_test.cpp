// The built export program, started as the export queue starts it: its notices, exit status and
// the movie it writes. Waits between attempts are shortened to milliseconds (CLIPWRIGHT_SECOND_MS).
#include "core/files_test_folder.h"
#include "moviemaking/export/export_options.h"
#include "support/environment.h"

#include "platform/appkit/services/child_process.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/cf/number.h"
#include "platform/media/export/export_settings.h"
#include "platform/media/media_file.h"
#include "platform/media/movie.h"
#include "platform/media/movie_model.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Notice {
    std::string name;
    std::map<std::string, std::string> info;   // texts, and numbers as written by std::to_string
};

std::string textOf(CFTypeRef value)
{
    if (value && CFGetTypeID(value) == CFStringGetTypeID())
        return CFStringToUTF8(static_cast<CFStringRef>(value));
    double number = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID()
        && CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number))
        return std::to_string(number);
    return "?";
}

struct Outcome {
    platform::ChildExit exit;
    std::vector<Notice> notices;
    double seconds = 0;

    std::vector<const Notice*> named(const std::string& name) const
    {
        std::vector<const Notice*> found;
        for (const Notice& notice : notices) {
            if (notice.name == name)
                found.push_back(&notice);
        }
        return found;
    }
};

class ClipwrightTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("CLIPWRIGHT_SECOND_MS", "1", 1);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(source_.string(), {96, 64, 10, 20}));
    }

    std::string optionsFile(UInt32 movieType, std::optional<std::vector<UInt8>> settings = std::nullopt)
    {
        ExportOptions options;
        options.movie_type = movieType;
        options.movie_extension = "mov";
        options.movie_settings = settings;
        EXPECT_TRUE(writeExportOptionsFile(options, options_.string()));
        return options_.string();
    }

    // Runs the program to its end with those arguments, collecting its notices.
    Outcome run(const std::vector<std::string>& arguments, const std::string& program = CLIPWRIGHT_PROGRAM)
    {
        Outcome result;
        bool ended = false;
        auto* center = NSDistributedNotificationCenter::defaultCenter();
        auto token = center->addObserver(nullptr, [&](const NSNotification& notification) {
            Notice notice{CFStringToUTF8(notification.name()), {}};
            if (CFDictionaryRef info = notification.userInfo()) {
                CFIndex count = CFDictionaryGetCount(info);
                std::vector<const void*> keys(count);
                std::vector<const void*> values(count);
                CFDictionaryGetKeysAndValues(info, keys.data(), values.data());
                for (CFIndex i = 0; i < count; ++i)
                    notice.info[textOf(keys[i])] = textOf(values[i]);
            }
            result.notices.push_back(notice);
        });
        auto started = std::chrono::steady_clock::now();
        std::string error;
        std::unique_ptr<platform::ChildProcess> child = platform::ChildProcess::start(
            program, arguments, 0,
            [&](const platform::ChildExit& exit) {
                result.exit = exit;
                ended = true;
            },
            &error);
        EXPECT_TRUE(child) << error;
        EXPECT_TRUE(child && testsupport::runUntil([&] { return ended; }, 60));
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        center->removeObserver(token);
        return result;
    }

    files_test::TemporaryFolder temporary_;
    const fs::path folder_ = temporary_.path();
    const fs::path source_ = folder_ / "source.mov";
    const fs::path export_ = folder_ / "export.mov";
    const fs::path options_ = folder_ / "options.plist";
};

TEST_F(ClipwrightTest, WritesTheMovieAndPostsDoneWithItsPaths)
{
    struct Case {
        const char* what;
        UInt32 movieType;
    };
    for (const Case& c : {Case{"flattened", 0}, Case{"exported as MPEG-4", 0x4D345648 /* 'M4VH' */}}) {
        fs::remove(export_);
        mode_t previous = umask(027);
        Outcome result = run({source_.string(), export_.string(), optionsFile(c.movieType)});
        umask(previous);
        EXPECT_TRUE(result.exit.succeeded()) << c.what << " code " << result.exit.code;
        std::vector<const Notice*> done = result.named(kExportDoneNotice);
        ASSERT_EQ(done.size(), 1u) << c.what;
        EXPECT_EQ(done[0]->info, (std::map<std::string, std::string>{{kNoticeMoviePathKey, source_.string()},
                                                                      {kNoticeExportPathKey, export_.string()},
                                                                      {kNoticeCompressionOptionsPathKey, options_.string()}}))
            << c.what;
        EXPECT_TRUE(result.named(kExportErrorNotice).empty()) << c.what;
        std::vector<const Notice*> progress = result.named(kExportProgressNotice);
        ASSERT_FALSE(progress.empty()) << c.what;
        EXPECT_EQ(progress.back()->info.at(kNoticeMoviePathKey), source_.string()) << c.what;
        EXPECT_EQ(progress.back()->info.at(kNoticePercentKey), std::to_string(1.0)) << c.what;
        EXPECT_EQ(progress.back()->info.at(kNoticeSecondsDoneKey), std::to_string(2.0)) << c.what;

        struct stat st{};
        ASSERT_EQ(stat(export_.c_str(), &st), 0) << c.what;
        EXPECT_EQ(st.st_mode & 0777, 0640u) << c.what;
        Movie written = nullptr;
        ASSERT_EQ(NewMovieFromPath(export_.string(), &written), noErr) << c.what;
        EXPECT_EQ(GetMovieDuration(written), 1200) << c.what;
        DisposeMovie(written);
    }
}

TEST_F(ClipwrightTest, ArgumentsItCannotUseEndWithStatusOne)
{
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        size_t errors;   // export_error notices
    };
    const Case cases[] = {
        {"two arguments", {source_.string(), export_.string()}, 0},
        {"an empty export path", {source_.string(), "", optionsFile(0)}, 1},
    };
    for (const Case& c : cases) {
        Outcome result = run(c.arguments);
        EXPECT_TRUE(result.exit.exited && result.exit.code == 1) << c.what;
        EXPECT_EQ(result.named(kExportErrorNotice).size(), c.errors) << c.what;
        EXPECT_TRUE(result.named(kExportDoneNotice).empty()) << c.what;
        EXPECT_FALSE(fs::exists(export_)) << c.what;
    }
}

TEST_F(ClipwrightTest, AnUnreadableSourceIsTriedSevenTimesThenReportedWithStatusOne)
{
    fs::path missing = folder_ / "missing.mov";
    Outcome result = run({missing.string(), export_.string(), optionsFile(0)});
    EXPECT_TRUE(result.exit.exited && result.exit.code == 1);
    std::vector<const Notice*> errors = result.named(kExportErrorNotice);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->info.at(kNoticeMoviePathKey), missing.string());
    EXPECT_FALSE(errors[0]->info.at(kNoticeErrorKey).empty());
    EXPECT_TRUE(result.named(kExportDoneNotice).empty());
    EXPECT_FALSE(fs::exists(export_));
    // Seven waits of 1 to 7 "seconds" (28 s), at a millisecond each here; the bound leaves room for
    // a sanitizer build on a busy machine.
    EXPECT_LT(result.seconds, 20.0);
}

TEST_F(ClipwrightTest, AFullDriveEndsTheExportAtOnceWithItsOwnStatusAndLeavesNothingOnIt)
{
    // A drive of 16 KiB: a tmpfs mounted in a user and mount namespace of the program's own.
    if (std::system("unshare -rm true 2>/dev/null") != 0)
        GTEST_SKIP() << "no user namespaces on this machine";
    const fs::path source = folder_ / "large.mov";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(source.string(), {320, 240, 25, 50}));
    const fs::path drive = folder_ / "drive";
    const fs::path left = folder_ / "left-on-drive.txt";
    const fs::path log = folder_ / "log.txt";
    fs::create_directories(drive);
    const char* script = "mount -t tmpfs -o size=16k tmpfs \"$1\" || exit 99\n"
                         "\"$2\" \"$3\" \"$1/export.mov\" \"$4\" 2> \"$6\"\n"
                         "status=$?\n"
                         "ls -A \"$1\" > \"$5\"\n"
                         "exit $status\n";
    Outcome result = run({"-rm", "sh", "-c", script, "sh", drive.string(), CLIPWRIGHT_PROGRAM, source.string(),
                          optionsFile(0), left.string(), log.string()},
                         "/usr/bin/unshare");
    EXPECT_TRUE(result.exit.exited && result.exit.code == kExportDiskFullStatus) << result.exit.code;
    std::ifstream logged(log);
    const std::string lines{std::istreambuf_iterator<char>(logged), {}};
    EXPECT_NE(lines.find("Failed after 1 attempts"), std::string::npos) << "not tried again: " << lines;
    ASSERT_TRUE(fs::exists(left));
    EXPECT_EQ(fs::file_size(left), 0u) << "no unfinished movie stays on the full drive";
}

TEST_F(ClipwrightTest, ExportSettingsReachTheEngineAndRefusedOnesAreReported)
{
    constexpr UInt32 kQuickTimeMovie = 0x4D6F6F56;   // 'MooV'
    platform::media::MovieExportSettings jpeg;
    jpeg.videoCodec = platform::media::fourCharCodeOf("jpeg");
    jpeg.width = 48;
    Outcome written = run({source_.string(), export_.string(), optionsFile(kQuickTimeMovie, platform::media::MovieExportSettingsToAtoms(jpeg))});
    EXPECT_TRUE(written.exit.succeeded()) << written.exit.code;
    EXPECT_EQ(written.named(kExportDoneNotice).size(), 1u);
    std::shared_ptr<platform::media::MediaFile> file = platform::media::MediaFile::open(export_.string());
    ASSERT_TRUE(file && !file->streams().empty());
    EXPECT_EQ(file->streams()[0].codecType, jpeg.videoCodec);
    EXPECT_EQ(std::pair(file->streams()[0].width, file->streams()[0].height), std::pair(48, 32));

    fs::remove(export_);
    platform::media::MovieExportSettings unknown;
    unknown.videoCodec = platform::media::fourCharCodeOf("xyzw");
    std::vector<UInt8> refused = platform::media::MovieExportSettingsToAtoms(unknown);
    Outcome failed = run({source_.string(), export_.string(), optionsFile(kQuickTimeMovie, refused)});
    EXPECT_TRUE(failed.exit.exited && failed.exit.code == 1);
    std::vector<const Notice*> errors = failed.named(kExportErrorNotice);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->info.at(kNoticeErrorKey), "The export settings are not valid.");
    EXPECT_TRUE(failed.named(kExportDoneNotice).empty());
    EXPECT_FALSE(fs::exists(export_));
}

}  // namespace
