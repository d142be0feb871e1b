// The segment converter: a transport-stream segment becomes a movie part with the preset's picture
// and sound; a segment without sound gives a movie without sound; an old file at the output is
// replaced; every picture keeps its time in the part, down to a segment of a single picture; a
// segment that cannot be read calls the failure block, then the completion block.
#include "capture/ip/segment_converter.h"

#include "loopback_feed.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class SegmentConverterTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("segments-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    // A segment of 25 pictures a second, 2 s long unless length says otherwise (ffmpeg options).
    fs::path segment(const char* name, bool sound, const std::string& length = "-t 2")
    {
        const fs::path path = folder_ / name;
        const std::string command = std::string("ffmpeg -nostdin -loglevel quiet -y -f lavfi -i testsrc2=size=320x240:rate=25 ")
                                    + (sound ? "-f lavfi -i sine -c:a aac " : "") + length + " -c:v libx264 -g 25 -f mpegts '"
                                    + path.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return path;
    }
    // Converts with the 720p preset; the failure's error, or noErr.
    OSErr convert(const fs::path& input, const fs::path& output, bool* completed)
    {
        OSErr failed = noErr;
        *completed = false;
        KQAAPLConverter converter(input.string(), output.string(), [completed] { *completed = true; },
                                  [&failed, completed](OSErr error) {
                                      EXPECT_FALSE(*completed);   // before the completion block
                                      failed = error;
                                  });
        converter.setVideoSettings(KQIPCapturePreset::videoCompressionsForPreset("HD 720p25"));
        converter.setAudioSettings(KQIPCapturePreset::audioSettings());
        converter.startProgressSheet();
        EXPECT_TRUE(testsupport::runUntil([completed] { return *completed; }, 120 * testsupport::kSlowdown));
        return failed;
    }

    fs::path folder_;
};

TEST_F(SegmentConverterTest, ASegmentBecomesAMoviePartWithThePresetsPictureAndSound)
{
    const fs::path output = folder_ / "captured movie part 000001.mov";
    { std::ofstream(output) << "an older file"; }
    bool completed = false;
    EXPECT_EQ(convert(segment("stream0.ts", true), output, &completed), noErr);
    const std::string streams = testsupport::ffprobeStreams(output.string());
    EXPECT_NE(streams.find("h264,Main,1280,720,41"), std::string::npos) << streams;
    EXPECT_NE(streams.find("aac,LC,44100,2"), std::string::npos) << streams;
    double duration = 0;
    EXPECT_TRUE(testsupport::ffprobeReads(output.string(), &duration));
    EXPECT_NEAR(duration, 2.0, 0.2);
}

TEST_F(SegmentConverterTest, ASegmentWithoutSoundGivesPicturesOnly)
{
    const fs::path output = folder_ / "part.mov";
    bool completed = false;
    EXPECT_EQ(convert(segment("stream0.ts", false), output, &completed), noErr);
    const std::string streams = testsupport::ffprobeStreams(output.string());
    EXPECT_NE(streams.find("h264"), std::string::npos) << streams;
    EXPECT_EQ(streams.find("aac"), std::string::npos) << streams;
}

// A recording stopped just after a cut leaves a last segment of one picture: its part must not be
// empty, or the timeline cannot take it in.
TEST_F(SegmentConverterTest, EveryPictureKeepsItsTimeInThePart)
{
    for (const int pictures : {1, 2, 5}) {
        SCOPED_TRACE(pictures);
        const fs::path output = folder_ / "part.mov";
        bool completed = false;
        EXPECT_EQ(convert(segment("stream0.ts", false, "-frames:v " + std::to_string(pictures)), output, &completed), noErr);
        double duration = 0;
        EXPECT_TRUE(testsupport::ffprobeReads(output.string(), &duration));
        EXPECT_NEAR(duration, pictures / 25.0, 0.005);
    }
}

TEST_F(SegmentConverterTest, AnUnreadableSegmentFailsThenCompletes)
{
    const fs::path broken = folder_ / "stream0.ts";
    { std::ofstream(broken) << std::string(4096, 'G'); }
    bool completed = false;
    EXPECT_NE(convert(broken, folder_ / "part.mov", &completed), noErr);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(fs::exists(folder_ / "part.mov"));
}

}  // namespace
