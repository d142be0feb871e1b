// Movie display windows made empty (in memory or as a reference movie in a package), a movie built
// into one, and the tidying once it is complete.
#include "moviewindow/blank_movie_display.h"

#include "moviemaking/making/segment_appending.h"
#include "movie/movie_box.h"
#include "moviewindow/movie_display.h"
#include "platform/cf/url.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class BlankMovieDisplay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-blank-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = fs::canonical(pattern);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "clip.mov").string(), {64, 48, 10, 20}));
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    void SetUp() override
    {
        ASSERT_EQ(NewMovieFromPath((folder_ / "clip.mov").string(), &source_), noErr);
        const Rect box{0, 0, 96, 128};
        SetMovieBox_(source_, &box);
    }
    void TearDown() override
    {
        for (NSWindow* window : NSWindow::windows())
            if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()))
                delete display;
        DisposeMovie(source_);
    }

    static Rect boxOf(Movie movie)
    {
        Rect box{};
        GetMovieBox_(movie, &box);
        return box;
    }

    Movie source_ = nullptr;
    static inline fs::path folder_;
};

TEST_F(BlankMovieDisplay, NothingIsMadeWithoutASettingsSource)
{
    WindowRef window = reinterpret_cast<WindowRef>(1);
    Movie movie = reinterpret_cast<Movie>(1);
    const auto windowsBefore = NSWindow::windows().size();
    EXPECT_EQ(MOVIE_DISPLAY___Create_Blank_Movie_Window(nullptr, &window, &movie), 0);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(movie, nullptr);
    EXPECT_EQ(NSWindow::windows().size(), windowsBefore);
}

TEST_F(BlankMovieDisplay, AMovieBuiltInMemoryIsTidiedToTheSourceBox)
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    ASSERT_EQ(MOVIE_DISPLAY___Create_Blank_Movie_Window(source_, &window, &movie), 0);
    Movie_Display_Class__* display = Movie_Display_Object(window);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->q_Movie_MD, movie);
    EXPECT_EQ(display->variation, MOVIE_DISPLAY_INSTANCE_MOVIE) << "an ordinary movie";
    EXPECT_EQ(display->strip_Height, 0);
    EXPECT_EQ(GetMovieDuration(movie), 0);
    EXPECT_FALSE(GetMovieActive(movie));
    EXPECT_EQ(boxOf(movie).right, 128) << "the source's settings";

    Movie clipMovie = nullptr;
    ASSERT_EQ(NewMovieFromPath((folder_ / "clip.mov").string(), &clipMovie), noErr);
    const auto clip = CFRef<QTMovie*>::adopt(new QTMovie(clipMovie, (folder_ / "clip.mov").string()));
    EXPECT_EQ(M_KQMovieAppendMovieSegmentToMovie(clip.get(), display->qt_Movie_MD.get(), 0, 1), 0);
    EXPECT_EQ(M_KQMovieAppendMovieSegmentToMovie(clip.get(), display->qt_Movie_MD.get(), 1, 2), 0);
    EXPECT_NEAR(double(GetMovieDuration(movie)) / GetMovieTimeScale(movie), 2.0, 0.01);

    EXPECT_EQ(MOVIE_DISPLAY___Resize_CleanUp_Tracks_Activate_Set_hints(source_, window), 0);
    EXPECT_TRUE(GetMovieActive(movie));
    EXPECT_EQ(boxOf(movie).right - boxOf(movie).left, 128);
    EXPECT_EQ(boxOf(movie).bottom - boxOf(movie).top, 96);
    EXPECT_EQ(display->movie_Width, 128);
    EXPECT_EQ(display->movie_Height, 96);
    EXPECT_EQ(MOVIE_DISPLAY___Resize_CleanUp_Tracks_Activate_Set_hints(source_, nullptr), 0);
}

TEST_F(BlankMovieDisplay, AReferenceMovieIsMadeInThePackage)
{
    const fs::path package = folder_ / "Game.GZpkg";
    fs::create_directories(package);
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package.string())).get(), kCFURLPOSIXPathStyle, true));
    FSRef packageRef{}, file{};
    ASSERT_TRUE(CFURLGetFSRef(url.get(), &packageRef));
    NSWindow* window = nullptr;
    WindowRef windowRef = nullptr;
    ASSERT_EQ(MOVIE_DISPLAY___Create_MOVIE_DISPLAY_CLASS_with_Blank_Movie_ON_DISK__M_1105(
                  source_, &window, &windowRef, &file, &packageRef, CFSTR("Movies"), 0, 0, nullptr),
              0);
    ASSERT_TRUE(window);
    Movie_Display_Class__* display = Movie_Display_Object(windowRef);
    ASSERT_TRUE(display);
    EXPECT_EQ(boxOf(display->q_Movie_MD).right, 128);
    EXPECT_TRUE(fs::exists(package / "Movies" / "movie_reference_10000.mov"));

    FSRef missing{};
    EXPECT_EQ(MOVIE_DISPLAY___Create_MOVIE_DISPLAY_CLASS_with_Blank_Movie_ON_DISK__M_1105(
                  source_, &window, &windowRef, &file, &missing, CFSTR("Movies"), 0, 0, nullptr),
              -1);
    EXPECT_EQ(window, nullptr);
}

}  // namespace
