// Cutting time out of a timeline and its movie, the gaps between instances, and cutting the gaps.
#include "movie_timeline_fixture.h"
#include "timeline_fixture.h"

#include "platform/media/movie.h"
#include "tests/timeline/visible_times.h"

namespace {

void expectTimes(const InstanceTimes& actual, const InstanceTimes& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k].first, expected[k].first, 1e-9) << k;
        EXPECT_NEAR(actual[k].second, expected[k].second, 1e-9) << k;
    }
}

}  // namespace

class TimeCutting : public TimelineTest {};

TEST_F(TimeCutting, CutsMoveLaterInstancesBackAndRemoveWhatLayInTheCut)
{
    rows(1);
    const struct {
        double start, end;
        InstanceTimes after;
    } cases[] = {
        {8, 9, {{6, 7}}},          // after the cut
        {4, 6, {{4, 6}}},          // starting before it: left as it is
        {5, 6, {{5, 6}}},          // starting at its start
        {6, 9, {{5, 7}}},          // starting inside it: from the cut on
        {5.5, 6.5, {}},            // wholly inside it: cut out
        {7, 8, {{5, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "-" << c.end);
        timeline.Instance__Delete_All_Instances_from_memory_in_Row(1);
        add(1, c.start, c.end);
        EXPECT_EQ(timeline.Cut_Timeline(5, 7), 0);
        expectTimes(visibleTimes(1), c.after);
    }
    EXPECT_EQ(timeline.Cut_Timeline(10, 10), -1);
    EXPECT_EQ(timeline.Cut_Timeline(10, 9), -1);
}

TEST_F(TimeCutting, TheGapAfterATimeEndsTheChainOfInstancesCoveringIt)
{
    rows(2);
    add(1, 10, 12);
    add(2, 11, 15);
    add(1, 20, 21);
    record(1, 2).selected = 1;
    const struct {
        double t;
        long selectedOnly;
        double gapStart, gapEnd;
    } cases[] = {
        {0, 0, 0, 10},
        {10, 0, 15, 20},   // 10-12 then 11-15
        {12, 0, 15, 20},
        {16, 0, 16, 20},
        {21, 0, 21, kNoNextInstanceTime},
        {0, 1, 0, 20},
        {20.5, 1, 21, kNoNextInstanceTime},
    };
    for (const auto& c : cases) {
        double gapStart = -1, gapEnd = -1;
        EXPECT_EQ(timeline.INSTANCE_GAP__Get_Next_unoccupied_time_between_instances__905(c.t, c.selectedOnly, gapStart,
                                                                                         gapEnd),
                  0);
        EXPECT_EQ(gapStart, c.gapStart) << c.t << " " << c.selectedOnly;
        EXPECT_EQ(gapEnd, c.gapEnd) << c.t << " " << c.selectedOnly;
    }
}

class MovieTimeCutting : public MovieTimelineTest {
protected:
    MovieTimeCutting() : MovieTimelineTest("cutting") { rows(2); }
    double movieSeconds() const
    {
        Movie movie = timeline.Get_Source_QuickTime_Movie();
        return static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
    }
};

TEST_F(MovieTimeCutting, TheMovieLosesTheStretchAskedForToTheNearestUnit)
{
    timeline.Add_Instance(1, 3, 4, 0, 0);
    EXPECT_EQ(timeline.Cut_Timeline(1.0001, 2.0), 0);
    EXPECT_DOUBLE_EQ(movieSeconds(), 699) << "600 units from unit 600";
    EXPECT_DOUBLE_EQ(timeline.movie_duration(), 699);
    expectTimes(visibleInstanceTimes(timeline, 1), {{2, 3}});
}

TEST_F(MovieTimeCutting, CuttingTheGapsKeepsATenthOfASecondAroundTheInstances)
{
    timeline.Add_Instance(1, 10, 12, 0, 0);
    timeline.Add_Instance(2, 20, 21, 0, 0);
    EXPECT_EQ(timeline.INSTANCE_GAP__CUT__instance_gaps_between_instances_for_timeline_and_movie__v2_905(), 0);
    expectTimes(visibleInstanceTimes(timeline, 1), {{0.1, 2.1}});
    expectTimes(visibleInstanceTimes(timeline, 2), {{2.3, 3.3}});
    EXPECT_NEAR(movieSeconds(), 3.4, 1e-9);
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    EXPECT_LE(end, 3.4 + 1e-9) << "the view stays within the movie";
}
