// Stepping the movie of a timeline's source movie window: by seconds, and paging the timeline's
// view instead when the play-head stands at its edge.
#include "blank_movie.h"
#include "timeline_window_fixture.h"

#include "core/window_types.h"
#include "timeline/movie_stepping.h"
#include "timeline/source_movie_window.h"
#include "ui/window_registry.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

class MovieStepping : public TimelineWindowTest {
protected:
    MovieStepping() : folder_(fs::temp_directory_path() / ("qm_stepping_" + std::to_string(getpid())))
    {
        fs::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", 600 * 700);
        NSWindow* host = nullptr;
        Create_new_Source_Movie_Class_Window(timeline.source_movie_window, host);
        timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
        WINDOW_LIST_PRV__Add_Window(timeline.window_ref, TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        timeline.Get_Source_Movie_Class()->timeline_window = timeline.window_ref;
        timeline.Initialise_Code_Instance_Attached_Movie_Times();
        double start = 100, play = 150, end = 200;
        timeline.Set_Movie_Times(start, play, end, 1);
    }
    ~MovieStepping() override
    {
        WINDOW_LIST_PRV__Remove_Window(timeline.window_ref);
        DisposeWindow(timeline.source_movie_window);
        CFRelease(movie_);
        fs::remove_all(folder_);
    }
    SInt32 step(long direction, double seconds)
    {
        return MOVIE__Move_QTMovie_Foward_Backward(direction, timeline.source_movie_window, movie_, seconds);
    }
    void view(double& start, double& play, double& end) { timeline.Get_Movie_Times(start, play, end); }

    fs::path folder_;
    QTMovie* movie_ = nullptr;
};

TEST_F(MovieStepping, StepsBySecondsInsideTheViewAndPagesAtItsEdges)
{
    double start = 0, play = 0, end = 0;
    EXPECT_EQ(step(1, 10), 0);
    view(start, play, end);
    EXPECT_DOUBLE_EQ(play, 160);
    EXPECT_EQ(step(0, 0.25), 0);
    view(start, play, end);
    EXPECT_DOUBLE_EQ(play, 159.75);

    EXPECT_EQ(step(1, 50), 1);   // held at the view's end: the view pages on, the movie stays
    view(start, play, end);
    EXPECT_DOUBLE_EQ(start, 200);
    EXPECT_DOUBLE_EQ(end, 300);
    EXPECT_DOUBLE_EQ(play, 200);

    EXPECT_EQ(step(0, 1), 1);    // and back from its start
    view(start, play, end);
    EXPECT_DOUBLE_EQ(start, 100);
    EXPECT_DOUBLE_EQ(end, 200);
}
