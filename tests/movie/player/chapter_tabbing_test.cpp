// Tab and Shift+Tab between chapters, the chapter queries, and the frame starts around a time.
#include "movie/player/chapter_tabbing.h"

#include "platform/media/media_test_folder.h"
#include "platform/media/movie_chapters.h"

#include <gtest/gtest.h>

namespace {

using media_test::MovieHolder;

constexpr TimeValue kSecond = 600;

class ChapterTabbing : public media_test::MediaFolderTest {
protected:
    // 30 s with chapters at 0, 10 and 20 s.
    MovieHolder chaptered()
    {
        MovieHolder movie = media_test::open(pattern("thirty.mov", 300));
        EXPECT_EQ(AddMovieChapterTrack(movie.get(), {{0, 10 * kSecond, "One"},
                                                     {10 * kSecond, 10 * kSecond, "Two"},
                                                     {20 * kSecond, 10 * kSecond, "Three"}}),
                  noErr);
        return movie;
    }
};

TEST_F(ChapterTabbing, TabGoesToTheNextChapterStartAndShiftTabPassesTheStartItStandsAt)
{
    MovieHolder movie = chaptered();
    struct Case {
        double now;
        bool backwards;
        double target;
    };
    for (const Case& c : {Case{10.5, false, 20}, Case{10.5, true, 10}, Case{10.05, true, 0}, Case{10, true, 0},
                          Case{0, false, 10}, Case{0, true, 0}, Case{25, false, 30}, Case{25, true, 20}}) {
        SCOPED_TRACE(testing::Message() << c.now << (c.backwards ? " backwards" : ""));
        EXPECT_EQ(Chapter_Tab_Target(movie.get(), static_cast<SInt64>(c.now * kSecond), c.backwards),
                  static_cast<SInt64>(c.target * kSecond));
    }
}

TEST_F(ChapterTabbing, ChapterQueriesAnswerTheNextOrPreviousStart)
{
    MovieHolder movie = chaptered();
    EXPECT_EQ(Does_Movie_Contain_Any_Active_Chapters(movie.get()), 1);
    struct Case {
        SInt64 time;
        SInt32 direction;
        SInt64 found;
    };
    for (const Case& c : {Case{0, 1, 10 * kSecond}, Case{10 * kSecond, 1, 20 * kSecond}, Case{20 * kSecond, 1, -1},
                          Case{10 * kSecond, -1, 0}, Case{15 * kSecond, -1, 10 * kSecond}, Case{0, -1, 0},
                          Case{5, 0, 0}}) {
        EXPECT_EQ(Get_Next_Active_Chapter_Time(movie.get(), c.time, c.direction), c.found)
            << c.time << " " << c.direction;
    }
    EXPECT_EQ(Get_Next_Active_Chapter_Time(nullptr, 0, 1), -1);
    MovieHolder plain = media_test::open(pattern("plain.mov"));
    EXPECT_EQ(Does_Movie_Contain_Any_Active_Chapters(plain.get()), 0);
    EXPECT_EQ(Does_Movie_Contain_Any_Active_Chapters(nullptr), 0);
}

TEST_F(ChapterTabbing, InterestingTimesAreTheFrameStartsAroundATime)
{
    ASSERT_TRUE(movie("fps25.mov", {96, 64, 25, 50}));
    MovieHolder movie = media_test::open(folder_ / "fps25.mov");
    double before = 0;
    double after = 0;
    ASSERT_EQ(Get_Interesting_Times_before_and_after_this_time(movie.get(), 1.03, &before, &after), 0);
    EXPECT_NEAR(before, 1.00, 1e-6);
    EXPECT_NEAR(after, 1.04, 1e-6);

    double next = 0;
    ASSERT_EQ(Get_NextInterestingTime_in_seconds(movie.get(), 1.0, 1, &next), 0);
    EXPECT_NEAR(next, 1.04, 1e-6) << "a frame start is passed, never answered again";
    ASSERT_EQ(Get_NextInterestingTime_in_seconds(movie.get(), 1.0, -1, &next), 0);
    EXPECT_NEAR(next, 0.96, 1e-6);
    EXPECT_EQ(Get_NextInterestingTime_in_seconds(nullptr, 2.5, 1, &next), -1);
    EXPECT_EQ(next, 2.5);
}

}  // namespace
