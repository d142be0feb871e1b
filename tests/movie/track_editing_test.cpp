// Track repairs: sound nudged against the picture, sound stretched, track times made equal, and
// the tracks other than video and sound removed; the menu rows on the front movie window.
#include "movie/track_editing.h"
#include "movie/track_queries.h"
#include "moviewindow/track_editing_commands.h"
#include "movie_windows_fixture.h"
#include "platform/media/movie_editing.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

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

// A movie file whose sound outlasts its picture is written back with both as long as the picture;
// a file whose tracks are equal already is left as it is.
TEST(TrackEditing, AMovieOnDiskTakesEqualTrackTimes)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_equal_tracks_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path movieFile = folder / "web.m4v";
    testsupport::commandOutput("ffmpeg -v error -f lavfi -i testsrc2=size=64x48:rate=10:duration=2 -f lavfi -i "
                               "sine=frequency=440:duration=3 -c:v libx264 -c:a aac -f mp4 -y '" + movieFile.string() + "'");
    const auto durations = [](const fs::path& file) {
        Movie movie = nullptr;
        std::vector<double> seconds;
        if (NewMovieFromPath(file.string(), &movie) != noErr || !movie)
            return seconds;
        for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
            seconds.push_back(double(GetTrackDuration(GetMovieIndTrack(movie, index))) / GetMovieTimeScale(movie));
        DisposeMovie(movie);
        return seconds;
    };
    const std::vector<double> before = durations(movieFile);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_GT(std::abs(before[0] - before[1]), 0.5);

    EXPECT_EQ(Equalize_track_times_for_a_movie_on_disk(movieFile.string()), 0);
    const std::vector<double> after = durations(movieFile);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[0], 2.0, 0.15);
    EXPECT_NEAR(after[1], after[0], 0.05);

    const auto written = fs::last_write_time(movieFile);
    const auto size = fs::file_size(movieFile);
    EXPECT_EQ(Equalize_track_times_for_a_movie_on_disk(movieFile.string()), 0);
    EXPECT_EQ(fs::last_write_time(movieFile), written);
    EXPECT_EQ(fs::file_size(movieFile), size);

    EXPECT_EQ(Equalize_track_times_for_a_movie_on_disk(""), -1);
    EXPECT_NE(Equalize_track_times_for_a_movie_on_disk((folder / "missing.m4v").string()), 0);
    fs::remove_all(folder);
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
