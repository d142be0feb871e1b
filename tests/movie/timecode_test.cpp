// Timecode tracks of a movie through the timecode operations: settings guessed, read and kept.
#include "movie/timecode.h"

#include "platform/media/movie_timecode.h"
#include "tests/movie/track_movies.h"

#include <gtest/gtest.h>

namespace {

class TimecodeTest : public TrackMoviesTest {
protected:
    Movie videoMovie(SInt32 mediaScale) { return movieOf({{VideoMediaType, 0, 600, mediaScale}})->quickTimeMovie(); }

    static std::string startOf(Movie movie)
    {
        MovieTimecode start;
        return GetMovieTimecodeAt(movie, 0, &start) == noErr ? MovieTimecodeText(start) : "none";
    }
};

TEST_F(TimecodeTest, GuessesSettingsFromTheVideoMediaTimeScale)
{
    struct Case {
        SInt32 mediaScale;
        SInt32 framesPerSecond;
        SInt32 dropFrame;
    } cases[] = {{2500, 25, 0}, {2997, 30, 1}, {3000, 30, 0}, {5000, 50, 0}, {5994, 60, 1}, {6000, 60, 0}, {600, 6, 0},
                 {12800, 25, 0}};   // no rate divides 12800 by 100: the pattern's 25 frames a second
    for (const Case& c : cases) {
        TimecodeSettings settings;
        EXPECT_EQ(TIMECODE__GUESS___Other_TimeCode_Settings_given_Media_Time_Scale__804(videoMovie(c.mediaScale), settings), 0);
        EXPECT_EQ(settings.frameDuration, 100) << c.mediaScale;
        EXPECT_EQ(settings.framesPerSecond, c.framesPerSecond) << c.mediaScale;
        EXPECT_EQ(settings.dropFrame, c.dropFrame) << c.mediaScale;
        EXPECT_EQ(settings.wraps24Hours, 2) << c.mediaScale;
    }
}

TEST_F(TimecodeTest, StartInSecondsBecomesHoursMinutesSecondsAndFrames)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 600, 2500}});
    EXPECT_EQ(TIMECODE__Add_TimeCode_Track_To_Movie_50324(movie, 3725.5), 0);
    EXPECT_EQ(startOf(movie->quickTimeMovie()), "01:02:05:12");
    EXPECT_DOUBLE_EQ(TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie->quickTimeMovie()), 3725.48);
    std::string name;
    EXPECT_EQ(GetMovieTimecodeSourceName(movie->quickTimeMovie(), &name), noErr);
    EXPECT_EQ(name, "CUSTOM TimeCode track [P 1]");
    EXPECT_EQ(TIMECODE__Add_TimeCode_Track_To_Movie_50324(nullptr, 1), -1);
}

TEST_F(TimecodeTest, ANewTrackKeepsTheSettingsOfTheOldOne)
{
    QTMovie* qtMovie = movieOf({{VideoMediaType, 0, 600, 2500}});
    Movie movie = qtMovie->quickTimeMovie();
    TimecodeSettings drop;
    drop.framesPerSecond = 30;
    drop.dropFrame = 1;
    ASSERT_EQ(TIMECODE__Add_TimeCode_to_Movie(movie, drop, 0, 10, 0, 2, 3), 0);
    TimecodeSettings read;
    ASSERT_EQ(TIMECODE__Get_TimeCode_info_for_Movie(movie, read), 0);
    EXPECT_EQ(read.framesPerSecond, 30);
    EXPECT_EQ(read.dropFrame, 1);
    EXPECT_EQ(read.timeScale, 2997);
    ASSERT_EQ(TIMECODE__Add_TimeCode_Track_To_Movie_50324(qtMovie, 0), 0);
    EXPECT_EQ(startOf(movie), "00:00:00;00");
}

TEST_F(TimecodeTest, DeletingRemovesEveryTimecodeTrackAndReadersGiveNothing)
{
    Movie movie = videoMovie(2500);
    TimecodeSettings settings;
    EXPECT_EQ(TIMECODE__Delete_existing_TimeCode_tracks(movie), -1);
    EXPECT_EQ(TIMECODE__Add_TimeCode_to_Movie(movie, settings, 0, 0, 61, 0, 1), paramErr);
    ASSERT_EQ(TIMECODE__Add_TimeCode_to_Movie(movie, settings, 0, 0, 20, 0, 1), 0);
    EXPECT_NE(TIMECODE__Get_First_TimeCode_track(movie), nullptr);
    EXPECT_EQ(TIMECODE__Delete_existing_TimeCode_tracks(movie), 0);
    EXPECT_EQ(TIMECODE__Get_First_TimeCode_track(movie), nullptr);
    EXPECT_EQ(TIMECODE__Get_TimeCode_info_for_Movie(movie, settings), -1);
    EXPECT_EQ(TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie), 0);
    EXPECT_EQ(TIMECODE__Add_TimeCode_to_Movie(nullptr, settings, 0, 0, 0, 0, 1), -1);
}

}  // namespace
