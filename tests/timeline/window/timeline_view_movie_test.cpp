// The view of a timeline with a source movie: the movie's active segment and current time.
#include "tests/timeline/blank_movie.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A timeline linked to a source movie of 60 s (time scale 600) whose one track plays nothing.
class TimelineViewWithMovie : public testing::Test {
protected:
    TimelineViewWithMovie()
    {
        folder_ = fs::temp_directory_path() / ("qm_view_movie_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", 36000);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline.set_source_movie_window(movieWindow);
        Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
        EXPECT_NE(source, nullptr);
        if (source)
            source->qt_movie = CFRef<QTMovie*>::retain(movie_);
    }
    ~TimelineViewWithMovie() override
    {
        DisposeWindow(timeline.source_movie_window());
        CFRelease(movie_);
        fs::remove_all(folder_);
    }

    Movie movie() const { return movie_->quickTimeMovie(); }

    fs::path folder_;
    QTMovie* movie_ = nullptr;
    Time_Line__ timeline;
};

}  // namespace

TEST_F(TimelineViewWithMovie, TheViewIsTheMoviesActiveSegmentWithThePlayHeadInside)
{
    ASSERT_EQ(GetMovieDuration(movie()), 36000);
    Initialise_Code_Instance_Attached_Movie_Times(timeline);
    EXPECT_EQ(timeline.movie_duration(), 60);
    TimeValue start = 0, duration = 0;
    GetMovieActiveSegment(movie(), &start, &duration);
    EXPECT_EQ(start, -1);   // the whole movie: no segment

    double s = 50, p = 75, e = 70;
    timeline.Set_Movie_Times(s, p, e, 0);
    EXPECT_EQ(s, 40);
    EXPECT_EQ(e, 60);
    EXPECT_EQ(p, 60);   // the play-head moves to the nearer edge
    GetMovieActiveSegment(movie(), &start, &duration);
    EXPECT_EQ(start, 24000);
    EXPECT_EQ(duration, 12000);
    EXPECT_EQ(GetMovieTime(movie(), nullptr), 36000);

    // Other code changing the segment finds it put back when the timeline reads its view.
    SetMovieActiveSegment(movie(), -1, 0);
    double rs = 0, rp = 0, re = 0;
    EXPECT_EQ(timeline.Get_Movie_Times(rs, rp, re), 0);
    EXPECT_EQ(rs, 40);
    EXPECT_EQ(re, 60);
    GetMovieActiveSegment(movie(), &start, &duration);
    EXPECT_EQ(start, 24000);

    // Not moving the movie leaves its time and segment alone.
    timeline.window_state().c_dont_move_movie = 1;
    s = 0, p = 5, e = 10;
    timeline.Set_Movie_Times(s, p, e, 0);
    EXPECT_EQ(timeline.view_end(), 10);
    GetMovieActiveSegment(movie(), &start, &duration);
    EXPECT_EQ(start, 24000);
}
