// Stepping the movie of a timeline's source movie window: by seconds, and paging the timeline's
// view instead when the play-head stands at its edge; half-frame steps of real movies.
#include "tests/timeline/movie_timeline_fixture.h"

#include "movie/layer/half_frame_step.h"
#include "platform/media/movie.h"
#include "movie/movie_stepping.h"

#include <cmath>
#include <string>

class MovieStepping : public MovieTimelineTest {
protected:
    MovieStepping() : MovieTimelineTest("stepping")
    {
        double start = 100, play = 150, end = 200;
        timeline.Set_Movie_Times(start, play, end, 1);
    }
    SInt32 step(long direction, double seconds)
    {
        return MOVIE__Move_QTMovie_Foward_Backward(direction, timeline.source_movie_window(), movie_, seconds);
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

TEST(HalfFrameStep, StepsToTheMiddleOfAFrameAndOnToTheNextFrameTakingLongFramesAs40ms)
{
    struct Case {
        const char* file;
        double from;
        bool forward;
        double to;
    };
    const Case cases[] = {
        {"testcard.mp4", 0, true, 0.02},       // 25 frames a second: half of 0.04 s
        {"testcard.mp4", 0.02, true, 0.04},    // from the middle on to the next frame
        {"testcard.mp4", 0.035, true, 0.06},   // just before a frame edge: the middle of the next frame
        {"testcard.mp4", 0.08, false, 0.06},
        {"testcard.mp4", 0.06, false, 0.04},
        {"angle_red.mov", 0, true, 0.02},      // 0.1 s frames count as 0.04 s
        {"angle_red.mov", 0.02, true, 0.1},
        {"angle_red.mov", 0.1, false, 0.02},   // back from a frame start into the frame before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " from " << c.from << (c.forward ? " forward" : " backward"));
        Movie movie = nullptr;
        ASSERT_EQ(NewMovieFromPath(std::string(QUILL_FIXTURES_DIR) + "/movies/" + c.file, &movie), noErr);
        const auto qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(movie, c.file));
        const long scale = GetMovieTimeScale(movie);
        qtMovie->setCurrentTime(QTMakeTime(std::llround(c.from * scale), scale));
        EXPECT_EQ(KQStepMovieHalfAFrame(qtMovie.get(), c.forward), 1);
        EXPECT_NEAR(static_cast<double>(GetMovieTime(movie, nullptr)) / scale, c.to, 1e-3);
    }
    EXPECT_EQ(KQStepMovieHalfAFrame(nullptr, true), 0);
}
