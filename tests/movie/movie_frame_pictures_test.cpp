// Frame pictures of movies: one field of tall interlaced frames, and the temporary-movie way.
#include "movie/movie_frame_pictures.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/still_frame.h"

#include <gtest/gtest.h>

namespace {

using platform::media::StillFrame;
using platform::media::TestPattern;

constexpr SInt32 kBothFields = 2;

// Whether every line y with y % 2 == first equals the line below it.
bool linePairsEqual(const StillFrame& picture, int first)
{
    for (SInt32 y = first; y + 1 < picture.height(); y += 2)
        for (SInt32 x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(x, y + 1))
                return false;
    return true;
}

bool samePixels(const StillFrame& a, const StillFrame& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (SInt32 y = 0; y < a.height(); ++y)
        for (SInt32 x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

class MovieFramePicturesTest : public media_test::MediaFolderTest {
protected:
    media_test::MovieHolder patternMovie(const std::string& name, SInt32 width, SInt32 height)
    {
        const auto path = folder_ / name;
        EXPECT_TRUE(platform::media::WriteTestPatternMovie(path.string(), TestPattern{width, height, 25, 75}));
        return media_test::open(path);
    }
};

TEST_F(MovieFramePicturesTest, TallPicturesKeepTheChosenField)
{
    const auto movie = patternMovie("tall.mov", 720, 576);
    ASSERT_TRUE(movie);
    const StillFrame both = GetMoviePict_(movie.get(), 1.0, kBothFields);
    ASSERT_TRUE(both.valid());
    EXPECT_EQ(both.width(), 720);
    EXPECT_EQ(both.height(), 576);
    EXPECT_FALSE(linePairsEqual(both, 0)) << "the pattern must differ between neighbouring lines";

    const StillFrame upper = GetMoviePict_(movie.get(), 1.0, kUpperField);
    const StillFrame lower = GetMoviePict_(movie.get(), 1.0, kLowerField);
    EXPECT_TRUE(linePairsEqual(upper, 0));
    EXPECT_TRUE(linePairsEqual(lower, 0));
    for (SInt32 y = 0; y + 1 < both.height(); y += 2) {
        ASSERT_EQ(upper.pixel(100, y), both.pixel(100, y)) << "line " << y;
        ASSERT_EQ(lower.pixel(100, y + 1), both.pixel(100, y + 1)) << "line " << y + 1;
    }
}

TEST_F(MovieFramePicturesTest, LowPicturesAreTheSameInEveryMode)
{
    const auto movie = patternMovie("low.mov", 640, 360);
    ASSERT_TRUE(movie);
    const StillFrame both = GetMoviePict_(movie.get(), TimeValue(600), kBothFields);
    ASSERT_TRUE(both.valid());
    EXPECT_EQ(both.height(), 360);
    for (SInt32 mode : {kUpperField, kLowerField})
        EXPECT_TRUE(samePixels(GetMoviePict_(movie.get(), TimeValue(600), mode), both)) << "mode " << mode;
}

TEST_F(MovieFramePicturesTest, TemporaryMovieGivesTheFrameAtTheTime)
{
    const auto movie = patternMovie("stretch.mov", 160, 120);
    ASSERT_TRUE(movie);
    const TimeScale scale = GetMovieTimeScale(movie.get());
    // Within the first half second the stretch starts at 0; later it starts half a second early;
    // near the end it is cut at the movie's end.
    for (const TimeValue time : {TimeValue(scale / 5), TimeValue(scale * 3 / 2), GetMovieDuration(movie.get()) - scale / 10}) {
        const StillFrame direct = GetMoviePict_(movie.get(), time, kBothFields);
        const StillFrame copied = GetMoviePict_by_compressing_to_Apple_TV__902(movie.get(), time);
        ASSERT_TRUE(copied.valid()) << time;
        EXPECT_TRUE(samePixels(copied, direct)) << time;
    }
}

TEST_F(MovieFramePicturesTest, NoMovieGivesNoPicture)
{
    EXPECT_FALSE(GetMoviePict_(nullptr, TimeValue(0), kBothFields).valid());
    EXPECT_FALSE(GetMoviePict_(nullptr, 1.0, kUpperField).valid());
    EXPECT_FALSE(GetMoviePict_by_compressing_to_Apple_TV__902(nullptr, 0).valid());
}

}  // namespace
