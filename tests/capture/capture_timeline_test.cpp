// The capture timeline's movie grown from finished parts: each part adds the length of its pictures,
// so the movie's time stays the recorded time however many parts there are.
#include "capture/capture_timeline.h"

#include "capture/capture_package.h"
#include "platform/media/qtmovie.h"
#include "platform/media/qttrack.h"
#include "platform/media/test_pattern_writer.h"
#include "timeline/model/time_line.h"
#include "timeline/model/window_timeline.h"
#include "timeline/window/window_closing.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;

class CaptureTimelineTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("capture-timeline-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
};

double trackSeconds(QTMovie& movie, CFStringRef type)
{
    const CFArrayRef tracks = movie.tracksOfMediaType(type);
    if (!tracks || CFArrayGetCount(tracks) == 0)
        return 0;
    const QTTimeRange range = static_cast<const QTTrack*>(CFArrayGetValueAtIndex(tracks, 0))->range();
    return static_cast<double>(range.time.timeValue + range.duration.timeValue) / static_cast<double>(range.duration.timeScale);
}

TEST_F(CaptureTimelineTest, EachPartAddsTheLengthOfItsPicturesNotOfItsLongerSound)
{
    const fs::path package = folder_ / "Match.WQpkg";
    CapturePackageContents contents;
    CapturePackageError error;
    ASSERT_TRUE(captureCreatePackage(package.string(), true, {160, 120}, {160, 120}, {160, 120}, {160, 120}, 1400000000, contents, error))
        << error.description;
    TestPattern pattern;
    pattern.sound = TestSound::SineAac;
    pattern.sampleRate = 44100;   // 1 s of sound is not a whole number of 1024-sample frames
    constexpr SInt32 kParts = 3;
    fs::create_directories(package / "MOVIE DATA folder");
    for (UInt32 part = 1; part <= kParts; ++part)
        ASSERT_TRUE(WriteTestPatternMovie((package / "MOVIE DATA folder" / captureMoviePartFilename(part)).string(), pattern));
    QTMovie* first = QTMovie::movieWithURL(captureFileURL((package / "MOVIE DATA folder" / captureMoviePartFilename(1)).string(), false).get());
    ASSERT_NE(first, nullptr);
    ASSERT_DOUBLE_EQ(trackSeconds(*first, QTMediaTypeVideo), 1.0);
    ASSERT_GT(trackSeconds(*first, QTMediaTypeSound), 1.005) << "the part's sound must run past its pictures";

    const std::optional<FSRef> reference = capturePackageReference(package.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    double duration = 0;
    for (SInt32 part = 1; part <= kParts; ++part) {
        const fs::path file = package / "MOVIE DATA folder" / captureMoviePartFilename(static_cast<UInt32>(part));
        EXPECT_EQ(CAPTURE_HD__Update_Timeline_to_include_movie_part(window, &*reference, part, captureFileURL(file.string(), false).get(), &duration), 1);
        EXPECT_NEAR(duration, part * 1.0, 0.001) << "after part " << part;
    }
    Time_Line__* timeline = Class_TiLi(window);
    ASSERT_NE(timeline, nullptr);
    EXPECT_NEAR(timeline->movie_duration, kParts * 1.0, 0.001);

    CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);
    TIMELINE__Close_Window_with_Save_Check(window);
}

}  // namespace
