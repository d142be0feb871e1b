// Appending and inserting ranges of movies, the track checks made first and the user data copied.
#include "moviemaking/making/segment_appending.h"

#include "tests/movie/movie_fixture.h"

#include "movie/movie_box.h"
#include "movie/spliced_tracks.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "platform/media/movie_editing.h"
#include "platform/media/movie_timecode.h"
#include "platform/media/qttrack.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::media::TestPattern;
using platform::media::TestSound;

constexpr OSType kSplicedPosition = moviefixture::code("SP_P");


class SegmentAppending : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-append-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = fs::canonical(pattern);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("clip.mov"), {32, 32, 10, 20}));
        TestPattern withSound{32, 32, 10, 10};
        withSound.sound = TestSound::SineAac;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("aac.mov"), withSound));
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    static std::string path(const char* name) { return (folder_ / name).string(); }

    static CFRef<QTMovie*> open(const char* name = "clip.mov")
    {
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(path(name), &movie), noErr);
        return CFRef<QTMovie*>::adopt(new QTMovie(movie, path(name)));
    }

    static double seconds(QTMovie* movie) { return double(GetMovieDuration(movie->quickTimeMovie())) / GetMovieTimeScale(movie->quickTimeMovie()); }

    static long tracksOfType(QTMovie* movie, OSType type)
    {
        return Count_Number_of_Tracks_of_type_in_Movie(movie->quickTimeMovie(), type, 0);
    }

    // Stretches the movie's first track of the type to last the seconds.
    static void stretch(QTMovie* movie, OSType type, double seconds)
    {
        Movie m = movie->quickTimeMovie();
        const Track track = Get_First_Track_of_Type(m, type);
        ASSERT_TRUE(track);
        const TimeValue duration = GetTrackDuration(track);
        ASSERT_EQ(ScaleTrackSegment(track, 0, duration, static_cast<TimeValue>(std::llround(seconds * GetMovieTimeScale(m)))),
                  noErr);
    }

    static inline fs::path folder_;
};

TEST_F(SegmentAppending, EqualEndsAppendNothingAndLeaveBothEditable)
{
    auto source = open(), destination = open();
    EXPECT_EQ(M_KQMovieAppendMovieSegmentToMovie(source.get(), destination.get(), 0.5, 0.5), 0);
    EXPECT_DOUBLE_EQ(seconds(destination.get()), 2.0);
    EXPECT_TRUE(source->isEditable());
    EXPECT_TRUE(destination->isEditable());
    EXPECT_EQ(M_KQMovieAppendMovieSegmentToMovie(nullptr, destination.get(), 0, 1), -1);
    EXPECT_EQ(M_KQMovieAppendMovieSegmentToMovie(source.get(), nullptr, 0, 1), -1);
}

TEST_F(SegmentAppending, RangeGoesToTheEndWithTheSourceBoxAndUserData)
{
    auto source = open(), destination = open();
    const Rect box{0, 0, 64, 96};
    SetMovieBox_(source->quickTimeMovie(), &box);
    USER_DATA_TEXT__Set_Movie_Text(source->quickTimeMovie(), moviefixture::code("CAPS"), PSTR("2026-12-15 10:00"));
    USER_DATA_TEXT__Set_Movie_Double(source->quickTimeMovie(), moviefixture::code("OVTX"), 1, 2);
    USER_DATA_TEXT__Set_Movie_Double_1005(source->quickTimeMovie(), moviefixture::code("QTNS"), 4242, 0, kCFStringEncodingUTF8);
    USER_DATA_TEXT__Set_Movie_Text(source->quickTimeMovie(), moviefixture::code("PROF"), CFSTR("instance profile"));
    USER_DATA_TEXT__Set_Movie_Text(source->quickTimeMovie(), moviefixture::code("PR_H"), PSTR(""));   // empty: not copied
    USER_DATA_TEXT__Set_Movie_Text(destination->quickTimeMovie(), moviefixture::code("PR_H"), PSTR("16"));
    USER_DATA_TEXT__Set_Movie_Text(destination->quickTimeMovie(), moviefixture::code("O_ID"), PSTR("kept"));

    EXPECT_EQ(M_KQMovieAppendMovieSegmentToMovie(source.get(), destination.get(), 0.5, 1.5), 0);
    EXPECT_NEAR(seconds(destination.get()), 3.0, 0.01);
    EXPECT_FALSE(source->isEditable());
    EXPECT_FALSE(destination->isEditable());
    EXPECT_EQ(tracksOfType(destination.get(), VideoMediaType), 1) << "alike tracks join";
    Rect copied{};
    GetMovieBox_(destination->quickTimeMovie(), &copied);
    EXPECT_EQ(copied.right - copied.left, 96);
    EXPECT_EQ(copied.bottom - copied.top, 64);

    Movie d = destination->quickTimeMovie();
    Str255 text{};
    const struct {
        OSType tag;
        const char* expected;
    } texts[] = {{moviefixture::code("CAPS"), "2026-12-15 10:00"}, {moviefixture::code("PR_H"), "16"}, {moviefixture::code("O_ID"), "kept"}};
    for (const auto& t : texts) {
        ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Text(d, t.tag, text), 0) << t.expected;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), t.expected);
    }
    double value = 0;
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Double(d, moviefixture::code("OVTX"), &value), 0);
    EXPECT_DOUBLE_EQ(value, 1);
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Double__1005(d, moviefixture::code("QTNS"), &value, kCFStringEncodingUTF8), 0);
    EXPECT_DOUBLE_EQ(value, 4242);
    CFStringRef profile = nullptr;
    ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Text_cf(d, moviefixture::code("PROF"), &profile), 0);
    EXPECT_EQ(CFStringToUTF8(profile), "instance profile");
    CFRelease(profile);
}

TEST_F(SegmentAppending, LongAacSoundIsBrokenIntoNewTracks)
{
    const struct {
        double sourceMinutes;
        long soundTracks;
    } cases[] = {{40, 2}, {20, 1}};
    for (const auto& c : cases) {
        auto source = open("aac.mov"), destination = open("aac.mov");
        ASSERT_TRUE(KQMovieDoesMovieContainAudioTrackWithSummaryInformation(source.get(), CFSTR("AAC")));
        EXPECT_FALSE(KQMovieDoesMovieContainAudioTrackWithSummaryInformation(source.get(), CFSTR("A")))
            << "one character never matches";
        stretch(destination.get(), SoundMediaType, 4.5 * 3600);
        stretch(source.get(), SoundMediaType, c.sourceMinutes * 60);
        EXPECT_NEAR(KQMovieGetDurationInHoursOfLatestAudioInMovie(destination.get()), 4.5, 1e-6);

        EXPECT_EQ(M_KQMovieAppendMovieSegmentToMovie(source.get(), destination.get(), 0, 0.5), 0);
        EXPECT_EQ(tracksOfType(destination.get(), SoundMediaType), c.soundTracks) << c.sourceMinutes << " min";
    }
}

TEST_F(SegmentAppending, TimecodeRunningPastThePicturesIsDaggy)
{
    auto plain = open();
    EXPECT_FALSE(KQMovieDoesMovieContainDaggyTimeCodeTracks(plain.get())) << "no timecode track";
    const struct {
        double pastVideo;
        bool daggy;
    } cases[] = {{0.05, false}, {0.2, true}};
    for (const auto& c : cases) {
        auto movie = open();
        ASSERT_EQ(AddMovieTimecodeTrack(movie->quickTimeMovie(), {1, 0, 0, 0, 10, false}, ""), noErr);
        stretch(movie.get(), TimeCodeMediaType, 2.0 + c.pastVideo);
        EXPECT_NEAR(KQMovieGetMaxDurationOfTrackTypeInSecondsInMovie(movie.get(), QTMediaTypeTimeCode), 2.0 + c.pastVideo,
                    0.01);
        EXPECT_EQ(KQMovieDoesMovieContainDaggyTimeCodeTracks(movie.get()), c.daggy) << c.pastVideo;
    }
}

TEST_F(SegmentAppending, InsertingUpToTheDestinationEnd)
{
    auto source = open(), destination = open();
    const long scale = GetMovieTimeScale(destination->quickTimeMovie());
    const QTTime end = destination->duration();
    const QTTime start = QTMakeTime(0, scale), second = QTMakeTime(scale, scale);

    EXPECT_FALSE(KQInsertMovieSegmentToMovie(source.get(), destination.get(), start, second,
                                             QTMakeTime(end.timeValue + 1, end.timeScale)));
    EXPECT_FALSE(KQInsertMovieSegmentToMovie(source.get(), destination.get(), second, second, start)) << "empty range";
    EXPECT_FALSE(KQInsertMovieSegmentToMovie(nullptr, destination.get(), start, second, start));
    EXPECT_DOUBLE_EQ(seconds(destination.get()), 2.0);

    EXPECT_TRUE(KQInsertMovieSegmentToMovie(source.get(), destination.get(), start, second, end));
    EXPECT_NEAR(seconds(destination.get()), 3.0, 0.01);
    EXPECT_FALSE(destination->isEditable());
}

TEST_F(SegmentAppending, HandleAppendChecksAndClampsTheRange)
{
    Movie source = nullptr, destination = nullptr;
    ASSERT_EQ(NewMovieFromPath(path("clip.mov"), &source), noErr);
    ASSERT_EQ(NewMovieFromPath(path("clip.mov"), &destination), noErr);
    EXPECT_EQ(MOVIE__Append_Movie_segment_to_Movie(nullptr, nullptr, source, destination, 2.5, 3), -1) << "start beyond";
    EXPECT_EQ(MOVIE__Append_Movie_segment_to_Movie(nullptr, nullptr, source, destination, -1, 1), -1);
    EXPECT_EQ(MOVIE__Append_Movie_segment_to_Movie(nullptr, nullptr, nullptr, destination, 0, 1), -1);
    EXPECT_EQ(MOVIE__Append_Movie_segment_to_Movie(nullptr, nullptr, source, destination, 1.5, 9), 0) << "end clamped";
    EXPECT_NEAR(double(GetMovieDuration(destination)) / GetMovieTimeScale(destination), 2.5, 0.01);
    DisposeMovie(source);
    DisposeMovie(destination);
}

TEST_F(SegmentAppending, ForcedAppendKeepsAnglesApartWhereTheirNumberChanges)
{
    auto source = open(), destination = open();
    // The source starts with two angles, the destination ends with one.
    Movie s = source->quickTimeMovie();
    const Track first = GetMovieIndTrack(s, 1);
    const Track second = NewMovieTrackOfType(s, VideoMediaType, 32, 32, 0);
    ASSERT_EQ(InsertTrackSegment(s, first, s, second, 0, GetTrackDuration(first), 0), noErr);

    EXPECT_EQ(KQMovieAppendMovieSegmentToMovieAndForeceNewTracks(source.get(), destination.get(), nullptr, nullptr, 0, 1),
              0);
    EXPECT_EQ(tracksOfType(destination.get(), VideoMediaType), 3) << "both angles in new tracks";
    for (long i = 1; i <= GetMovieTrackCount(destination->quickTimeMovie()); ++i) {
        double position = 0;
        USER_DATA_TEXT__Get_Movie_Track_Text(GetMovieIndTrack(destination->quickTimeMovie(), i), kSplicedPosition, &position);
        EXPECT_EQ(position, 1) << "track " << i;
    }
    EXPECT_NEAR(seconds(destination.get()), 3.0, 0.01);
}

}  // namespace
