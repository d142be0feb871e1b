// The movie of a movie display window appended to another movie, and its box.
#include "moviewindow/instance_edit/instance_movie_utilities.h"

#include "movie/movie_box.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/views/window.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class InstanceMovieUtilities : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-append-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = fs::canonical(pattern);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "clip.mov").string(), {64, 48, 25, 10}));
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    void SetUp() override
    {
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "clip.mov").string()));
        window_ = MOVIE_DISPLAY__Open_Movie_File(path.get());
        ASSERT_TRUE(window_);
        ASSERT_EQ(NewMovieFromPath((folder_ / "clip.mov").string(), &target_), noErr);
    }
    void TearDown() override
    {
        for (NSWindow* window : NSWindow::windows())
            if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()))
                delete display;
        DisposeMovie(target_);
    }

    static double seconds(Movie movie) { return double(GetMovieDuration(movie)) / GetMovieTimeScale(movie); }

    WindowRef window_ = nullptr;
    Movie target_ = nullptr;
    static inline fs::path folder_;
};

TEST_F(InstanceMovieUtilities, TheWindowsWholeMovieGoesOnAfterTheEndOfTheMovie)
{
    const double before = seconds(target_);
    ASSERT_GT(before, 0.3);
    q_MOVIE_append_instance_movie_to_movie(target_, window_);
    EXPECT_NEAR(seconds(target_), 2 * before, 0.01);
    EXPECT_NEAR(seconds(Movie_Display_Object(window_)->q_Movie_MD), before, 0.01) << "the window's movie stays as it was";
}

TEST_F(InstanceMovieUtilities, NothingChangesWithoutAMovieOrAMovieDisplayWindow)
{
    NSWindow* plain = new NSWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskTitled);
    const TimeValue before = GetMovieDuration(target_);
    for (WindowRef window : {WindowRef{nullptr}, plain->windowRef_()}) {
        q_MOVIE_append_instance_movie_to_movie(target_, window);
        const Rect box = q_MOVIE_get_movie_box_for_instance_movie(window);
        EXPECT_TRUE(box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0);
    }
    q_MOVIE_append_instance_movie_to_movie(nullptr, window_);
    EXPECT_EQ(GetMovieDuration(target_), before);
    plain->close();
}

TEST_F(InstanceMovieUtilities, TheBoxIsThatOfTheWindowsMovie)
{
    const Rect set{10, 20, 130, 180};
    SetMovieBox_(Movie_Display_Object(window_)->q_Movie_MD, &set);
    const Rect box = q_MOVIE_get_movie_box_for_instance_movie(window_);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.bottom, 130);
    EXPECT_EQ(box.right, 180);
}

}  // namespace
