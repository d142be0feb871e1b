// Scores and events of an intercut: distinct starts, FAKE scores where scores are missing, their
// removal, and the counts that place them.
#include "tests/timeline/timeline_fixture.h"

#include "model/timeline/intercut_scores.h"

#include <utility>
#include <vector>

namespace {

using Span = std::pair<double, double>;

struct Missing {
    const char* name;
    std::vector<Span> scores;
    std::vector<Span> events;   // row 2
    std::vector<Span> expectedScores;
    std::vector<SInt32> expectedFake;   // per visible score of row 1
};

void PrintTo(const Missing& c, std::ostream* os)
{
    *os << c.name;
}

class IntercutScores : public TimelineTest {
protected:
    IntercutScores() { rows(3); }

    void fill(SInt32 row, const std::vector<Span>& spans)
    {
        for (const auto& [start, end] : spans)
            add(row, start, end);
    }

    std::vector<SInt32> fakeFlags(SInt32 row)
    {
        std::vector<SInt32> flags;
        for (SInt32 n = 1; n <= timeline.Get_Number_of_VISIBLE_Instances_In_row(row); ++n)
            flags.push_back(Is_this_a_FAKE_Instance(timeline, row, n));
        return flags;
    }
};

class MissingScores : public IntercutScores, public testing::WithParamInterface<Missing> {};

TEST_P(MissingScores, FakeScoresStandInForMissingOnes)
{
    const Missing& c = GetParam();
    fill(1, c.scores);
    fill(2, c.events);
    EXPECT_EQ(Insert_FAKE_Instances_for_missing_Scores_Into_Timeline(timeline), 0);
    const auto scores = visibleTimes(1);
    ASSERT_EQ(scores.size(), c.expectedScores.size());
    for (std::size_t k = 0; k < scores.size(); ++k) {
        EXPECT_NEAR(scores[k].first, c.expectedScores[k].first, 1e-12) << k;
        EXPECT_NEAR(scores[k].second, c.expectedScores[k].second, 1e-12) << k;
    }
    EXPECT_EQ(fakeFlags(1), c.expectedFake);

    const auto events = visibleTimes(2);
    EXPECT_EQ(Remove_FAKE_Instances(timeline), 0);
    EXPECT_EQ(Count_FAKE_Instances(timeline), 0);
    EXPECT_EQ(visibleTimes(1), c.scores);
    EXPECT_EQ(visibleTimes(2), events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingScores,
    testing::Values(
        Missing{"TwoEventsAfterOneScore", {{10, 12}, {50, 52}}, {{20, 22}, {30, 32}},
                {{10, 12}, {20 + 1e-8, 20.1 + 1e-8}, {50, 52}}, {0, 1, 0}},
        Missing{"ThreeEventsAfterTheLastScore", {{10, 12}}, {{20, 21}, {30, 31}, {40, 41}},
                {{10, 12}, {20 + 1e-8, 20.1 + 1e-8}, {30 + 1e-8, 30.1 + 1e-8}}, {0, 1, 1}},
        Missing{"EventBeforeTheFirstScore", {{10, 12}}, {{5, 6}}, {{-0.001, 0.099}, {10, 12}}, {1, 0}},
        Missing{"EveryScorePresent", {{10, 12}, {25, 26}}, {{20, 22}, {30, 32}}, {{10, 12}, {25, 26}}, {0, 0}},
        Missing{"NoScoresAtAll", {}, {{20, 22}, {30, 32}}, {{-0.001, 0.099}}, {1}}),
    [](const testing::TestParamInfo<Missing>& info) { return std::string(info.param.name); });

TEST_F(IntercutScores, SharedStartsMoveApartInTheExaminedRow)
{
    add(1, 10, 12);
    add(2, 10, 11);
    add(3, 10, 13);
    EXPECT_EQ(Make_sure_no_instances_have_the_same_start_time(timeline), 0);
    EXPECT_NEAR(times(1, 1).first, 10 + 4e-8, 1e-12);
    EXPECT_NEAR(times(2, 1).first, 10 + 2e-8, 1e-12);
    EXPECT_EQ(times(3, 1), (Span{10, 13}));
    EXPECT_EQ(times(1, 1).second, 12);
}

TEST_F(IntercutScores, SharedStartsGiveUpAfterAThousandMoves)
{
    // Each move of row 1 meets the next start of row 2, 2e-8 s later.
    add(1, 0, 1);
    double start = 0;
    for (int k = 0; k <= 1000; ++k, start += 2e-8)
        add(2, start, 1);
    EXPECT_EQ(Make_sure_no_instances_have_the_same_start_time(timeline), -1);
}

TEST_F(IntercutScores, FakeAfterFirstEventRefusals)
{
    add(2, 20, 21);
    TimelineEditProblem problem = TimelineEditProblem::missingDataNotInserted;
    EXPECT_EQ(Insert_Fake_Instance_in_Row_just_after_first_Instances_in_rows_between(timeline, 0, 0, 2, 3, 0.1, problem), -1);
    EXPECT_EQ(problem, TimelineEditProblem::none);
    EXPECT_EQ(Insert_Fake_Instance_in_Row_just_after_first_Instances_in_rows_between(timeline, 1, 0, 2, 4, 0.1, problem), -1);
    EXPECT_EQ(problem, TimelineEditProblem::none);
    EXPECT_EQ(Insert_Fake_Instance_in_Row_just_after_first_Instances_in_rows_between(timeline, 1, 20, 2, 3, 0.1, problem), -1);
    EXPECT_EQ(problem, TimelineEditProblem::missingDataNotInserted);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(Count_FAKE_Instances(timeline), 0);
}

TEST_F(IntercutScores, CountsOverVisibleStarts)
{
    add(2, 10, 11);
    add(2, 20, 21);
    add(2, 30, 31);
    timeline.Delete_Instance(2, 2, 0);
    EXPECT_EQ(Count_Instances_Starting_between(timeline, 2, 10, 31), 1);   // strictly between; 20 deleted
    EXPECT_EQ(Count_Instances_Starting_between(timeline, 2, 9, 31), 2);
    EXPECT_EQ(Count_Instances_Starting_between(timeline, 9, 0, 100), 0);
    EXPECT_EQ(Get_instance_that_starts_just_before_this_time(timeline, 2, 10), 0);
    EXPECT_EQ(Get_instance_that_starts_just_before_this_time(timeline, 2, 30.5), 2);
    EXPECT_EQ(Get_instance_that_starts_just_before_this_time(timeline, 9, 30.5), 0);
    EXPECT_EQ(Is_this_a_FAKE_Instance(timeline, 2, 3), 0);
}

TEST(TimesOverlap, EitherOrderAndTouching)
{
    const struct {
        double a, b, c, d;
        SInt32 overlap;
    } cases[] = {
        {1, 3, 2, 4, 1}, {3, 1, 4, 2, 1}, {1, 2, 2, 3, 1}, {1, 2, 2.5, 3, 0}, {5, 6, 1, 2, 0}, {1, 10, 3, 4, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doTimesOverlap(c.a, c.b, c.c, c.d), c.overlap) << c.a << " " << c.b << " " << c.c << " " << c.d;
}

}  // namespace
