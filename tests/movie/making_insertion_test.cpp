// Joining movie material: whole-movie and track-by-track insertion, the rule that picks the track a
// source track joins, slowed copies, and copying a movie's track layout.
#include "making_fixture.h"

#include "movie/making/segment_insertion.h"
#include "movie/making/track_offsets.h"
#include "platform/media/movie_editing.h"

namespace {

class MakingInsertionTest : public MakingTest {};

TEST_F(MakingInsertionTest, SegmentsLandWhereAskedWithTheDurationsAndTracksOfTheirMode)
{
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        SInt32 mode;
        TimeValue length;       // of each insertion, scale 600
        double seconds;         // of the result
        long tracks;
    };
    const Case cases[] = {
        {"whole movie: alike video joins", "small.mov", "small.mov", kInsertWholeMovieOrTracks, 600, 2.0, 1},
        {"whole movie: another size gets its own track", "small.mov", "large.mov", kInsertWholeMovieOrTracks, 600, 2.0, 2},
        {"whole movie: video and sound", "sound.mov", "sound.mov", kInsertWholeMovieOnly, 900, 3.0, 2},
        {"track by track: new tracks each time", "sound.mov", "sound.mov", kInsertTrackByTrack, 900, 3.0, 4},
        {"nothing to insert", "small.mov", "small.mov", kInsertWholeMovieOrTracks, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        OwnedMovie first = open(c.first), second = open(c.second);
        OwnedMovie made(NewMovie(0));
        EXPECT_EQ(InsertMovieSegment_(nullptr, nullptr, first.get(), made.get(), 300, c.length, 0, c.mode), 0) << c.what;
        EXPECT_EQ(InsertMovieSegment_(nullptr, nullptr, second.get(), made.get(), 0, c.length, GetMovieDuration(made.get()),
                                      c.mode),
                  0)
            << c.what;
        EXPECT_NEAR(seconds(made.get()), c.seconds, 1e-9) << c.what;
        EXPECT_EQ(GetMovieTrackCount(made.get()), c.tracks) << c.what;
    }
    OwnedMovie made(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment_(nullptr, nullptr, nullptr, made.get(), 0, 600, 0, 0), -1);
}

TEST_F(MakingInsertionTest, WholeMovieInsertionJoinsOnlyTracksOfTheSameTypeSizeAndLayer)
{
    struct Case {
        const char* what;
        const char* second;
        SInt16 layer;
        long tracks;
    };
    const Case cases[] = {
        {"same type, size and layer", "small.mov", 0, 1},
        {"another layer", "small.mov", 3, 2},
        {"another size", "large.mov", 0, 2},
    };
    for (const Case& c : cases) {
        OwnedMovie first = open("small.mov"), second = open(c.second);
        SetTrackLayer(GetMovieIndTrack(second.get(), 1), c.layer);
        OwnedMovie made(NewMovie(0));
        InsertMovieSegment(first.get(), made.get(), 0, 600, 0);
        InsertMovieSegment(second.get(), made.get(), 0, 600, 600);
        EXPECT_EQ(GetMovieTrackCount(made.get()), c.tracks) << c.what;
        EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(made.get(), c.tracks)), 1200) << c.what;
    }
}

TEST_F(MakingInsertionTest, InsertingInTheMiddleMovesLaterMaterialBackAndDeletingBringsItForward)
{
    OwnedMovie source = open("small.mov");
    OwnedMovie made(NewMovie(0));
    InsertMovieSegment(source.get(), made.get(), 0, 1200, 0);
    EXPECT_EQ(InsertTrackSegment(source.get(), GetMovieIndTrack(source.get(), 1), made.get(),
                                 GetMovieIndTrack(made.get(), 1), 3000, 300, 600),
              noErr);
    EXPECT_EQ(GetMovieDuration(made.get()), 1500);
    TimeValue edge = -1, unused = 0;
    const OSType video = VideoMediaType;
    GetMovieNextInterestingTime(made.get(), nextTimeMediaEdit, 1, &video, 601, fixed1, &edge, &unused);
    EXPECT_EQ(edge, 900);
    EXPECT_EQ(DeleteMovieSegment(made.get(), 600, 300), noErr);
    EXPECT_EQ(GetMovieDuration(made.get()), 1200);
    EXPECT_EQ(DeleteMovieSegment(made.get(), -1, 10), paramErr);
    EXPECT_EQ(InsertTrackSegment(source.get(), GetMovieIndTrack(made.get(), 1), made.get(),
                                 GetMovieIndTrack(made.get(), 1), 0, 10, 0),
              invalidTrack);
}

TEST_F(MakingInsertionTest, SlowMotionCopiesPlayAtTheFactorAndAFactorOfZeroIsRefused)
{
    struct Case {
        double factor;
        SInt32 result;
        TimeValue duration;   // of the movie afterwards
    };
    for (const Case& c : {Case{0.5, 0, 1200 + 1200}, Case{2.0, 0, 1200 + 300}, Case{0.0, -1, 1200},
                          Case{-1.0, -1, 1200}}) {
        OwnedMovie source = open("sound.mov");
        OwnedMovie movie(NewMovie(0));
        InsertMovieSegment(source.get(), movie.get(), 0, 1200, 0);
        EXPECT_EQ(Append_Slow_Motion_Segment(movie.get(), 600, 600, c.factor), c.result) << c.factor;
        EXPECT_EQ(GetMovieDuration(movie.get()), c.duration) << c.factor;
        for (long n = 1; n <= GetMovieTrackCount(movie.get()); ++n)
            EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(movie.get(), n)), c.duration) << c.factor << " track " << n;
    }
}

TEST_F(MakingInsertionTest, CopyingAllTracksGivesTheLayoutWithOrWithoutTheMaterial)
{
    for (const SInt32 withMedia : {0, 1}) {
        OwnedMovie source = open("sound.mov");
        SetTrackEnabled(GetMovieIndTrack(source.get(), 2), false);
        OwnedMovie copy(NewMovie(0));
        EXPECT_EQ(MOVIE_TRACKS__Copy_All_Tracks_from_Movie_A_to_Movie_B__707(nullptr, source.get(), copy.get(), withMedia, 0), 0);
        ASSERT_EQ(GetMovieTrackCount(copy.get()), 2) << withMedia;
        EXPECT_EQ(GetMovieDuration(copy.get()), withMedia ? GetMovieDuration(source.get()) : 0) << withMedia;
        EXPECT_FALSE(GetTrackEnabled(GetMovieIndTrack(copy.get(), 2))) << withMedia;
        Rect box{};
        GetMovieBox(copy.get(), &box);
        EXPECT_EQ(box.right, 160) << withMedia;
    }
    EXPECT_EQ(MOVIE_TRACKS__Copy_All_Tracks_from_Movie_A_to_Movie_B__707(nullptr, nullptr, nullptr, 1, 0), -1);
}

}  // namespace
