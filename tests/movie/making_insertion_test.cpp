// Joining movie material: whole-movie and track-by-track insertion, the rule that picks the track a
// source track joins, slowed copies, copying a movie's tracks (all, by type, into a stacked
// position, appended track by track), cutting from the end, and opening movies.
#include "making_fixture.h"

#include "moviemaking/export/segment_insertion.h"
#include "movie/movie_properties.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "platform/media/movie_editing.h"
#include "platform/media/reference_movie.h"

#include <vector>

namespace {

constexpr OSType kPosition = 0x53505F50;   // 'SP_P'
constexpr OSType kMark = 0x54454D50;       // 'TEMP'

class MakingInsertionTest : public MakingTest {
protected:
    // A movie of one new video track per entry of small.mov (10 s), each at the position given.
    static OwnedMovie videoTracksAt(const std::vector<SInt32>& positions)
    {
        OwnedMovie small = open("small.mov");
        OwnedMovie movie(NewMovie(0));
        for (SInt32 position : positions) {
            EXPECT_EQ(InsertMovieSegment_(nullptr, nullptr, small.get(), movie.get(), 0, 6000, 0, kInsertTrackByTrack), noErr);
            if (position)
                USER_DATA_TEXT__Set_Movie_Track_Text(GetMovieIndTrack(movie.get(), GetMovieTrackCount(movie.get())),
                                                     kPosition, position);
        }
        return movie;
    }

    static double number(Track track, OSType key)
    {
        double value = 0;
        USER_DATA_TEXT__Get_Movie_Track_Text(track, key, &value);
        return value;
    }

    static std::vector<SInt32> positions(Movie movie)
    {
        std::vector<SInt32> found;
        for (long n = 1; n <= GetMovieTrackCount(movie); ++n)
            found.push_back(static_cast<SInt32>(number(GetMovieIndTrack(movie, n), kPosition)));
        return found;
    }
};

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
        EXPECT_EQ(InsertMovieSegment(first.get(), made.get(), 0, 600, 0), noErr);
        EXPECT_EQ(InsertMovieSegment(second.get(), made.get(), 0, 600, 600), noErr);
        EXPECT_EQ(GetMovieTrackCount(made.get()), c.tracks) << c.what;
        EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(made.get(), c.tracks)), 1200) << c.what;
    }
}

TEST_F(MakingInsertionTest, InsertingInTheMiddleMovesLaterMaterialBackAndDeletingBringsItForward)
{
    OwnedMovie source = open("small.mov");
    OwnedMovie made(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment(source.get(), made.get(), 0, 1200, 0), noErr);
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
        EXPECT_EQ(InsertMovieSegment(source.get(), movie.get(), 0, 1200, 0), noErr);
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

TEST_F(MakingInsertionTest, TypedCopyTakesTheTracksOfTheFilterAndNumbersThemFromTheBase)
{
    struct Case {
        const char* what;
        SInt32 filter;
        std::vector<SInt32> positions;   // of the copies
    };
    const Case cases[] = {
        {"all tracks, one number", MOVIE_TRACKS__ALL_POSITIONS_ONE_NUMBER, {2, 2, 2}},
        {"all tracks, numbered", MOVIE_TRACKS__ALL_POSITIONS_NUMBERED, {2, 3, 4}},
        {"only position 3", 3, {2, 3}},
        {"only tracks without a position", 0, {2}},
    };
    for (const Case& c : cases) {
        OwnedMovie source = videoTracksAt({0, 3, 3});
        OwnedMovie copy(NewMovie(0));
        Track last = nullptr;
        SInt32 created = -1;
        EXPECT_EQ(MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(
                      source.get(), copy.get(), VideoMediaType, 0, 6000, 0, Rect{}, &last, 1, 2, 2, 2, &created, c.filter),
                  0)
            << c.what;
        EXPECT_EQ(created, static_cast<SInt32>(c.positions.size())) << c.what;
        EXPECT_EQ(positions(copy.get()), c.positions) << c.what;
        EXPECT_EQ(last, GetMovieIndTrack(copy.get(), created)) << c.what;
        EXPECT_EQ(number(last, kMark), 36546567) << c.what;
        EXPECT_EQ(number(last, 0x53505F48 /* 'SP_H' */), 2) << c.what;
    }
    SInt32 created = -1;
    Track last = nullptr;
    EXPECT_EQ(MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(nullptr, nullptr, VideoMediaType, 0, 1,
                                                                             0, Rect{}, &last, 0, 1, 1, 1, &created, 0),
              -1);
    EXPECT_EQ(created, 0);
}

TEST_F(MakingInsertionTest, TypedCopyCutsToTheLimitsBlendsAndPlacesTheCopies)
{
    struct Case {
        const char* what;
        TimeValue offset;              // of the source track
        TimeValue start, end;          // limits
        SInt32 created;
        TimeValue duration;            // of the copy
    };
    const Case cases[] = {
        {"within the track", 0, 600, 1800, 1, 1200},
        {"an offset track ends at its own end", 1200, 600, 99999, 1, 7200 - 600},
        {"the start limit inside the offset", 1200, 0, 2400, 1, 2400},
        {"limits before the track", 1200, 0, 1200, 0, 0},
    };
    for (const Case& c : cases) {
        OwnedMovie source = videoTracksAt({0});
        SetTrackOffset(GetMovieIndTrack(source.get(), 1), c.offset);
        OwnedMovie copy(NewMovie(0));
        Track last = nullptr;
        SInt32 created = -1;
        EXPECT_EQ(MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(
                      source.get(), copy.get(), VideoMediaType, c.start, c.end, 1, Rect{0, 0, 120, 160}, &last, 0, 1,
                      1, 1, &created, MOVIE_TRACKS__ALL_POSITIONS_NUMBERED),
                  0)
            << c.what;
        EXPECT_EQ(created, c.created) << c.what;
        EXPECT_EQ(GetMovieDuration(copy.get()), c.duration) << c.what;
        if (!last)
            continue;
        long mode = 0;
        RGBColor colour{};
        EXPECT_EQ(GetTrackGraphicsMode(last, &mode, &colour), noErr);
        EXPECT_EQ(mode, graphicsModeBlend) << c.what;
        EXPECT_EQ(colour.green, 0x8000) << c.what;
        MatrixRecord matrix;
        GetTrackMatrix(last, &matrix);
        EXPECT_EQ(matrix.matrix[2][0], X2Fix(160)) << c.what;
        EXPECT_EQ(number(last, kPosition), 0) << c.what;   // not marked
    }
}

TEST_F(MakingInsertionTest, StackedCopyAppendsEachKindToTheTrackAtThePositionAfterCuttingTheEnd)
{
    OwnedMovie sound = open("sound.mov");   // 3 s of video and sound
    OwnedMovie stacked(NewMovie(0));
    EXPECT_EQ(MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(
                  sound.get(), stacked.get(), 0, 2, QTZeroTime),
              0);
    ASSERT_EQ(GetMovieTrackCount(stacked.get()), 2);
    EXPECT_EQ(positions(stacked.get()), (std::vector<SInt32>{2, 2}));
    const Track soundTrack = GetMovieIndTrack(stacked.get(), 2);
    EXPECT_EQ(GetTrackVolume(soundTrack), 0x0100);
    EXPECT_FALSE(GetTrackEnabled(soundTrack));   // only position 1 sounds

    // 1 s cut from the end, then the next part joins the same tracks; a later insertion time leaves a gap.
    EXPECT_EQ(MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(
                  sound.get(), stacked.get(), 0, 2, QTMakeTime(1, 1)),
              0);
    const TimeValue video = GetTrackDuration(GetMovieIndTrack(sound.get(), 1));
    const TimeValue cutBack = GetMovieDuration(sound.get()) - 600;   // the sound lasts a little longer
    EXPECT_EQ(GetMovieTrackCount(stacked.get()), 2);
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(stacked.get(), 1)), cutBack + video);
    EXPECT_EQ(MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(
                  sound.get(), stacked.get(), 6000, 2, QTZeroTime),
              0);
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(stacked.get(), 1)), 6000 + video);

    // A movie of sound alone: the video pass is skipped; another position gets tracks of its own.
    OwnedMovie soundOnly(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment(sound.get(), soundOnly.get(), 0, 1800, 0), noErr);
    EXPECT_EQ(RemoveMovieTrack(soundOnly.get(), GetMovieIndTrack(soundOnly.get(), 1)), noErr);
    EXPECT_EQ(MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(
                  soundOnly.get(), stacked.get(), 0, 1, QTZeroTime),
              0);
    ASSERT_EQ(GetMovieTrackCount(stacked.get()), 3);
    const Track added = GetMovieIndTrack(stacked.get(), 3);
    EXPECT_EQ(GetTrackMediaType(added), SoundMediaType);
    EXPECT_TRUE(GetTrackEnabled(added));
    EXPECT_EQ(number(added, kPosition), 1);

    OwnedMovie empty(NewMovie(0));
    EXPECT_EQ(MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(
                  empty.get(), stacked.get(), 0, 1, QTMakeTime(1, 1)),
              0);
    EXPECT_EQ(GetMovieTrackCount(stacked.get()), 3);
    EXPECT_EQ(MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(
                  sound.get(), nullptr, 0, 1, QTZeroTime),
              0);
}

TEST_F(MakingInsertionTest, CuttingFromTheEndTakesTheSecondsOfTheCutTime)
{
    struct Case {
        QTTime cut;
        OSErr result;
        TimeValue duration;   // of the 10 s movie afterwards
    };
    const Case cases[] = {
        {QTMakeTime(2, 1), noErr, 4800},
        {QTMakeTime(300, 600), noErr, 5700},
        {QTMakeTime(0, 600), noErr, 6000},
        {QTMakeTime(-600, 600), noErr, 6000},
        {QTMakeTime(600, 0), noErr, 6000},
        {QTMakeTime(11, 1), paramErr, 6000},
    };
    for (const Case& c : cases) {
        OwnedMovie movie = open("small.mov");
        EXPECT_EQ(MOVIE_TRACKS__STACKED_TIMELINE__KQCutCuttimeFromEndOfMovie(movie.get(), c.cut), c.result)
            << c.cut.timeValue << "/" << c.cut.timeScale;
        EXPECT_EQ(GetMovieDuration(movie.get()), c.duration) << c.cut.timeValue << "/" << c.cut.timeScale;
    }
}

TEST_F(MakingInsertionTest, AppendingTrackByTrackGivesEverySourceTrackANewTrackAfterTheEnd)
{
    OwnedMovie movie = open("small.mov");
    OwnedMovie sound = open("sound.mov");
    SetTrackOffset(GetMovieIndTrack(sound.get(), 2), 600);
    EXPECT_EQ(MOVIE_DISPLAY___Append_Movie_to_Movie_Track_by_track__711(sound.get(), movie.get()), noErr);
    ASSERT_EQ(GetMovieTrackCount(movie.get()), 3);
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(movie.get(), 1)), 6000);
    EXPECT_EQ(GetTrackOffset(GetMovieIndTrack(movie.get(), 2)), 6000);
    EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(movie.get(), 2)), 6000 + 1800);
    EXPECT_EQ(GetTrackOffset(GetMovieIndTrack(movie.get(), 3)), 6000 + 600);
    EXPECT_EQ(GetTrackMediaType(GetMovieIndTrack(movie.get(), 3)), SoundMediaType);
    EXPECT_EQ(MOVIE_DISPLAY___Append_Movie_to_Movie_Track_by_track__711(nullptr, movie.get()), -1);
}

TEST_F(MakingInsertionTest, MoviesOpenWithTheStandardPropertiesAlsoWhenTheirMediaAreMissing)
{
    Movie movie = nullptr;
    OSErr status = -1;
    EXPECT_EQ(NewMovieFromProperties_(fileRef("sound.mov"), &movie, &status), noErr);
    EXPECT_EQ(status, noErr);
    OwnedMovie opened(movie);
    EXPECT_EQ(GetMovieTrackCount(movie), 2);
    EXPECT_EQ(NewMovieFromProperties_(fileRef("sound.mov"), &movie, &status), -1);
    EXPECT_EQ(NewMovieFromProperties_(&movie), -1);

    // A reference movie whose media file is gone: opened all the same, with the status saying so.
    std::filesystem::copy_file(path("small.mov"), path("gone.mov"));
    OwnedMovie gone = open("gone.mov");
    ASSERT_EQ(platform::media::WriteReferenceMovie(gone.get(), path("refers.mov")), noErr);
    std::filesystem::remove(path("gone.mov"));
    Movie refers = nullptr;
    EXPECT_EQ(NewMovieFromProperties_(fileRef("refers.mov"), &refers, &status), noErr);
    OwnedMovie kept(refers);
    EXPECT_EQ(status, couldNotResolveDataRef);
    EXPECT_EQ(GetMovieDuration(refers), 6000);

    Movie empty = nullptr;
    EXPECT_EQ(NewMovieFromProperties_(&empty), noErr);
    OwnedMovie made(empty);
    EXPECT_EQ(GetMovieTrackCount(empty), 0);
}

}  // namespace
