// Questions and changes of a movie's tracks: the nearest frame edge of a track and of a movie's
// tracks, the search by track reference, frame lengths, and moving track offsets.
#include "making_fixture.h"

#include "moviemaking/export/segment_insertion.h"
#include "movie/spliced_tracks.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "platform/media/movie_editing.h"
#include "platform/media/text_media.h"

namespace {

class MakingTrackOffsetsTest : public MakingTest {
protected:
    // Two video tracks of small.mov (frames every 60 units), the second 30 units later.
    static OwnedMovie twoTracks()
    {
        OwnedMovie small = open("small.mov");
        OwnedMovie movie(NewMovie(0));
        for (int n = 0; n < 2; ++n)
            EXPECT_EQ(InsertMovieSegment_(nullptr, nullptr, small.get(), movie.get(), 0, 6000, 0, kInsertTrackByTrack), noErr);
        SetTrackOffset(GetMovieIndTrack(movie.get(), 2), 30);
        return movie;
    }
};

TEST_F(MakingTrackOffsetsTest, TheNearestFrameEdgeOfATrackAndOfAMoviesEnabledTracks)
{
    OwnedMovie movie = twoTracks();
    const Track first = GetMovieIndTrack(movie.get(), 1);
    struct Case {
        TimeValue time;
        TimeValue trackEdge;   // of the first track
        TimeValue movieEdge;   // of both tracks
    };
    const Case cases[] = {
        {130, 120, 120},   // nearer the edge behind
        {170, 180, 180},   // the edge ahead is nearer
        {95, 120, 90},     // the second track's edge is the nearest
        {150, 120, 150},   // a tie goes to the edge behind; on an edge of the second track
        {0, 0, 0},
        {5990, 6000, 6000},   // no edge follows: the track's end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get_Track_TimeValue_Egde_Closest_To_TimeValue(first, c.time), c.trackEdge) << c.time;
        EXPECT_EQ(Get_Track_TimeValue_Egde_Closest_To_TimeValue(movie.get(), c.time, VideoMediaType), c.movieEdge)
            << c.time;
    }
    SetTrackEnabled(GetMovieIndTrack(movie.get(), 2), false);
    EXPECT_EQ(Get_Track_TimeValue_Egde_Closest_To_TimeValue(movie.get(), 95, VideoMediaType), 120);
    EXPECT_EQ(Get_Track_TimeValue_Egde_Closest_To_TimeValue(movie.get(), 95, TextMediaType), 0);
}

TEST_F(MakingTrackOffsetsTest, TrackReferencesAndFrameLengthsAreFoundFromTheTracks)
{
    OwnedMovie movie = twoTracks();
    const Track first = GetMovieIndTrack(movie.get(), 1), second = GetMovieIndTrack(movie.get(), 2);
    const OSType chapters = 0x63686170;   // 'chap'
    EXPECT_EQ(Get_First_Track_of_with_Reference(movie.get(), chapters), nullptr);
    EXPECT_EQ(AddTrackReference(second, first, chapters, nullptr), noErr);
    EXPECT_EQ(Get_First_Track_of_with_Reference(movie.get(), chapters), second);
    EXPECT_EQ(Get_First_Track_of_with_Reference(movie.get(), TimeCodeMediaType), nullptr);

    SetMovieTimeValue(movie.get(), 130);
    double seconds = 0;
    for (const SInt32 direction : {1, -1}) {
        EXPECT_EQ(TRACK__get_Next_Interesting_duration_secs(first, &seconds, direction), 0);
        EXPECT_NEAR(seconds, 0.1 * direction, 1e-9) << direction;
    }
    EXPECT_EQ(TRACK__get_Next_Interesting_duration_secs(nullptr, &seconds, 1), 0);
    EXPECT_EQ(seconds, 0);
}

TEST_F(MakingTrackOffsetsTest, OffsetsMoveByPositionAndReduceTowardsTheEarliestTrack)
{
    OwnedMovie movie = twoTracks();
    const Track first = GetMovieIndTrack(movie.get(), 1), second = GetMovieIndTrack(movie.get(), 2);
    SetTrackOffset(first, 1200);
    SetTrackOffset(second, 3600);
    double shift = 0;
    EXPECT_EQ(TRACK__reduce_track_offsets_to_a_minimum__1009(movie.get(), &shift), 0);
    EXPECT_EQ(shift, 2.0);
    EXPECT_EQ(TRACK__get_offset_seconds(movie.get(), first), 1.0);
    EXPECT_EQ(TRACK__get_offset_seconds(movie.get(), second), 5.0);
    EXPECT_EQ(TRACK__get_end_time(movie.get(), second), 15.0);

    EXPECT_EQ(TRACK__move_track_offset_secs(movie.get(), -9.0, 0, 0), 0);   // neither has a position: both move
    EXPECT_EQ(GetTrackOffset(first), 0);   // not below 0
    EXPECT_EQ(GetTrackOffset(second), 0);
    EXPECT_EQ(Movie_Track_To_right(nullptr, Rect{0, 0, 10, 10}), -1);
}

TEST_F(MakingTrackOffsetsTest, TracksAreFoundByKindDurationAndPosition)
{
    OwnedMovie small = open("small.mov");
    OwnedMovie kinds(NewMovie(0));
    const Track empty = NewMovieTrackOfType(kinds.get(), VideoMediaType, 160, 120, 0);
    const Track filled = NewMovieTrackOfType(kinds.get(), VideoMediaType, 160, 120, 0);
    const Track sound = NewMovieTrackOfType(kinds.get(), SoundMediaType, 0, 0, 0);
    EXPECT_EQ(InsertTrackSegment(small.get(), GetMovieIndTrack(small.get(), 1), kinds.get(), filled, 0, 600, 0), noErr);
    EXPECT_EQ(Get_Nth_Track_of_Type(kinds.get(), VideoMediaType, 1, 1), filled);
    EXPECT_EQ(Get_Nth_Track_of_Type(kinds.get(), VideoMediaType, 1, 0), empty);
    EXPECT_EQ(Get_Nth_Track_of_Type(kinds.get(), VideoMediaType, 0, 0), nullptr);
    EXPECT_EQ(TRACK__get_First_Track_of_type(kinds.get(), 0, 0, SoundMediaType), nullptr);
    EXPECT_EQ(TRACK__get_First_Track_of_type(kinds.get(), 0, SoundMediaType, 0), sound);
    EXPECT_EQ(Movie_Track_To_right(sound, Rect{0, 0, 10, 10}), -1);

    // At one position: two video tracks, the second 30 units longer, and one of no duration.
    OwnedMovie movie = twoTracks();
    const Track first = GetMovieIndTrack(movie.get(), 1), second = GetMovieIndTrack(movie.get(), 2);
    const Track none = NewMovieTrackOfType(movie.get(), VideoMediaType, 160, 120, 0);
    for (const Track track : {first, second, none})
        USER_DATA_TEXT__Set_Movie_Track_Text(track, 0x53505F50 /* 'SP_P' */, 2);
    struct Case {
        SInt32 position;
        OSType type1;
        Track found;
    };
    const Case cases[] = {
        {2, VideoMediaType, second},   // ends 30 units later; the empty track does not count
        {2, SoundMediaType, nullptr},
        {0, VideoMediaType, nullptr},
        {2, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position_with_longest_END_Time(
                      movie.get(), c.position, c.type1, MPEGMediaType),
                  c.found)
            << c.position << " " << c.type1;
}

}  // namespace
