// The main tracks of a QTMovie, its measures, opening, cutting and sound offsets.
#include "movie/qtmovie_tracks.h"

#include "movie/spliced_tracks.h"
#include "platform/cf/number.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qttrack.h"
#include "platform/media/export/test_pattern_writer.h"
#include "tests/movie/track_movies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class QTMovieTracksTest : public TrackMoviesTest {
protected:
    static TimeValue durationOf(Movie movie, long index) { return GetTrackDuration(GetMovieIndTrack(movie, index)); }
};

TEST_F(QTMovieTracksTest, MeasuresOfTheFirstVideoAndSoundTracks)
{
    QTMovie* movie = movieOf({{SoundMediaType, 0, 300}, {VideoMediaType, 150, 600}});
    EXPECT_EQ(video_track_duration(movie).timeValue, 750);
    EXPECT_EQ(audio_track_duration(movie).timeValue, 300);
    EXPECT_EQ(video_track_timeScale(movie), 600);
    EXPECT_EQ(number_video_frames(movie), 25);
    Track video = GetMovieIndTrack(movie->quickTimeMovie(), 2);
    EXPECT_TRUE(isValidRange(video));
    EXPECT_FALSE(isValidRange(nullptr));
    EXPECT_EQ(angleFromTextData(video), 0u);
    ASSERT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Set_SPLICED_TRACK_position_INFO(video, 3, 2, 2, nullptr), 0);
    EXPECT_EQ(angleFromTextData(video), 3u);
    setSingle_field(movie, true);
    setDeinterlace_field(movie, true);
    setSingle_field(movie, false);
    EXPECT_EQ(GetTrackMediaPlayHints(video), hintsDeinterlaceFields);
    EXPECT_EQ(GetTrackMediaPlayHints(GetMovieIndTrack(movie->quickTimeMovie(), 1)), 0);
    QTMovie* silent = movieOf({{SoundMediaType, 0, 300}});
    EXPECT_EQ(video_track_duration(silent).timeValue, 0);
    EXPECT_EQ(video_media_duration(silent).timeValue, 0);
    EXPECT_EQ(first_frame(silent), 0);
}

TEST_F(QTMovieTracksTest, SoundOffsetsOfAQTMovieAndOfAQuickTimeMovie)
{
    struct Case {
        bool qtMovieForm;
        double seconds;
        TimeValue soundEnd, videoEnd, soundOffset;
    } cases[] = {{true, 2.0, 3600, 4800, 0}, {true, 0, 6000, 6000, 0}, {false, 1.0, 5400, 5400, 0},
                 {false, -1.0, 5400, 5400, 0}, {true, -1.0, 5400, 5400, 0}};
    for (const Case& c : cases) {
        QTMovie* movie = movieOf({{SoundMediaType, 0, 6000}, {VideoMediaType, 0, 6000}});
        if (c.qtMovieForm)
            set_offset_for_audio_tracks(movie, c.seconds);
        else
            set_offset_for_audio_tracks(movie->quickTimeMovie(), c.seconds);
        EXPECT_EQ(durationOf(movie->quickTimeMovie(), 1), c.soundEnd) << c.qtMovieForm << " " << c.seconds;
        EXPECT_EQ(durationOf(movie->quickTimeMovie(), 2), c.videoEnd) << c.qtMovieForm << " " << c.seconds;
        EXPECT_EQ(GetTrackOffset(GetMovieIndTrack(movie->quickTimeMovie(), 1)), c.soundOffset);
    }
    QTMovie* shortSound = movieOf({{SoundMediaType, 0, 600}, {VideoMediaType, 0, 6000}});
    set_offset_for_audio_tracks(shortSound->quickTimeMovie(), -1.0);
    EXPECT_EQ(durationOf(shortSound->quickTimeMovie(), 1), 600);   // not longer than the offset
}

TEST_F(QTMovieTracksTest, OpensWholeAndCutsToALength)
{
    OSErr error = noErr;
    EXPECT_EQ(newWithFile_loadAll((folder_ / "missing.mov").string(), &error), nullptr);
    EXPECT_NE(error, noErr);
    QTMovie* movie = newWithFile_loadAll_edit((folder_ / "pattern.mov").string(), &error);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(error, noErr);
    const QTTime whole = movie->duration();
    make_movie_length(movie, whole);
    make_movie_length(movie, QTZeroTime);
    EXPECT_EQ(movie->duration().timeValue, whole.timeValue);
    make_movie_length(movie, QTMakeTime(whole.timeValue / 2, whole.timeScale));
    EXPECT_EQ(movie->duration().timeValue, whole.timeValue / 2);
    CFRelease(movie);
}

// Key frames, first frames and media attributes read from the fixtures' own streams.
TEST_F(QTMovieTracksTest, KeyFramesFirstFramesAndMediaAttributesOfFixtures)
{
    struct Case {
        const char* file;
        double keyFrameInterval;   // samples over key frames less one; 0 with a single key frame
        const char* videoType;
        SInt64 videoSamples;
        bool sound;
    } cases[] = {{"timecode.mov", 100.0 / 8, "vide", 100, false},
                 {"testcard.mp4", 0, "vide", 100, true},
                 {"angle_red.mov", 0, "vide", 10, false}};
    for (const Case& c : cases) {
        const std::string path = (std::filesystem::path(QUILL_FIXTURES_DIR) / "movies" / c.file).string();
        OSErr error = noErr;
        QTMovie* movie = newWithFile_loadAll(path, &error);
        ASSERT_NE(movie, nullptr) << c.file;
        EXPECT_DOUBLE_EQ(KQKeyFrameInterval(movie), c.keyFrameInterval) << c.file;
        EXPECT_EQ(first_interesting_time(movie), 0) << c.file;
        const auto attributes = CFRef<CFDictionaryRef>::adopt(video_media_attributes(movie));
        ASSERT_NE(attributes, nullptr) << c.file;
        const auto number = [&](CFStringRef key) {
            SInt64 value = -1;
            CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(attributes.get(), key)), kCFNumberSInt64Type, &value);
            return value;
        };
        EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(attributes.get(), QTMediaTypeAttribute))), c.videoType);
        EXPECT_EQ(number(QTMediaSampleCountAttribute), c.videoSamples) << c.file;
        EXPECT_EQ(number(QTMediaTimeScaleAttribute), video_track_timeScale(movie)) << c.file;
        EXPECT_EQ(number(QTMediaDurationAttribute), video_media_duration(movie).timeValue) << c.file;
        const auto sound = CFRef<CFDictionaryRef>::adopt(audio_media_attributes(movie));
        EXPECT_EQ(sound != nullptr, c.sound) << c.file;
        if (sound)
            EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(sound.get(), QTMediaTypeAttribute))), "soun");
        CFRelease(movie);
    }
    // A movie whose first frame lies 1 s into its stream, with a key frame every 5 of 25 frames.
    platform::media::TestPattern late;
    late.keyFrameInterval = 5;
    late.startSeconds = 1.0;
    const std::string latePath = (folder_ / "late.mov").string();
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(latePath, late));
    OSErr error = noErr;
    QTMovie* lateMovie = newWithFile_loadAll(latePath, &error);
    ASSERT_NE(lateMovie, nullptr);
    EXPECT_DOUBLE_EQ(KQKeyFrameInterval(lateMovie), 25.0 / 4);
    EXPECT_EQ(first_interesting_time(lateMovie), video_track_timeScale(lateMovie));
    CFRelease(lateMovie);

    QTMovie* silent = movieOf({{SoundMediaType, 0, 300}});
    EXPECT_EQ(KQKeyFrameInterval(silent), 0);
    EXPECT_EQ(first_interesting_time(silent), 0);
    EXPECT_EQ(video_media_attributes(silent), nullptr);
}

TEST_F(QTMovieTracksTest, AMovieOfTheToolboxBecomesAMovieObjectThroughATemporaryReferenceFile)
{
    EXPECT_EQ(make_movie(nullptr), nullptr);
    OSErr error = noErr;
    QTMovie* source = newWithFile_loadAll((folder_ / "pattern.mov").string(), &error);
    ASSERT_NE(source, nullptr);
    QTMovie* made = make_movie(source->quickTimeMovie());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, source);
    EXPECT_EQ(made->duration().timeValue * source->duration().timeScale,
              source->duration().timeValue * made->duration().timeScale);
    EXPECT_EQ(number_video_frames(made), number_video_frames(source));
    CFRelease(source);
}

}  // namespace
