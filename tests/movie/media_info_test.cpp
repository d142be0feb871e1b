// Frame rates, sizes, codecs and file facts of generated movies.
#include "movie/media_info.h"

#include "core/files/file_paths.h"
#include "movie/track_queries.h"
#include "platform/media/qttrack.h"
#include "tests/movie/track_movies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(MediaInfo, NominalRatesOfMeasuredRates)
{
    const std::pair<double, double> cases[] = {
        {30.5, 30.5}, {25.3, 25}, {29.97, 29.97}, {29.96, 29.97}, {30.0, 30}, {23.976, 23.976}, {59.93, 59.94},
        {50.01, 50}, {24.6, 25}, {31.2, 31}, {31.5, 31.5}, {0, 0},
    };
    for (auto [measured, nominal] : cases)
        EXPECT_DOUBLE_EQ(Nominal_FPS_of_measured_rate(measured), nominal) << measured;
}

class MediaInfoTest : public TrackMoviesTest {
protected:
    Movie pattern(const char* name, platform::media::TestPattern spec)
    {
        const std::string path = (folder_ / name).string();
        EXPECT_TRUE(platform::media::WriteTestPatternMovie(path, spec));
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(path, &movie), noErr);
        movies_.push_back(new QTMovie(movie, path));
        return movie;
    }
};

TEST_F(MediaInfoTest, RatesAndFramesOfGeneratedMovies)
{
    struct Case {
        SInt32 fps;
        SInt32 frames;
    };
    for (const Case& c : {Case{25, 50}, Case{30, 45}, Case{24, 24}}) {
        Movie movie = pattern(("rate" + std::to_string(c.fps) + ".mov").c_str(), {64, 48, c.fps, c.frames});
        Track track = GetMovieIndTrack(movie, 1);
        SInt32 number = 0, frames = 0;
        double expected = 0;
        EXPECT_NEAR(Get_FPS_frames_per_second(track, &number, &expected), c.fps, 0.01);
        EXPECT_EQ(number, 1);
        EXPECT_NEAR(expected, c.fps, 0.01);
        EXPECT_EQ(Get_Total_frames_for_Track(track, &frames), noErr);
        EXPECT_EQ(frames, c.frames);
        SInt32 count = 0;
        EXPECT_NEAR(Get_Average_FPS_for_all_Video_Tracks(movie, &count, &expected), c.fps, 0.01);
        EXPECT_EQ(count, 1);
    }
    // 29.97 frames a second in a transport stream, which lists no frame count.
    platform::media::TestPattern ntsc{64, 48, 30000, 60};
    ntsc.frameRateDivisor = 1001;
    ntsc.container = platform::media::TestContainer::TransportStream;
    Movie transport = pattern("ntsc.ts", ntsc);
    Track track = GetMovieIndTrack(transport, 1);
    SInt32 transportFrames = 0;
    EXPECT_EQ(Get_Total_frames_for_Track(track, &transportFrames), noErr);
    EXPECT_EQ(transportFrames, 60);
    EXPECT_DOUBLE_EQ(Get_expected_FPS(track), 29.97);

    SInt32 frames = 7, count = 7;
    double expected = 7;
    EXPECT_EQ(Get_Total_frames_for_Track(nullptr, &frames), noErr);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(Get_expected_FPS(nullptr), 0);
    EXPECT_EQ(Get_Average_FPS_for_all_Video_Tracks(nullptr, &count, &expected), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(expected, 0);
}

TEST_F(MediaInfoTest, CodecOfTheFirstVideoTrack)
{
    Movie movie = pattern("codec.mov", {64, 48, 25, 5});
    Str255 name;
    OSType vendor = 1, type = 1;
    EXPECT_EQ(GetMovie_Codec_Name_Number_Type(movie, name, &vendor, &type, true), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "mpeg4");
    EXPECT_EQ(type, OSType(0x6D703476));   // 'mp4v'
    EXPECT_EQ(GetMovie_Codec_Type_and_Vendor_Numbers(movie, &type, &vendor), 0);
    EXPECT_EQ(type, OSType(0x6D703476));

    QTMovie* soundOnly = movieOf({{SoundMediaType, 0, 600, 600, ""}});
    EXPECT_EQ(GetMovie_Codec_Name_Number_Type(soundOnly->quickTimeMovie(), name, &vendor, &type, false), 1);
    EXPECT_EQ(name[0], 0);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(GetMovie_Codec_Type_and_Vendor_Numbers(nullptr, &type, &vendor), 1);
    OSType movieVendor = 0;
    GetMovie_Codec_Name_Number_Type(movie, nullptr, &movieVendor, &type, true);
    EXPECT_EQ(GetMovie_Vendor_Number(movie), movieVendor);
    EXPECT_EQ(GetMovie_Vendor_Number(soundOnly->quickTimeMovie()), 0u);
    EXPECT_EQ(GetMovie_Vendor_Number(nullptr), 0u);
}

TEST_F(MediaInfoTest, SizesFormatAsMegabytesOrKilobytes)
{
    Str255 text;
    GetMovie_Size_Formatted(nullptr, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "0 k");
    EXPECT_EQ(GetMovie_Size_MB(nullptr), 0);
    Movie movie = pattern("size.mov", {160, 120, 25, 25});
    const double megabytes = GetMovie_Size_MB(movie);
    EXPECT_GT(megabytes, 0);
    EXPECT_LT(megabytes, 1);
    GetMovie_Size_Formatted(movie, text);
    const std::string formatted(reinterpret_cast<char*>(text + 1), text[0]);
    EXPECT_EQ(formatted, std::to_string(std::lround(megabytes * 1000)) + " k");
}

TEST_F(MediaInfoTest, InfoAboutAMovieFile)
{
    pattern("info.mov", {64, 48, 25, 50});
    FSRef ref{};
    FSSpec spec{};
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "info.mov").string()));
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(path, &ref), 0);
    ASSERT_EQ(FSRef_to_FFSpec(&ref, &spec), 0);
    SInt32 width = 0, height = 0;
    Rect box{};
    double seconds = 0;
    EXPECT_EQ(Get_Info_about_Movie_File(&spec, &width, &height, &box, &seconds), noErr);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_NEAR(seconds, 2.0, 0.01);
    EXPECT_EQ(box.right - box.left, 64);
    EXPECT_NE(Get_Info_about_Movie_File(nullptr, &width, &height, &box, &seconds), noErr);
    EXPECT_EQ(width, 0);
}

TEST_F(MediaInfoTest, QTTrackQueries)
{
    QTMovie* movie = movieOf({{SoundMediaType, 0, 600}, {VideoMediaType, 0, 0}, {VideoMediaType, 300, 900},
                              {TextMediaType, 0, 600, 600, ""}});
    QTTrack* first = QTTRACK__Get_First_Video_Track(movie);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->quickTimeTrack(), GetMovieIndTrack(movie->quickTimeMovie(), 2));
    QTTrack* lasting = KQQTTrackGetFirstVideoTrackWithNonZeroDuration(movie);
    ASSERT_NE(lasting, nullptr);
    EXPECT_DOUBLE_EQ(QTTRACK__Get_Offset_seconds(lasting), 0.5);
    EXPECT_DOUBLE_EQ(QTTRACK__Get_Duration_seconds(lasting), 1.5);
    EXPECT_DOUBLE_EQ(KQQTTrackGetTrackDuration(lasting), 1.0);   // the pattern's media lasts 1 s
    EXPECT_EQ(QTTRACK__Get_Size_of_first_Video_Track(movie).width, 160);
    EXPECT_TRUE(QTTRACK__is_there_a_TEXT_track_with_some_HEIGHT(movie));
    Track third = GetMovieIndTrack(movie->quickTimeMovie(), 3);
    EXPECT_EQ(QTTRACK__getQTTrackfromTrack(movie, third)->quickTimeTrack(), third);
    EXPECT_EQ(QTTRACK__getQTTrackfromTrack(movie, nullptr), nullptr);

    // A track removed from its movie answers as a null track.
    EXPECT_EQ(RemoveMovieTrack(movie->quickTimeMovie(), third), noErr);
    EXPECT_EQ(lasting->quickTimeTrack(), nullptr);
    EXPECT_DOUBLE_EQ(QTTRACK__Get_Duration_seconds(lasting), 0);

    EXPECT_EQ(QTTRACK__Get_First_Video_Track(nullptr), nullptr);
    EXPECT_EQ(QTTRACK__Get_Size_of_first_Video_Track(movieOf({{SoundMediaType, 0, 600}})).width, 0);
    double x = 0, y = 0;
    QTMovieGetMovieScaleForTracks(movie, nullptr, &x, &y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 1.0);
}

}  // namespace

namespace {

TEST_F(MediaInfoTest, TrackRectanglesFollowTheMatrix)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 600}, {SoundMediaType, 0, 600}});
    Track video = GetMovieIndTrack(movie->quickTimeMovie(), 1);
    MatrixRecord matrix;
    matrix.matrix[0][0] = X2Fix(0.5);   // half size, moved 100 right and 20 down
    matrix.matrix[1][1] = X2Fix(0.5);
    matrix.matrix[2][0] = X2Fix(100);
    matrix.matrix[2][1] = X2Fix(20);
    SetTrackMatrix(video, &matrix);
    Rect rect{};
    EXPECT_EQ(Get_Track_Clip_Region_Rect(video, &rect), 0);
    EXPECT_EQ(rect.bottom, 120);
    EXPECT_EQ(rect.right, 160);
    EXPECT_EQ(Get_Track_Bounds_Rect(video, &rect), 0);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.bottom, 80);
    EXPECT_EQ(rect.right, 180);
    EXPECT_EQ(Get_Track_Display_Bounding_Rect(video, &rect), 0);
    EXPECT_EQ(rect.right, 180);
    EXPECT_EQ(Get_Track_Bounds_Rect(GetMovieIndTrack(movie->quickTimeMovie(), 2), &rect), -1);   // no picture
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(Get_Track_Bounds_Rect(nullptr, &rect), -1);
}

}  // namespace
