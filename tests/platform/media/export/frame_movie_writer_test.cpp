// Movies written frame by frame with the codec a four-character type names.
#include "platform/media/export/frame_movie_writer.h"

#include "platform/media/media_file.h"
#include "platform/media/still_frame.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;

class FrameMovieWriting : public testing::Test {
protected:
    FrameMovieWriting()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-frame-movie-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    ~FrameMovieWriting() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(FrameMovieWriting, EachNamedCodecWritesEveryFrameAndOtherTypesCannotCompress)
{
    struct Case {
        const char* type;
        int width;
        int height;
        OSType written;   // 0: cannot compress
    } cases[] = {
        {"jpeg", 101, 21, 'jpeg'},   // odd sides: Motion JPEG at 4:4:4
        {"avc1", 64, 48, 'avc1'},
        {"mp4v", 64, 48, 'mp4v'},
        {"rle ", 64, 48, 0},
        {"avc1", 63, 47, 0},         // H.264 at 4:2:0 needs even sides
    };
    StillFrame picture(64, 48);
    picture.fill({200, 30, 30});
    const auto image = CFRef<CGImageRef>::adopt(NewCGImageFromStillFrame(picture));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.width));
        const fs::path file = folder_ / (std::string(c.type).substr(0, 3) + std::to_string(c.width));
        FrameMovieWriter writer(file.string(), c.width, c.height, 600, c.type, 1023);
        if (!c.written) {
            EXPECT_FALSE(writer.valid());
            EXPECT_FALSE(writer.addImage(image.get(), 10));
            EXPECT_EQ(writer.duration(), 0);
            EXPECT_FALSE(writer.finish());
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        for (int frame = 0; frame < 7; ++frame)
            ASSERT_TRUE(writer.addImage(image.get(), 10));
        EXPECT_EQ(writer.duration(), 70);
        EXPECT_FALSE(fs::exists(file)) << "nothing at the path before the end";
        ASSERT_TRUE(writer.finish());
        const auto movie = MediaFile::open(file.string());
        ASSERT_NE(movie, nullptr);
        ASSERT_EQ(movie->streams().size(), 1u);
        EXPECT_EQ(movie->streams()[0].sampleCount, 7);
        EXPECT_EQ(movie->streams()[0].codecType, c.written);
        EXPECT_EQ(movie->streams()[0].width, c.width);
    }
}

// A Motion JPEG picture equal to the one before is written again rather than compressed again:
// every frame still shows its own picture at its own time.
TEST_F(FrameMovieWriting, APictureEqualToTheLastShowsForItsOwnTime)
{
    StillFrame red(64, 48);
    red.fill({200, 30, 30});
    StillFrame blue(64, 48);
    blue.fill({30, 30, 200});
    const auto redImage = CFRef<CGImageRef>::adopt(NewCGImageFromStillFrame(red));
    const auto blueImage = CFRef<CGImageRef>::adopt(NewCGImageFromStillFrame(blue));
    const auto sameRed = CFRef<CGImageRef>::adopt(NewCGImageFromStillFrame(red));   // equal pixels, another image
    const fs::path file = folder_ / "repeated";
    FrameMovieWriter writer(file.string(), 64, 48, 600, "jpeg", 1023);
    for (CGImageRef image : {redImage.get(), sameRed.get(), blueImage.get(), blueImage.get(), redImage.get()})
        ASSERT_TRUE(writer.addImage(image, 10));
    EXPECT_EQ(writer.duration(), 50);
    ASSERT_TRUE(writer.finish());

    const std::string pixels = testsupport::commandOutput("ffmpeg -v error -i '" + file.string() +
                                                          "' -vf scale=1:1 -f rawvideo -pix_fmt rgb24 -");
    ASSERT_EQ(pixels.size(), 15u) << "one pixel of each of the five frames";
    std::string seen;
    for (std::size_t frame = 0; frame < 5; ++frame)
        seen += static_cast<unsigned char>(pixels[3 * frame]) > static_cast<unsigned char>(pixels[3 * frame + 2]) ? 'r' : 'b';
    EXPECT_EQ(seen, "rrbbr");
    const std::string times = testsupport::commandOutput("ffprobe -v error -select_streams v:0 -show_entries packet=pts_time,duration_time "
                                                         "-of csv=p=0 '" + file.string() + "'");
    EXPECT_EQ(times, "0.000000,0.016667\n0.016667,0.016667\n0.033333,0.016667\n0.050000,0.016667\n0.066667,0.016667\n")
        << "each frame a sixtieth of a second from its own time";
}

}  // namespace
