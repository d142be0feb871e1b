// The movie file output's parts at a stop: a part that a switch began with sound is kept only once
// it has a picture, so that no part of a recording is a file without pictures.
#include "platform/media/capture/capture_movie_output.h"

#include "core/files_test_folder.h"
#include "support/capture_samples.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;
using testsupport::Picture;
using testsupport::Sound;

constexpr SInt64 kFrameTicks = kCaptureTimeScale / 25;
constexpr int kSoundCount = 480;   // 10 ms
constexpr SInt64 kSoundTicks = kSoundCount * kCaptureTimeScale / 48000;

long decodedPictures(const fs::path& file)
{
    const std::string output = testsupport::commandOutput("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                                          "stream=nb_read_frames -of csv=p=0 '" + file.string() + "' 2>/dev/null");
    return output.empty() ? -1 : std::stol(output);
}

TEST(MovieFileOutputTest, APartStoppedBeforeItsFirstPictureIsTakenAwayAndOneWithAPictureIsKept)
{
    for (const bool pictureAfterSwitch : {false, true}) {
        SCOPED_TRACE(pictureAfterSwitch ? "a picture after the switch" : "only sound after the switch");
        files_test::TemporaryFolder folder;
        const fs::path first = folder.path() / "part 1.mov";
        const fs::path second = folder.path() / "part 2.mov";
        CaptureMovieFileOutput output;
        output.setCompression({"ultrafast", 0, 64000});
        CaptureSourceFormat format;
        format.hasVideo = true;
        format.width = 64;
        format.height = 48;
        format.frameRate = {25, 1};
        format.sounds = {{48000, 1}};
        output.setSourceFormat(format);

        ASSERT_TRUE(output.startRecordingToFile(first.string(), nullptr));
        output.write(Picture(kFrameTicks, 128, 0).sample);
        output.write(Sound(kSoundCount, 0).sample);
        ASSERT_TRUE(output.startRecordingToFile(second.string(), nullptr));
        output.write(Sound(kSoundCount, kSoundTicks).sample);       // the first part's last sample: the switch
        output.write(Sound(kSoundCount, 2 * kSoundTicks).sample);   // the second part begins with sound
        ASSERT_EQ(output.outputFile(), second.string());
        if (pictureAfterSwitch)
            output.write(Picture(kFrameTicks, 128, kFrameTicks).sample);
        EXPECT_EQ(output.stopRecording(), pictureAfterSwitch);
        output.waitForFinishes();

        EXPECT_EQ(decodedPictures(first), 1);
        EXPECT_EQ(fs::exists(second), pictureAfterSwitch);
        if (pictureAfterSwitch)
            EXPECT_EQ(decodedPictures(second), 1);
    }
}

}  // namespace
