// A movie made from a folder of movies: the folder's movies in the order of the numbers in their
// names, joined into one movie in a new movie display window.
#include "moviewindow/movie_from_folders.h"

#include "moviewindow/movie_display.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "support/environment.h"
#include "support/shown_windows.h"
#include "timeline/blank_movie.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class MovieFromFolders : public testing::Test {
protected:
    MovieFromFolders() { fs::create_directories(folder_); }
    // The movie windows the test made close, and their objects go with them.
    ~MovieFromFolders() override
    {
        windows_.closeOpened();
        fs::remove_all(folder_);
    }

    testsupport::ClosesWindowsItShows windows_;

    fs::path folder_ = fs::temp_directory_path() / ("qm_movie_from_folders_" + std::to_string(getpid()));
};

TEST_F(MovieFromFolders, MoviesAreOrderedByTheFirstNumberInTheirNames)
{
    std::vector<std::string> names{"clip 10.mov", "clip 2.mov", "intro.mov", "b.mov", "take 2b 1.mov"};
    MOVIE__Sort_by_First_Number(names);
    EXPECT_EQ(names, (std::vector<std::string>{"intro.mov", "b.mov", "clip 2.mov", "take 2b 1.mov", "clip 10.mov"}));
}

TEST_F(MovieFromFolders, TheMoviesOfAFolderBecomeOneMovieInANewWindow)
{
    const fs::path films = folder_ / "films";
    fs::create_directories(films);
    CFRelease(Make_Blank_Movie(films / "part 2.mov", 1200));
    CFRelease(Make_Blank_Movie(films / "part 1.mov", 600));
    std::ofstream(films / "notes.txt") << "not a movie";
    EXPECT_EQ(FOLDER__Get_Array_of_movies_in_folder(films.string()).size(), 2u);

    WindowRef window = MOVIE__Make_movie_from_folders({films.string()});
    ASSERT_NE(window, nullptr);
    Movie_Display_Class__* display = Movie_Display_Object(window);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->qt_Movie_MD);
    const Movie movie = display->qt_Movie_MD->quickTimeMovie();
    EXPECT_DOUBLE_EQ(static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie), 3.0);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(MovieFromFolders, AFolderWithoutMoviesOpensNoWindowAndSaysSo)
{
    const fs::path empty = folder_ / "empty";
    fs::create_directories(empty);
    std::ofstream(empty / "notes.txt") << "not a movie";
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(MOVIE__Make_movie_from_folders({empty.string()}), nullptr);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "No movies were found");
}

}  // namespace
