// The live coding movie's file: pictures and sound written out while it grows, and the newest
// picture of a capture waiting with the time of those it replaced.
#include "platform/media/capture/live_movie.h"

#include "support/capture_samples.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;
using testsupport::Picture;

std::string probe(const fs::path& file, const char* entries)
{
    return testsupport::commandOutput("ffprobe -v error -show_entries " + std::string(entries) + " -of csv=p=0 '" + file.string() + "' 2>&1");
}

class LiveMovieTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("live-movie-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(LiveMovieTest, PicturesThatComeBeforeOneIsTakenGiveItTheirTime)
{
    auto movie = LiveMovie::create((folder_ / "a.mov").string(), 360, 288, 0, 0);
    ASSERT_NE(movie, nullptr);
    LivePictures pictures;
    const SInt64 frameTicks = kCaptureTimeScale / 25;
    int askedToTake = 0;
    for (int n = 0; n < 25; ++n) {
        Picture picture(frameTicks, static_cast<uint8_t>(n * 10));
        askedToTake += pictures.offer(picture.sample);
    }
    EXPECT_EQ(askedToTake, 1);   // one taking waits, however many pictures come
    EXPECT_DOUBLE_EQ(pictures.takeInto(*movie), 1.0);
    EXPECT_DOUBLE_EQ(movie->pictureDuration(), 1.0);
    EXPECT_EQ(pictures.takeInto(*movie), 0.0);   // nothing waits now

    Picture timeless(0);
    EXPECT_TRUE(pictures.offer(timeless.sample));
    EXPECT_EQ(pictures.takeInto(*movie), 0.0);   // a picture without time adds nothing
    EXPECT_DOUBLE_EQ(movie->pictureDuration(), 1.0);
}

TEST_F(LiveMovieTest, WhatIsWrittenOutReadsWhileTheMovieGrowsAndTheFinishedFileHasItAll)
{
    const fs::path file = folder_ / "captured movie part 000007.mov";
    auto movie = LiveMovie::create(file.string(), 360, 288, 48000, 2);
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(movie->hasSoundTrack());
    Picture picture(0);
    ASSERT_TRUE(movie->addPicture(picture.frame, 1.0));
    ASSERT_TRUE(movie->addSound(std::vector<float>(2 * 48000, 0.25f)));
    ASSERT_TRUE(movie->updateMovieFile());
    EXPECT_EQ(probe(file, "stream=codec_name"), "mjpeg\npcm_s16le\n");   // readable while open
    EXPECT_GT(movie->dataSize(), 0u);

    ASSERT_TRUE(movie->addPicture(picture.frame, 0.5));
    const UInt64 written = movie->dataSize();
    for (int half = 0; half < 5; ++half)
        ASSERT_TRUE(movie->addSound(std::vector<float>(2 * 24000, -0.25f)));
    EXPECT_GE(movie->dataSize(), written + 4 * 48000);   // sound reaches the file unasked
    EXPECT_DOUBLE_EQ(movie->pictureDuration(), 1.5);
    EXPECT_DOUBLE_EQ(movie->soundDuration(), 3.5);
    EXPECT_FALSE(movie->addPicture(picture.frame, 0));
    movie.reset();
    EXPECT_NEAR(std::atof(probe(file, "format=duration").c_str()), 3.5, 0.05);
}

TEST_F(LiveMovieTest, AMovieThatCannotBeMadeSaysWhy)
{
    struct Case {
        fs::path file;
        int width, height;
    };
    for (const Case& test : {Case{folder_ / "missing" / "a.mov", 360, 288}, Case{folder_ / "odd.mov", 361, 288}}) {
        std::string error;
        EXPECT_EQ(LiveMovie::create(test.file.string(), test.width, test.height, 0, 0, &error), nullptr) << test.file;
        EXPECT_FALSE(error.empty()) << test.file;
    }
    auto silent = LiveMovie::create((folder_ / "silent.mov").string(), 360, 288, 0, 0);
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->addSound({0.1f, 0.1f}));
}

}  // namespace
