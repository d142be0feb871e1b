// Pictures appended as frames to movie files on disk.
#include "moviemaking/making/picture_frames.h"

#include "core/files/file_paths.h"
#include "movie/track_offsets.h"
#include "platform/cf/url.h"
#include "platform/media/reference_movie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::media::FrameColour;
using platform::media::StillFrame;

constexpr OSType kMpeg4 = 0x6D703476;   // 'mp4v'
constexpr Rect kFrame{0, 0, 48, 64};

class PictureFrames : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-frames-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = fs::canonical(pattern);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("clip.mp4"), {64, 48, 10, 10}));
        Movie clip = nullptr;
        ASSERT_EQ(NewMovieFromPath(path("clip.mp4"), &clip), noErr);
        TrackMediaDescription media;
        ASSERT_EQ(GetTrackMediaDescription(GetMovieIndTrack(clip, 1), &media), noErr);
        vendor_ = media.vendor;
        ASSERT_EQ(platform::media::WriteReferenceMovie(clip, path("card.mov")), noErr);
        DisposeMovie(clip);
        picture_.fill(FrameColour{255, 0, 0});
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    FSSpec spec(const char* name) const
    {
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
            nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path(name))).get(), kCFURLPOSIXPathStyle, false));
        FSRef ref{};
        FSSpec spec{};
        EXPECT_TRUE(CFURLGetFSRef(url.get(), &ref));
        EXPECT_EQ(FSRef_to_FFSpec(&ref, &spec), 0);
        return spec;
    }

    static double seconds(Movie movie) { return double(GetMovieDuration(movie)) / GetMovieTimeScale(movie); }

    fs::path folder_;
    OSType vendor_ = 0;   // the track key: the clip's codec vendor
    StillFrame picture_{64, 48};
};

TEST_F(PictureFrames, RefusalsComeInOrder)
{
    const FSSpec card = spec("card.mov");
    const struct {
        const StillFrame* picture;
        OSType codec;
        ConstStr255Param name;
        Rect frame;
        OSErr result;
    } cases[] = {
        {nullptr, 0, PSTR(""), {0, 0, 48, 0}, kPictureFramesNoPicture},
        {&picture_, 0, PSTR("MPEG-4"), {0, 0, 48, 0}, kPictureFramesNoCodec},
        {&picture_, 0, PSTR("Apple HDV 1080i50"), {0, 0, 48, 0}, kPictureFramesNoWidth},
        {&picture_, kMpeg4, PSTR(""), {0, 0, 48, 0}, kPictureFramesNoWidth},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Append_4_FRAME_PIC_to_Movie_on_DISK(&card, c.picture, c.codec, c.name, 0, 600, c.frame, false), c.result)
            << c.result;
    const FSSpec media = spec("clip.mp4");
    EXPECT_EQ(Append_4_FRAME_PIC_to_Movie_on_DISK(&media, &picture_, kMpeg4, PSTR(""), 0, 600, kFrame, false),
              kPictureFramesCannotWrite)
        << "a media file is not rewritten";
}

TEST_F(PictureFrames, EightFramesGoToTheEndOfTheMatchingVideoTrack)
{
    const FSSpec card = spec("card.mov");
    ASSERT_EQ(Append_4_FRAME_PIC_to_Movie_on_DISK(&card, &picture_, kMpeg4, PSTR("MPEG-4 Video"), vendor_, 600, kFrame,
                                                  true),
              noErr);
    Movie movie = nullptr;
    ASSERT_EQ(platform::media::ReadReferenceMovie(path("card.mov"), &movie), noErr);
    EXPECT_NEAR(seconds(movie), 1.0 + 8 * 24 / 600.0, 0.005) << "frames of 1/25 s at a scale of 600";
    EXPECT_EQ(Count_Number_of_Tracks_of_type_in_Movie(movie, VideoMediaType, 0), 1);
    const StillFrame last = platform::media::MoviePictureAtTime(movie, GetMovieDuration(movie) - 1, 64, 48);
    ASSERT_TRUE(last.valid());
    const UInt32 centre = last.pixel(32, 24);
    EXPECT_GT((centre >> 16) & 0xFF, 200u) << std::hex << centre;
    EXPECT_LT(centre & 0xFF, 60u) << std::hex << centre;
    DisposeMovie(movie);

    ASSERT_EQ(Append_4_FRAME_PIC_to_Movie_on_DISK(&card, &picture_, kMpeg4, PSTR(""), vendor_, 10, {0, 0, 24, 32},
                                                  false),
              noErr);
    ASSERT_EQ(platform::media::ReadReferenceMovie(path("card.mov"), &movie), noErr);
    EXPECT_EQ(Count_Number_of_Tracks_of_type_in_Movie(movie, VideoMediaType, 0), 2) << "a frame of another size";
    EXPECT_NEAR(seconds(movie), 1.32 + 0.8, 0.005) << "frames of one unit at a scale of 10";
    DisposeMovie(movie);
}

}  // namespace
