// Stepping the movie of a timeline's source movie window: by seconds, and paging the timeline's
// view instead when the play-head stands at its edge.
#include "movie_timeline_fixture.h"

#include "timeline/model/movie_stepping.h"

class MovieStepping : public MovieTimelineTest {
protected:
    MovieStepping() : MovieTimelineTest("stepping")
    {
        double start = 100, play = 150, end = 200;
        timeline.Set_Movie_Times(start, play, end, 1);
    }
    SInt32 step(long direction, double seconds)
    {
        return MOVIE__Move_QTMovie_Foward_Backward(direction, timeline.source_movie_window, movie_, seconds);
    }
    void view(double& start, double& play, double& end) { timeline.Get_Movie_Times(start, play, end); }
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
