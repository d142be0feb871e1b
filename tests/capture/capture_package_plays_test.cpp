// A capture package plays in other players: a recording from the test camera in parts of a few
// seconds is completed, and the package's playable movie is read by the FFmpeg tools, decoded end
// to end, as long as its parts together, and played to its end by mpv where it is installed; the
// parts follow the chosen length within one key-frame interval, each part and the playable movie
// hold as much sound as pictures, and the program still finds its own reference movie in the
// package.
#include "capture/capture_timeline.h"
#include "capture/recorder_entry.h"
#include "capture/recorder_manager.h"
#include "capture/recorder_window_controller.h"
#include "core/files/file_support.h"
#include "core/flags.h"
#include "core/files/package_movie.h"
#include "platform/media/capture/capture_session.h"
#include "platform/toolbox/files.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace package_plays {

namespace fs = std::filesystem;
using namespace platform::media;

constexpr int kFramesPerSecond = 25;
constexpr double kLongestPartSeconds = 600;
constexpr double kPartSeconds = 5;
constexpr double kKeyFrameSeconds = 1;    // the part writer's key-frame interval

std::string quoted(const fs::path& path)
{
    std::string text = "'";
    for (char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// The pictures the FFmpeg tools decode from the file's video stream; -1 when it does not open.
long decodedPictures(const fs::path& file)
{
    const std::string output = testsupport::commandOutput(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 " +
        quoted(file) + " 2>/dev/null");
    return output.empty() ? -1 : std::strtol(output.c_str(), nullptr, 10);
}

// The file's duration as the FFmpeg tools read it; -1 when it does not open.
double probedSeconds(const fs::path& file)
{
    const std::string output = testsupport::commandOutput(
        "ffprobe -v error -show_entries format=duration -of csv=p=0 " + quoted(file) + " 2>/dev/null");
    return output.empty() ? -1 : std::strtod(output.c_str(), nullptr);
}

// The decoded frames of the file's first stream of a kind ("v" or "a"), as the FFmpeg tools
// decode them: the end of the last in seconds from the file's start, the sum of their lengths and
// the length of the last; an end of -1 without a frame.
struct DecodedStream {
    double end = -1;
    double seconds = 0;
    double lastFrame = 0;
};
DecodedStream decodedStream(const fs::path& file, const char* kind)
{
    // FFmpeg 5 names a frame's length pkt_duration_time, later versions duration_time.
    const std::string output = testsupport::commandOutput(
        std::string("ffprobe -v error -select_streams ") + kind
        + ":0 -show_entries frame=best_effort_timestamp_time,pkt_duration_time,duration_time -of compact=p=0 " + quoted(file)
        + " 2>/dev/null");
    DecodedStream stream;
    for (size_t at = 0; at < output.size();) {
        const size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        at = end + 1;
        const size_t time = line.find("best_effort_timestamp_time=");
        const size_t length = line.find("duration_time=");
        if (time == std::string::npos || length == std::string::npos)
            continue;
        stream.lastFrame = std::strtod(line.c_str() + length + 14, nullptr);
        stream.seconds += stream.lastFrame;
        stream.end = std::max(stream.end, std::strtod(line.c_str() + time + 27, nullptr) + stream.lastFrame);
    }
    return stream;
}

class CapturePackagePlays : public testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_.string()));
        Quillmatch_Preferences::setPreferenceObject_forPane_withKey(path.get(), CFSTR("Capture"),
                                                                    CFSTR("CAPTURE__quick_capture_save_folder"));
        ZBRecorderManager::defaultManager().setDeviceProvider([] {
            // At a camera's pace: unpaced, parts of a few seconds come faster than a loaded machine's
            // timeline takes them.
            return std::vector<CaptureDeviceInfo>{{TestCameraSource(160, 120, kFramesPerSecond, true, true), "Test camera", true, true}};
        });
    }
    void TearDown() override
    {
        if (KQRecorderWindowController* open = KQRecorderWindowController::current())
            open->window()->close();
        testsupport::closeTimelines();
        ZBRecorderManager::defaultManager().setDeviceProvider(nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const fs::path folder_ = fs::temp_directory_path() / ("package-plays-" + std::to_string(::getpid()));
    ScopedPreference quickFolder_{CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder")};
};

TEST_F(CapturePackagePlays, ThePackagesMovieOpensAndDecodesWholeInTheFFmpegTools)
{
    Open_Capture_Window();
    KQRecorderWindowController* window = KQRecorderWindowController::current();
    ASSERT_NE(window, nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    manager.setMoviePartDuration(kLongestPartSeconds);
    const fs::path package = folder_ / "Game.WQpkg";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, package.string()});

    window->toggleRecording(nullptr);
    Time_Line__* timeline = Class_TiLi(window->timelineWindow());
    ASSERT_NE(timeline, nullptr);
    const double bound = 60 * testsupport::kSlowdown;
    // The recorder closes the first part early, a few seconds after the recording begins; the parts
    // that begin after the length is chosen follow it.
    ASSERT_TRUE(testsupport::runUntil([&] { return timeline->movie_parts_in_timeline_count() >= 1; }, bound));
    manager.setMoviePartDuration(kPartSeconds);
    ASSERT_TRUE(testsupport::runUntil([&] { return timeline->movie_parts_in_timeline_count() >= 5; }, bound));
    RECORDER__stop_capture();
    ASSERT_TRUE(testsupport::runUntil([] { return g_CAPTURING_HD == 0; }, bound));
    const fs::path playable = package / "Game.playable.mov";
    ASSERT_TRUE(fs::is_regular_file(playable)) << "written when the recording completes";

    const auto partFiles = fs::directory_iterator(package / "MOVIE DATA folder");
    const auto partCount = static_cast<std::size_t>(std::distance(fs::begin(partFiles), fs::end(partFiles)));
    ASSERT_GE(partCount, 6u) << "five parts and the one the stop ended";
    // A busy machine drops camera pictures: the parts' lengths are their times, not their pictures.
    long partPictures = 0;
    double partSeconds = 0;
    double soundTolerance = 0;
    for (std::size_t index = 0; index < partCount; ++index) {
        char name[48];
        std::snprintf(name, sizeof name, "captured movie part %06zu.mov", index + 1);
        const long pictures = decodedPictures(package / "MOVIE DATA folder" / name);
        ASSERT_GT(pictures, 0) << name;
        partPictures += pictures;
        const double seconds = probedSeconds(package / "MOVIE DATA folder" / name);
        partSeconds += seconds;
        const DecodedStream picture = decodedStream(package / "MOVIE DATA folder" / name, "v");
        const DecodedStream sound = decodedStream(package / "MOVIE DATA folder" / name, "a");
        std::printf("part %zu: %.2f s; picture to %.3f s, sound %.3f s to %.3f s\n", index + 1, seconds, picture.end,
                    sound.seconds, sound.end);
        // A part begins and ends on a picture, and each sound frame lies wholly in one part: its
        // first may begin a frame after the first picture, its last end up to a picture and a frame
        // after the last picture's start.
        const double tolerance = picture.lastFrame + 2 * sound.lastFrame;
        EXPECT_NEAR(sound.seconds, picture.end, tolerance) << name << ": as much sound as pictures";
        soundTolerance += tolerance;
        if (index >= 2 && index + 1 < partCount)
            EXPECT_NEAR(seconds, kPartSeconds, kKeyFrameSeconds) << name;
        else if (index + 1 == partCount)
            EXPECT_LE(seconds, kPartSeconds + kKeyFrameSeconds) << name;
    }

    EXPECT_EQ(decodedPictures(playable), partPictures) << "every picture of every part, decoded";
    const DecodedStream picture = decodedStream(playable, "v");
    const DecodedStream sound = decodedStream(playable, "a");
    std::printf("playable movie: picture to %.3f s, sound %.3f s to %.3f s\n", picture.end, sound.seconds, sound.end);
    EXPECT_NEAR(sound.seconds, picture.end, soundTolerance) << "as much sound as pictures";
    EXPECT_NEAR(sound.end, sound.seconds, soundTolerance) << "the sound goes on without a gap";
    const std::string errors = testsupport::commandOutput("ffmpeg -nostdin -v error -xerror -i " + quoted(playable) +
                                                          " -map 0:v -map 0:a -f null - 2>&1 || echo failed");
    EXPECT_EQ(errors, "") << "the sound and pictures decode without an error";
    EXPECT_NEAR(probedSeconds(playable), partSeconds, kKeyFrameSeconds);
    // mpv, where it is installed, plays it to its end without a complaint from its decoders.
    if (std::system("command -v mpv >/dev/null 2>&1") == 0) {
        const std::string played = testsupport::commandOutput(
            "mpv --no-config --vo=null --ao=null --ao-null-untimed --untimed --msg-level=all=warn,cplayer=info " +
            quoted(playable) + " 2>&1");
        EXPECT_NE(played.find("(End of file)"), std::string::npos) << "mpv played it to its end:\n" << played;
        EXPECT_EQ(played.find("[ffmpeg"), std::string::npos) << "mpv's decoders and demuxer complained:\n" << played;
    }

    const std::optional<FSRef> packageRef = capturePackageReference(package.string());
    ASSERT_TRUE(packageRef);
    FSRef found{};
    PACKAGE__Get_Movie_Reference_Inside_Package__806(&*packageRef, &found);
    const auto foundURL = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &found));
    EXPECT_EQ(fs::path(core::files::utf8Path(foundURL.get()).value_or("")).filename(), "Game.mov")
        << "the program's own movie is still the one found";

}

}  // namespace package_plays
