// Timecode tracks of a movie through the timecode operations: settings guessed, read and kept.
#include "movie/timecode.h"

#include "movie/qtmovie_tracks.h"

#include "platform/cf/date.h"
#include "platform/media/movie_timecode.h"
#include "platform/media/text_media.h"
#include "tests/movie/track_movies.h"

#include <gtest/gtest.h>

#include <string>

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

TEST_F(TimecodeTest, ConvertsBetweenTimecodeAndMovieSeconds)
{
    Movie movie = videoMovie(2500);
    double seconds = 1;
    EXPECT_EQ(TIMECODE__Get_TimeCode_in_Seconds__908(movie, 0.4, seconds), -1);
    EXPECT_EQ(seconds, 0);
    TimecodeSettings settings;
    settings.framesPerSecond = 25;
    ASSERT_EQ(TIMECODE__Add_TimeCode_to_Movie(movie, settings, 0, 0, 20, 0, 1), 0);
    EXPECT_EQ(TIMECODE__Get_TimeCode_in_Seconds__908(movie, 0.4, seconds), 0);
    EXPECT_NEAR(seconds, 20.4, 1e-9);
    EXPECT_EQ(TIMECODE__Get_Seconds_from_TimeCode_at_movie_Seconds__908(movie, 0.4, seconds), 0);
    EXPECT_NEAR(seconds, 0.4, 1e-9);
    EXPECT_EQ(TIMECODE__Get_Seconds_from_TimeCode_at_movie_Seconds__908(nullptr, 0.4, seconds), -1);
    struct Case {
        MovieTimecode code;
        double framesPerSecond;
        double movieSeconds;
    } cases[] = {{{0, 0, 25, 5}, 25, 5.2}, {{0, 0, 25, 5}, 0, 5}, {{0, 0, 10, 0}, 25, 86390}};
    for (const Case& c : cases)
        EXPECT_NEAR(TIMECODE__Get_Movie_Seconds_from_TimeCode__810(movie, c.code, c.framesPerSecond), c.movieSeconds, 1e-9)
            << c.code.seconds << " " << c.framesPerSecond;
}

TEST_F(TimecodeTest, ACapturedPartStartsAtTheLocalClockTimeOfItsCapture)
{
    Movie movie = videoMovie(2500);
    const double start = CFAbsoluteTimeStartOfLocalDay(CFAbsoluteTimeGetCurrent()) + 14 * 3600 + 30 * 60 + 15.5;
    EXPECT_EQ(TIMECODE__Update_TimeCode_Track_for_captured_movie_part(nullptr, start, 3), -1);
    ASSERT_EQ(TIMECODE__Update_TimeCode_Track_for_captured_movie_part(movie, start, 3), 0);
    EXPECT_EQ(startOf(movie), "14:30:15:12");
    Str255 name;
    EXPECT_EQ(TIMECODE__Get_TimeCode_Source_Name_for_current_Time(movie, name), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "CUSTOM TimeCode track [P 3]");
    TIMECODE__Delete_existing_TimeCode_tracks(movie);
    EXPECT_EQ(TIMECODE__Get_TimeCode_Source_Name_for_current_Time(movie, name), -2);
    EXPECT_EQ(name[0], 0);
}

TEST_F(TimecodeTest, ToggleShowsAndHidesTheTimecodeTrack)
{
    Movie movie = videoMovie(2500);
    EXPECT_EQ(TIMECODE__Toggle(movie), -1);
    TimecodeSettings settings;
    ASSERT_EQ(TIMECODE__Add_TimeCode_to_Movie(movie, settings, 1, 0, 0, 0, 1), 0);
    Track track = TIMECODE__Get_First_TimeCode_track(movie);
    ASSERT_TRUE(GetTrackEnabled(track));
    EXPECT_FALSE(IsTimecodeTrackShown(track));
    EXPECT_EQ(TIMECODE__Toggle(movie), 0);
    Fixed width = 0, height = 0;
    GetTrackDimensions(track, &width, &height);
    EXPECT_EQ(Fix2X(width), 500);
    EXPECT_EQ(Fix2X(height), 40);
    EXPECT_TRUE(IsTimecodeTrackShown(track));
    EXPECT_TRUE(GetTrackEnabled(track));
    EXPECT_EQ(TIMECODE__Toggle(movie), 0);
    EXPECT_FALSE(IsTimecodeTrackShown(track));
    EXPECT_FALSE(GetTrackEnabled(track));
    EXPECT_EQ(TIMECODE__Toggle(movie), 0);
    EXPECT_TRUE(IsTimecodeTrackShown(track) && GetTrackEnabled(track));
}

TEST_F(TimecodeTest, EveryReferenceToATrackIsRemoved)
{
    Movie movie = movieOf({{VideoMediaType, 0, 600}, {SoundMediaType, 0, 600}})->quickTimeMovie();
    Track video = GetMovieIndTrack(movie, 1);
    Track sound = GetMovieIndTrack(movie, 2);
    TimecodeSettings settings;
    ASSERT_EQ(TIMECODE__Add_TimeCode_to_Movie(movie, settings, 0, 0, 0, 0, 1), 0);
    Track timecode = TIMECODE__Get_First_TimeCode_track(movie);
    ASSERT_EQ(GetTrackReferenceCount(video, TimeCodeMediaType), 1);
    EXPECT_EQ(AddTrackReference(sound, timecode, TimeCodeMediaType, nullptr), noErr);
    EXPECT_EQ(AddTrackReference(sound, video, TimeCodeMediaType, nullptr), noErr);
    EXPECT_EQ(AddTrackReference(sound, timecode, kChapterTrackReference, nullptr), noErr);
    EXPECT_EQ(QTUtils_DeleteAllReferencesToTrack(timecode), 0);
    EXPECT_EQ(GetTrackReferenceCount(video, TimeCodeMediaType), 0);
    EXPECT_EQ(GetTrackReferenceCount(sound, kChapterTrackReference), 0);
    ASSERT_EQ(GetTrackReferenceCount(sound, TimeCodeMediaType), 1);
    EXPECT_EQ(GetTrackReference(sound, TimeCodeMediaType, 1), video);
    EXPECT_EQ(QTUtils_DeleteAllReferencesToTrack(nullptr), -50);
}

TEST_F(TimecodeTest, FrameRatesGiveTheirNtscFlagAndTimeBase)
{
    struct Case {
        float rate;
        bool ntsc;
        SInt32 base;
    } cases[] = {{23.976f, true, 24}, {24, false, 24}, {25, false, 25}, {29.97f, true, 30}, {30, false, 30},
                 {50, false, 50}, {59.94f, true, 60}, {60, false, 60}, {12.5f, false, 13}};
    for (const Case& c : cases) {
        bool ntsc = !c.ntsc;
        SInt32 base = 0;
        EXPECT_EQ(Get_NTSC_and_Timebase_from_Framerate(c.rate, ntsc, base), 0);
        EXPECT_EQ(ntsc, c.ntsc) << c.rate;
        EXPECT_EQ(base, c.base) << c.rate;
    }
}

TEST_F(TimecodeTest, FrameCountCountsTheStepsAfterTimeZero)
{
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath((folder_ / "pattern.mov").string(), &movie), noErr);
    EXPECT_EQ(GetMPEGFrameCount(movie), 24);   // the pattern's 25 frames
    DisposeMovie(movie);
}

TEST_F(TimecodeTest, MainVideoTrackAndFrameRateOfAQTMovie)
{
    QTMovie* one = movieOf({{VideoMediaType, 0, 600}});
    EXPECT_EQ(q_video_track(one), GetMovieIndTrack(one->quickTimeMovie(), 1));
    EXPECT_EQ(q_audio_track(one), nullptr);
    EXPECT_NEAR(q_frame_rate(one), 25, 1e-9);
    EXPECT_EQ(q_frame_average_duration(q_video_track(one)), 24);   // 600 units a second
    QTMovie* two = movieOf({{VideoMediaType, 0, 300}, {VideoMediaType, 300, 300}, {VideoMediaType, 0, 300}});
    EXPECT_EQ(q_video_track(two), GetMovieIndTrack(two->quickTimeMovie(), 2));
    QTMovie* tied = movieOf({{VideoMediaType, 0, 600}, {VideoMediaType, 0, 600}});
    EXPECT_EQ(q_video_track(tied), GetMovieIndTrack(tied->quickTimeMovie(), 2));
    QTMovie* silent = movieOf({{SoundMediaType, 0, 600}});
    EXPECT_EQ(q_frame_rate(silent), 0);
}

TEST_F(TimecodeTest, AQTMovieGetsTheTimeOfDayOfItsRecordingAsTimecode)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 600}});
    const double midnight = CFAbsoluteTimeStartOfLocalDay(CFAbsoluteTimeGetCurrent());
    EXPECT_EQ(q_timecode_string(movie), nullptr);
    q_timecode_delete_all(movie);
    EXPECT_FALSE(q_timecode_add_to(movie, nullptr, 1, 2, 3, 4, 1));
    EXPECT_EQ(q_timecode_track(movie), nullptr);
    struct Case {
        double intoDay;
        const char* start;
    } cases[] = {{10 * 3600 + 15 * 60 + 30.5, "10:15:30:13"}, {59.99, "00:00:59:24"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(q_timecode_add_date(movie, midnight + c.intoDay, 3));
        EXPECT_EQ(startOf(movie->quickTimeMovie()), c.start);
    }
    long timecodeTracks = 0;
    for (long i = 1; i <= GetMovieTrackCount(movie->quickTimeMovie()); ++i)
        timecodeTracks += GetTrackMediaType(GetMovieIndTrack(movie->quickTimeMovie(), i)) == TimeCodeMediaType;
    EXPECT_EQ(timecodeTracks, 1);
    Track timecode = q_timecode_track(movie);
    EXPECT_TRUE(GetTrackEnabled(timecode));
    EXPECT_EQ(GetTrackReference(q_video_track(movie), TimeCodeMediaType, 1), timecode);
    EXPECT_EQ(CFStringToUTF8(q_timecode_source_string(movie).get()), "CUSTOM TimeCode track [P 3]");
    EXPECT_EQ(CFStringToUTF8(q_timecode_string(movie).get()), "00:00:59:24");
    q_timecode_delete_all(movie);
    EXPECT_EQ(q_timecode_track(movie), nullptr);
    EXPECT_EQ(GetTrackReferenceCount(q_video_track(movie), TimeCodeMediaType), 0);
    MovieTimecode start;
    start.framesPerSecond = 25;
    ASSERT_EQ(AddMovieTimecodeTrack(movie->quickTimeMovie(), start, ""), noErr);
    EXPECT_EQ(CFStringToUTF8(q_timecode_source_string(movie).get()), "No Source Name");
}

}  // namespace
