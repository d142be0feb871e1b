// Frame edges, edit boundaries and key frames of movies in movie time, and the timeline mapping
// under them.
#include "platform/media/movie_timeline.h"

#include "platform/media/frame_number_probe.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/qtmovie.h"
#include "platform/media/video_frame_qt.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::media;

struct MovieDeleter {
    void operator()(Movie movie) const { DisposeMovie(movie); }
};
using MoviePointer = std::unique_ptr<MovieRecord, MovieDeleter>;

TEST(TrackTimeline, MapsMovieTimesToMediaTimesAndBack)
{
    // Two segments at scale 600 over a stream of time base 1/30000: 100 units from media 3000, then
    // 50 units at twice the speed from media 0.
    TrackRecord track;
    Edit first;
    first.timeBase = {1, 30000};
    first.mediaStart = 3000;
    first.duration = 100;
    Edit second = first;
    second.mediaStart = 0;
    second.duration = 50;
    second.rate = 2;
    track.edits = {first, second};
    const TrackTimeline timeline(track, 600);

    struct Case {
        SInt64 time;
        long segment;
        SInt64 media;
    };
    for (const Case& c : {Case{0, 0, 3000}, Case{1, 0, 3050}, Case{99, 0, 7950}, Case{100, 1, 0}, Case{101, 1, 100},
                          Case{149, 1, 4900}, Case{150, 1, 5000}}) {
        SCOPED_TRACE(c.time);
        ASSERT_EQ(timeline.segmentAt(c.time), c.segment);
        EXPECT_EQ(timeline.mediaTimeAt(c.segment, c.time), c.media);
        EXPECT_EQ(timeline.movieTimeOf(c.segment, c.media), c.time);
    }
    EXPECT_EQ(timeline.segmentAt(-1), -1);
    EXPECT_EQ(timeline.segmentAt(151), -1);
    EXPECT_EQ(timeline.movieTimeOf(0, 3001), 1) << "rounded up to the first time that plays it";
    EXPECT_EQ(timeline.mediaShownAt(1, 150), 4900) << "the end shows the last media time played";
}

class MovieSteppingTest : public media_test::MediaFolderTest {
protected:
    MoviePointer open(const std::string& name, const TestPattern& pattern)
    {
        EXPECT_TRUE(movie(name, pattern));
        Movie opened = nullptr;
        EXPECT_EQ(NewMovieFromPath((folder_ / name).string(), &opened), noErr);
        return MoviePointer(opened);
    }

    static TimeValue next(Movie movie, short flags, TimeValue time, Fixed rate = fixed1)
    {
        TimeValue found = 0;
        GetMovieNextInterestingTime(movie, flags, 0, nullptr, time, rate, &found, nullptr);
        return found;
    }

    static int shownAt(Movie movie, TimeValue time)
    {
        SetMovieTimeValue(movie, time);
        EXPECT_TRUE(waitForMoviePictures(movie, 20));
        std::vector<TrackPicture> pictures = moviePictures(movie);
        return pictures.empty() ? -2 : media_test::readFrameNumber(toImage(*pictures.front().frame));
    }
};

TEST_F(MovieSteppingTest, StepsLandOnFrameEdgesShowingTheNextFrame)
{
    struct Kind {
        const char* name;
        TestPattern pattern;
    };
    for (const Kind& kind : {Kind{"25.mov", {96, 64, 25, 12}}, Kind{"2997.mov", {96, 64, 30000, 12, TestVideoCodec::Mpeg4,
                                                                                  TestContainer::QuickTime, 0, TestSound::None,
                                                                                  440, 48000, 0, 1001}}}) {
        SCOPED_TRACE(kind.name);
        MoviePointer movie = open(kind.name, kind.pattern);
        const double unitsPerFrame = 600.0 * kind.pattern.frameRateDivisor / kind.pattern.framesPerSecond;
        TimeValue time = 0;
        for (int frame = 1; frame < 12; ++frame) {
            time = next(movie.get(), nextTimeStep, time);
            EXPECT_EQ(time, static_cast<TimeValue>(std::ceil(frame * unitsPerFrame - 1e-9))) << frame;
            EXPECT_EQ(shownAt(movie.get(), time), frame);
        }
        EXPECT_EQ(next(movie.get(), nextTimeStep, time), -1) << "no edge after the last frame";
        time = GetMovieDuration(movie.get());
        for (int frame = 11; frame >= 0; --frame) {
            time = next(movie.get(), nextTimeStep, time, -fixed1);
            EXPECT_EQ(shownAt(movie.get(), time), frame);
            EXPECT_EQ(next(movie.get(), nextTimeStep | nextTimeEdgeOK, time, -fixed1), time);
        }
        EXPECT_EQ(next(movie.get(), nextTimeStep, 0, -fixed1), -1);
    }
}

TEST_F(MovieSteppingTest, AVideoTrackShorterThanTheMovieHoldsItsLastFrameToTheEnd)
{
    // The sound of a movie often outlasts its pictures by a few units.
    MoviePointer movie = open("short.mov", {96, 64, 25, 10});
    const TimeValue videoEnd = GetMovieDuration(movie.get());
    auto sound = std::make_unique<TrackRecord>();
    sound->mediaType = SoundMediaType;
    Edit silence;
    silence.duration = videoEnd + 3;
    sound->edits.push_back(silence);
    movie->tracks.push_back(std::move(sound));
    const TimeValue end = GetMovieDuration(movie.get());
    ASSERT_EQ(end, videoEnd + 3);

    EXPECT_EQ(shownAt(movie.get(), end), 9);
    const TimeValue back = next(movie.get(), nextTimeStep, end, -fixed1);
    EXPECT_EQ(back, videoEnd - 24) << "the start of the last frame";
    EXPECT_EQ(shownAt(movie.get(), back), 9) << "a step back from the end lands on the last frame";
}

TEST_F(MovieSteppingTest, EditsKeyFramesAndTheActiveSegment)
{
    MoviePointer source = open("keys.mov", {96, 64, 25, 25, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 5});
    MoviePointer movie(NewMovie(0));
    ASSERT_EQ(InsertMovieSegment(source.get(), movie.get(), 48, 240, 0), noErr);   // frames 2 to 11
    ASSERT_EQ(InsertMovieSegment(source.get(), movie.get(), 0, 120, 240), noErr);  // frames 0 to 4

    EXPECT_EQ(next(movie.get(), nextTimeMediaEdit, 0), 240);
    EXPECT_EQ(next(movie.get(), nextTimeMediaEdit, 300, -fixed1), 240);
    EXPECT_EQ(next(movie.get(), nextTimeSyncSample, 0), 72) << "frame 5";
    EXPECT_EQ(next(movie.get(), nextTimeSyncSample, 72), 192) << "frame 10";
    EXPECT_EQ(next(movie.get(), nextTimeSyncSample, 192), 240) << "frame 0 of the second edit";
    EXPECT_EQ(next(movie.get(), nextTimeSyncSample, 239, -fixed1), 192);

    SetMovieActiveSegment(movie.get(), 24, 48);
    EXPECT_EQ(next(movie.get(), nextTimeStep, 48), -1) << "the last frame of the active segment";
    EXPECT_EQ(next(movie.get(), nextTimeStep | nextTimeIgnoreActiveSegment, 48), 72);
    EXPECT_EQ(next(movie.get(), nextTimeStep, 30, -fixed1), 24);
}

TEST_F(MovieSteppingTest, MovieObjectStepsOneFrameEitherWay)
{
    testsupport::ScopedFakeClock clock;
    MoviePointer opened = open("steps.mov", {96, 64, 25, 12});
    QTMovie* movie = new QTMovie(opened.release(), "");
    movie->play();
    movie->stepForward();
    EXPECT_EQ(movie->rate(), 0) << "a step stops the movie";
    movie->stepForward();
    EXPECT_EQ(movie->currentTime().timeValue, 48);
    movie->stepBackward();
    EXPECT_EQ(movie->currentTime().timeValue, 24);
    movie->gotoEnd();
    movie->stepForward();
    EXPECT_EQ(movie->currentTime().timeValue, 288) << "no frame after the last";
    movie->stepBackward();
    EXPECT_EQ(movie->currentTime().timeValue, 264);
    CFRelease(movie);
}

}  // namespace
