// Track queries over movies whose tracks play a generated test pattern at chosen offsets.
#include "movie/track_queries.h"

#include "tests/movie/track_movies.h"

#include <gtest/gtest.h>

namespace {

using TrackQueriesTest = TrackMoviesTest;

TEST_F(TrackQueriesTest, CountsVideoTracksEndingAndStartingTogether)
{
    // Ends at 100.00 s, 100.02 s and 95 s; starts at 0, 0 and 5 s.
    QTMovie* movie = movieOf({{VideoMediaType, 0, 60000}, {MPEGMediaType, 0, 60012}, {VideoMediaType, 3000, 54000},
                              {SoundMediaType, 0, 90000}});
    EXPECT_EQ(KQCountVideoTracksAtEndOfMovie(movie, 0.05), 2);
    EXPECT_EQ(KQCountVideoTracksAtStartOfMovie(movie, 0.05), 1);
    EXPECT_EQ(KQCountVideoTracksAtEndOfMovie(movie, 6), 3);
    EXPECT_EQ(KQCountVideoTracksAtEndOfMovie(nullptr, 1), 0);
    EXPECT_EQ(KQCountVideoTracksAtStartOfMovie(movieOf({{SoundMediaType, 0, 600}}), 1), 0);
}

TEST_F(TrackQueriesTest, AppendingNeedsNewTracksOnlyWhenTheVideoTrackCountsDiffer)
{
    QTMovie* one = movieOf({{VideoMediaType, 0, 600}});
    QTMovie* two = movieOf({{VideoMediaType, 0, 600}, {VideoMediaType, 0, 600}});
    QTMovie* soundOnly = movieOf({{SoundMediaType, 0, 600}});
    EXPECT_FALSE(KQMovieANeedsNewTracks(two, two, 0.05));
    EXPECT_TRUE(KQMovieANeedsNewTracks(one, two, 0.05));
    EXPECT_FALSE(KQMovieANeedsNewTracks(soundOnly, two, 0.05));
    EXPECT_FALSE(KQMovieANeedsNewTracks(one, soundOnly, 0.05));
    EXPECT_FALSE(KQMovieANeedsNewTracks(nullptr, two, 0.05));
}

TEST_F(TrackQueriesTest, RemovesAtMostAHundredTracksOfAType)
{
    std::vector<TrackSpec> specs(150, {TextMediaType, 0, 600});
    specs.push_back({VideoMediaType, 0, 600});
    QTMovie* movie = movieOf(specs);
    KQQTTrackRemoveTracksOfType(movie, TextMediaType);
    Movie qtMovie = movie->quickTimeMovie();
    ASSERT_EQ(GetMovieTrackCount(qtMovie), 51);
    EXPECT_EQ(TRACK__Get_Type(GetMovieIndTrack(qtMovie, 51)), VideoMediaType);
    KQQTTrackRemoveTracksOfType(movie, TextMediaType);
    EXPECT_EQ(GetMovieTrackCount(qtMovie), 1);
    KQQTTrackRemoveTracksOfType(nullptr, TextMediaType);
    EXPECT_EQ(TRACK__Get_Type(nullptr), 0u);
}

TEST_F(TrackQueriesTest, DisposesOfTracksOfAtMostOneTimeUnit)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 1}, {SoundMediaType, 0, 600}, {TextMediaType, 0, 0}, {VideoMediaType, 0, 2}});
    Movie qtMovie = movie->quickTimeMovie();
    EXPECT_EQ(Dispose_Tracks_with_zero_duration(qtMovie), noErr);
    ASSERT_EQ(GetMovieTrackCount(qtMovie), 2);
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(qtMovie, 1)), 600);
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(qtMovie, 2)), 2);
    EXPECT_EQ(Dispose_Tracks_with_zero_duration(nullptr), noErr);
}

TEST_F(TrackQueriesTest, VideoMediaTimeScaleIsKeptWithinTheTelevisionRange)
{
    struct Case {
        std::vector<TrackSpec> tracks;
        TimeScale expected;
    };
    const Case cases[] = {
        {{{VideoMediaType, 0, 600, 600}}, 2500},
        {{{VideoMediaType, 0, 600, 30000}}, 2997},
        {{{VideoMediaType, 0, 600, 2700}}, 2700},
        {{{SoundMediaType, 0, 600, 2600}, {VideoMediaType, 0, 0, 2700}, {MPEGMediaType, 0, 600, 2800}}, 2800},
        {{{SoundMediaType, 0, 600, 2600}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get_Media_Time_Scale_for_first_non_zero_video_track_in_Movie(movieOf(c.tracks)->quickTimeMovie()),
                  c.expected);
    EXPECT_EQ(Get_Media_Time_Scale_for_first_non_zero_video_track_in_Movie(nullptr), 0);
}

TEST_F(TrackQueriesTest, TrackOffsetIsTheEmptyTimeBeforeThePlayedSegment)
{
    Movie qtMovie = movieOf({{VideoMediaType, 1200, 600}, {VideoMediaType, 0, 600}})->quickTimeMovie();
    EXPECT_EQ(GetTrackOffset(GetMovieIndTrack(qtMovie, 1)), 1200);
    EXPECT_EQ(GetTrackOffset(GetMovieIndTrack(qtMovie, 2)), 0);
    EXPECT_EQ(GetTrackOffset(nullptr), 0);
    EXPECT_EQ(RemoveMovieTrack(qtMovie, nullptr), invalidTrack);
    EXPECT_EQ(RemoveMovieTrack(nullptr, GetMovieIndTrack(qtMovie, 1)), invalidMovie);
}

}  // namespace

namespace {

TEST_F(TrackQueriesTest, EqualisesSoundTracksCloseToTheVideoDuration)
{
    // Video of 10 s after an offset of 1 s; sound of 10.2 s and of 12 s; text of 9 s.
    QTMovie* movie = movieOf({{SoundMediaType, 0, 6120}, {VideoMediaType, 600, 6000}, {SoundMediaType, 0, 7200},
                              {TextMediaType, 0, 5400}});
    Movie toolbox = movie->quickTimeMovie();
    EXPECT_EQ(Equalise_all_video_and_sound_track_durations_if_difference_is_less_than(toolbox, 0.05), noErr);
    EXPECT_EQ(GetTrackOffset(GetMovieIndTrack(toolbox, 2)), 0);
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(toolbox, 2)), 6000);
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(toolbox, 1)), 6000);   // scaled to the video
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(toolbox, 3)), 7200);   // 20 % longer: left
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(toolbox, 4)), 5400);   // not sound

    EXPECT_EQ(Equalise_all_video_and_sound_track_durations_if_difference_is_less_than(nullptr, 0.05), 1);
    EXPECT_EQ(Equalise_all_video_and_sound_track_durations_if_difference_is_less_than(
                  movieOf({{VideoMediaType, 0, 600}})->quickTimeMovie(), 0.05),
              -1);
}

TEST_F(TrackQueriesTest, ScalingATrackSegmentNeedsItsBoundaries)
{
    QTMovie* movie = movieOf({{SoundMediaType, 600, 1200}});
    Track track = GetMovieIndTrack(movie->quickTimeMovie(), 1);
    EXPECT_EQ(ScaleTrackSegment(track, 0, 1000, 500), paramErr);   // ends inside a segment
    EXPECT_EQ(ScaleTrackSegment(track, 600, 1200, 600), noErr);
    EXPECT_EQ(GetTrackDuration(track), 1200);
    EXPECT_EQ(ScaleTrackSegment(nullptr, 0, 1, 1), invalidTrack);
    SetTrackOffset(track, 300);
    EXPECT_EQ(GetTrackOffset(track), 300);
    EXPECT_EQ(GetTrackDuration(track), 900);
}

}  // namespace
