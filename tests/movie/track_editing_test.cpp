// Track repairs: sound nudged against the picture, sound stretched, track times made equal, and
// the tracks other than video and sound removed; the menu rows on the front movie window.
#include "movie/track_editing.h"
#include "movie/track_queries.h"
#include "moviewindow/track_editing_commands.h"
#include "movie_windows_fixture.h"
#include "platform/media/movie_editing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kTestcard = std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4";

Movie openTestcard()
{
    Movie movie = nullptr;
    EXPECT_EQ(NewMovieFromPath(kTestcard, &movie), noErr);
    return movie;
}

Track firstOf(Movie movie, OSType type)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        if (Track track = GetMovieIndTrack(movie, index); GetTrackMediaType(track) == type)
            return track;
    return nullptr;
}

TEST(TrackEditing, NudgingMovesTheSoundOrElseThePicture)
{
    Movie movie = openTestcard();
    const TimeScale scale = GetMovieTimeScale(movie);
    Track video = firstOf(movie, VideoMediaType);
    Track sound = firstOf(movie, SoundMediaType);
    ASSERT_TRUE(video && sound);
    const TimeValue step = TRACK__Nudge_Step(movie, 1);
    EXPECT_EQ(step, static_cast<TimeValue>(scale * 0.01));
    EXPECT_EQ(TRACK__Nudge_Step(movie, 4), step);
    EXPECT_EQ(TRACK__Nudge_Step(movie, 5), static_cast<TimeValue>(scale * 0.05));

    TRACK__Nudge_Sound(movie, step);   // later: the sound moves
    EXPECT_EQ(GetTrackOffset(sound), step);
    EXPECT_EQ(GetTrackOffset(video), 0);
    TRACK__Nudge_Sound(movie, -step);   // back
    EXPECT_EQ(GetTrackOffset(sound), 0);
    TRACK__Nudge_Sound(movie, -step);   // earlier than 0: the picture moves later instead
    EXPECT_EQ(GetTrackOffset(sound), 0);
    EXPECT_EQ(GetTrackOffset(video), step);
    DisposeMovie(movie);
}

TEST(TrackEditing, StretchingAndEqualisingTheSound)
{
    Movie movie = openTestcard();
    Track video = firstOf(movie, VideoMediaType);
    Track sound = firstOf(movie, SoundMediaType);
    const TimeValue before = GetTrackDuration(sound);
    const TimeValue step = GetMovieTimeScale(movie) / 20;
    EXPECT_EQ(TRACK__Stretch_Sound_Step(movie, 0.99999, 1), SoundStretch::stretched);
    EXPECT_EQ(GetTrackDuration(sound), before - step);
    EXPECT_EQ(TRACK__Stretch_Sound_Step(movie, 1.00001, 1), SoundStretch::stretched);
    EXPECT_EQ(TRACK__Stretch_Sound_Step(movie, 1.00001, 1), SoundStretch::stretched);
    EXPECT_EQ(GetTrackDuration(sound), before + step);

    // Equal again: the sound takes the picture's length and every offset is 0.
    SetTrackOffset(sound, step);
    EXPECT_EQ(Equalise_all_movie_track_durations(movie), 0);
    EXPECT_EQ(GetTrackOffset(sound), 0);
    EXPECT_EQ(GetTrackDuration(sound), GetTrackDuration(video));

    // A second sound track refuses the stretch; without sound there is nothing to stretch.
    Track second = NewMovieTrackOfType(movie, SoundMediaType, 0, 0, 256);
    EXPECT_EQ(InsertTrackSegment(movie, sound, movie, second, 0, GetTrackDuration(sound), 0), noErr);
    EXPECT_EQ(TRACK__Stretch_Sound_Step(movie, 1.00001, 1), SoundStretch::manySoundTracks);
    EXPECT_EQ(RemoveMovieTrack(movie, second), noErr);
    EXPECT_EQ(RemoveMovieTrack(movie, sound), noErr);
    EXPECT_EQ(TRACK__Stretch_Sound_Step(movie, 1.00001, 1), SoundStretch::noSoundTrack);
    EXPECT_EQ(Equalise_all_movie_track_durations(movie), -1);
    EXPECT_EQ(Equalise_all_movie_track_durations(nullptr), 1);
    DisposeMovie(movie);
}

TEST(TrackEditing, RemovingKeepsVideoAndSoundOnly)
{
    Movie movie = openTestcard();
    NewMovieTrackOfType(movie, TextMediaType, 0, 0, 0);
    NewMovieTrackOfType(movie, MPEGMediaType, 32, 32, 0);
    NewMovieTrackOfType(movie, 0x61756469, 0, 0, 256);   // 'audi'
    NewMovieTrackOfType(movie, 0x746D6364, 0, 0, 0);     // 'tmcd'
    TRACK__Remove_tracks_except_video_and_audio(movie);
    std::vector<OSType> kept;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        kept.push_back(GetTrackMediaType(GetMovieIndTrack(movie, index)));
    EXPECT_EQ(kept, (std::vector<OSType>{VideoMediaType, SoundMediaType, MPEGMediaType, 0x61756469}));
    DisposeMovie(movie);
}

TEST(TrackEditing, AudioMultiplyAnswersAndVolumes)
{
    const struct {
        const char* text;
        AudioMultiplyAnswer answer;
        double setting;
    } answers[] = {
        {"250", AudioMultiplyAnswer::taken, 250},         {"50.5", AudioMultiplyAnswer::takenBelowNormal, 50.5},
        {"1000", AudioMultiplyAnswer::taken, 1000},       {"1500", AudioMultiplyAnswer::tooLarge, 100},
        {"loud", AudioMultiplyAnswer::notANumber, 100},   {"0", AudioMultiplyAnswer::notANumber, 100},
        {"-20", AudioMultiplyAnswer::notANumber, 100},
    };
    for (const auto& a : answers) {
        double setting = 100;
        EXPECT_EQ(MOVIE_AUDIO__Read_Multiply_Answer(a.text, setting), a.answer) << a.text;
        EXPECT_EQ(setting, a.setting) << a.text;
    }
    Movie movie = openTestcard();
    EXPECT_EQ(Boost_Movie_Audio_Tracks(movie, 250), 0);
    EXPECT_EQ(GetTrackVolume(firstOf(movie, SoundMediaType)), 640);
    EXPECT_EQ(Boost_Movie_Audio_Tracks(nullptr, 250), -1);
    DisposeMovie(movie);
}

class TrackEditingRows : public MovieWindowsTest {};

TEST_F(TrackEditingRows, RowsRepairTheFrontMovie)
{
    Movie movie = openTestcard();
    const auto qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(movie, kTestcard));
    showInDisplayWindow(qtMovie.get());
    Track sound = firstOf(movie, SoundMediaType);
    EXPECT_EQ(Nudge_sound_track_right_left(1), 0);
    EXPECT_EQ(GetTrackOffset(sound), TRACK__Nudge_Step(movie, 1));
    const TimeValue before = GetTrackDuration(sound);
    EXPECT_EQ(Stretch_Movie_Sound(1.00001), 0);
    EXPECT_GT(GetTrackDuration(sound), before);
    EXPECT_EQ(DoMenu_Equalize_Track_Times(), 0);
    EXPECT_EQ(GetTrackDuration(sound), GetTrackDuration(firstOf(movie, VideoMediaType)));
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 1u) << "told the change lasts while the movie is open";
    EXPECT_EQ(Boost_all_Movie_Audio_Tracks_if_Necessary(50), 0);
    EXPECT_EQ(GetTrackVolume(sound), 128);
}

}  // namespace
