// Movies played by their player: the picture shown for each movie time (read back from the frame
// number drawn into the test pattern), across edits, at the ends, under a fake clock.
#include "platform/media/movie_player.h"

#include "platform/media/frame_number_probe.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/video_frame_qt.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace platform::media;

struct MovieDeleter {
    void operator()(Movie movie) const { DisposeMovie(movie); }
};
using MoviePointer = std::unique_ptr<MovieRecord, MovieDeleter>;

class MoviePlayerTest : public media_test::MediaFolderTest {
protected:
    // A movie of a 25 fps pattern (24 units of 600 a frame).
    MoviePointer open(const std::string& name, TestPattern pattern = {96, 64, 25, 25})
    {
        if (!std::filesystem::exists(folder_ / name)) {
            EXPECT_TRUE(movie(name, pattern)) << name;
        }
        Movie opened = nullptr;
        EXPECT_EQ(NewMovieFromPath((folder_ / name).string(), &opened), noErr);
        return MoviePointer(opened);
    }

    // The frame number that the movie's first picture shows once decoded; -2 without a picture.
    static int shown(Movie movie)
    {
        EXPECT_TRUE(waitForMoviePictures(movie, 20));
        std::vector<TrackPicture> pictures = moviePictures(movie);
        return pictures.empty() ? -2 : media_test::readFrameNumber(toImage(*pictures.front().frame));
    }

    static int shownAt(Movie movie, TimeValue time)
    {
        SetMovieTimeValue(movie, time);
        return shown(movie);
    }
};

TEST_F(MoviePlayerTest, PlaysTwoEditsAcrossTheBoundaryAndStopsAtTheEndOnTheLastFrame)
{
    testsupport::ScopedFakeClock clock;
    MoviePointer source = open("pattern.mov");
    MoviePointer movie(NewMovie(0));
    ASSERT_EQ(InsertMovieSegment(source.get(), movie.get(), 240, 120, 0), noErr);   // frames 10 to 14
    ASSERT_EQ(InsertMovieSegment(source.get(), movie.get(), 0, 120, 120), noErr);   // frames 0 to 4

    std::vector<int> played;
    played.push_back(shown(movie.get()));
    StartMovie(movie.get());
    for (int frame = 1; frame < 10; ++frame) {
        clock.advance(0.04);
        played.push_back(shown(movie.get()));
    }
    EXPECT_EQ(played, (std::vector<int>{10, 11, 12, 13, 14, 0, 1, 2, 3, 4}));
    clock.advance(1);
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 240);
    EXPECT_EQ(GetMovieRate(movie.get()), 0);
    EXPECT_EQ(shown(movie.get()), 4) << "the last frame stays at the end";

    SetMovieRate(movie.get(), -X2Fix(1));
    std::vector<int> reversed;
    for (int frame = 0; frame < 6; ++frame) {
        clock.advance(0.04);
        reversed.push_back(shown(movie.get()));
    }
    EXPECT_EQ(reversed, (std::vector<int>{4, 3, 2, 1, 0, 14}));
}

TEST_F(MoviePlayerTest, StopsAtTheActiveSegmentsEndShowingItsLastFrame)
{
    testsupport::ScopedFakeClock clock;
    MoviePointer movie = open("pattern.mov");
    SetMovieActiveSegment(movie.get(), 48, 72);
    StartMovie(movie.get());
    clock.advance(0.08);
    EXPECT_EQ(shown(movie.get()), 4);
    clock.advance(0.5);
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 120);
    EXPECT_EQ(GetMovieRate(movie.get()), 0);
    EXPECT_EQ(shown(movie.get()), 4) << "the segment's last frame, not the one after it";
}

TEST_F(MoviePlayerTest, ScaledSegmentShowsTheFramesAtItsRate)
{
    MoviePointer movie = open("pattern.mov");
    Track track = GetMovieIndTrack(movie.get(), 1);
    track->edits.front().rate = 2;
    track->edits.front().duration /= 2;
    std::vector<int> frames;
    for (TimeValue time : {0, 12, 24, 48, 299})
        frames.push_back(shownAt(movie.get(), time));
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 4, 24}));
}

TEST_F(MoviePlayerTest, TransportStreamStartingLateShowsItsFirstFrameAtTimeZero)
{
    if (!TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    MoviePointer movie = open("late.ts", {96, 64, 25, 25, TestVideoCodec::H264, TestContainer::TransportStream, 10,
                                          TestSound::SineAac, 440, 48000, 1.4});
    EXPECT_EQ(shownAt(movie.get(), 0), 0);
    EXPECT_EQ(shownAt(movie.get(), 24), 1);
    EXPECT_EQ(shownAt(movie.get(), 240), 10);
}

TEST_F(MoviePlayerTest, ThePlayerShowsTheFirstPictureThatTheOpeningCheckDecoded)
{
    MoviePointer movie = open("pattern.mov");
    ASSERT_TRUE(MovieFirstPicturesDecode(movie.get()));
    ASSERT_EQ(movie->probedSources.size(), 1u);
    VideoFrameSource& probed = *movie->probedSources.front();
    const long decoded = VideoFrameSource::decodedPictureCount();
    std::shared_ptr<const VideoFrame> first = probed.frameAt(probed.index().start());
    ASSERT_TRUE(first);
    EXPECT_EQ(VideoFrameSource::decodedPictureCount(), decoded);

    EXPECT_EQ(shown(movie.get()), 0);
    std::vector<TrackPicture> pictures = moviePictures(movie.get());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front().frame, first);
    EXPECT_TRUE(movie->probedSources.empty());
}

TEST_F(MoviePlayerTest, TwoMoviesOfOneFilePlayIndependently)
{
    MoviePointer first = open("pattern.mov");
    MoviePointer second = open("pattern.mov");
    SetMovieTimeValue(first.get(), 48);
    SetMovieTimeValue(second.get(), 480);
    EXPECT_EQ(shown(first.get()), 2);
    EXPECT_EQ(shown(second.get()), 20);
    EXPECT_EQ(shownAt(first.get(), 120), 5);
    EXPECT_EQ(shown(second.get()), 20);
}

TEST_F(MoviePlayerTest, DisabledTrackAndEmptyTimeShowNothing)
{
    MoviePointer source = open("pattern.mov");
    MoviePointer movie(NewMovie(0));
    ASSERT_EQ(InsertMovieSegment(source.get(), movie.get(), 0, 120, 0), noErr);
    Track track = GetMovieIndTrack(movie.get(), 1);
    Edit empty;
    empty.duration = 120;
    track->edits.insert(track->edits.begin(), empty);

    EXPECT_EQ(shownAt(movie.get(), 60), -2) << "empty time";
    EXPECT_EQ(shownAt(movie.get(), 144), 1);
    SetTrackEnabled(track, false);
    EXPECT_EQ(shown(movie.get()), -2);
    SetTrackEnabled(track, true);
    EXPECT_EQ(shown(movie.get()), 1);
}

TEST_F(MoviePlayerTest, PicturesArePlacedByTrackDimensionsAndMatrixAndAnnounced)
{
    MoviePointer movie = open("pattern.mov");
    Track track = GetMovieIndTrack(movie.get(), 1);
    std::vector<MovieChange> changes;
    addMovieObserver(*movie, [&changes](MovieChange change) { changes.push_back(change); });
    SetTrackDimensions(track, 48 * fixed1, 32 * fixed1);
    MatrixRecord matrix;
    matrix.matrix[0][0] = 2 * fixed1;
    matrix.matrix[2][0] = 10 * fixed1;
    matrix.matrix[2][1] = 5 * fixed1;
    SetTrackMatrix(track, &matrix);

    moviePictures(movie.get());
    ASSERT_TRUE(testsupport::runUntil([&changes] { return !changes.empty(); }));
    EXPECT_EQ(changes.back(), MovieChange::pictures);
    std::vector<TrackPicture> pictures = moviePictures(movie.get());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].track, track);
    EXPECT_DOUBLE_EQ(pictures[0].left, 10);
    EXPECT_DOUBLE_EQ(pictures[0].top, 5);
    EXPECT_DOUBLE_EQ(pictures[0].width, 96);
    EXPECT_DOUBLE_EQ(pictures[0].height, 32);
}

TEST_F(MoviePlayerTest, APlayingMovieAnnouncesItsPicturesAsTheClockMoves)
{
    testsupport::ScopedFakeClock clock;
    MoviePointer movie = open("pattern.mov");
    int announced = -1;
    bool ended = false;
    addMovieObserver(*movie, [&announced, &ended, &movie](MovieChange change) {
        ended = ended || change == MovieChange::end;
        if (change == MovieChange::pictures && !moviePictures(movie.get()).empty())
            announced = media_test::readFrameNumber(toImage(*moviePictures(movie.get()).front().frame));
    });
    StartMovie(movie.get());
    clock.advance(0.2);
    EXPECT_TRUE(testsupport::runUntil([&announced] { return announced == 5; })) << announced;
    clock.advance(0.2);
    EXPECT_TRUE(testsupport::runUntil([&announced] { return announced == 10; })) << announced;
    clock.advance(1);
    EXPECT_TRUE(testsupport::runUntil([&announced, &ended] { return ended && announced == 24; })) << announced;
}

// A paint that lasts into the next frame is followed at once by that frame, rather than skipping it
// for the one after. Here the observer of frame 6 lasts until three quarters into frame 7, at an
// eighth of the speed (320 ms a frame): 80 ms before frame 8. The clock is the test's, so that a
// busy machine cannot move the movie on to frame 8 meanwhile.
TEST_F(MoviePlayerTest, AFrameThatBecameCurrentDuringASlowPaintIsStillShown)
{
    testsupport::ScopedFakeClock clock;
    MoviePointer movie = open("pattern.mov");
    std::vector<int> announced;
    addMovieObserver(*movie, [&announced, &movie, &clock](MovieChange change) {
        if (change != MovieChange::pictures || moviePictures(movie.get()).empty())
            return;
        announced.push_back(media_test::readFrameNumber(toImage(*moviePictures(movie.get()).front().frame)));
        if (announced.back() == 6 && std::count(announced.begin(), announced.end(), 6) == 1)
            clock.advance(0.32 * 1.75);
    });
    SetMovieTimeValue(movie.get(), 5 * 24);
    ASSERT_TRUE(waitForMoviePictures(movie.get(), 20));
    SetMovieRate(movie.get(), X2Fix(0.125));
    clock.advance(0.33);
    EXPECT_TRUE(testsupport::runUntil([&announced] { return !announced.empty() && announced.back() >= 7; })) << announced.back();
    clock.advance(0.1);
    EXPECT_TRUE(testsupport::runUntil([&announced] { return !announced.empty() && announced.back() >= 8; }));
    StopMovie(movie.get());
    EXPECT_NE(std::find(announced.begin(), announced.end(), 6), announced.end());
    EXPECT_NE(std::find(announced.begin(), announced.end(), 7), announced.end());
}

// A 1080p60 H.264 movie with a key frame every two seconds, where a seek decodes up to 119 frames:
// a seek asked while the player still decodes for an earlier one shows its frame without the
// earlier one decoded to its end, and the movie plays on from a seek made while it plays.
TEST_F(MoviePlayerTest, AHighDefinitionMovieShowsTheFrameOfTheLatestSeekAndPlaysOnFromIt)
{
    if (!TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    testsupport::ScopedFakeClock clock;
    MoviePointer movie = open("hd.mp4", {1920, 1080, 60, 240, TestVideoCodec::H264, TestContainer::Mpeg4, 120});
    ASSERT_TRUE(movie);
    const TimeScale scale = GetMovieTimeScale(movie.get());
    const auto middleOf = [scale](int frame) { return static_cast<TimeValue>((2 * frame + 1) * scale / 120); };

    const long start = VideoFrameSource::decodedPictureCount();
    SetMovieTimeValue(movie.get(), middleOf(110));
    moviePictures(movie.get());
    ASSERT_TRUE(testsupport::runUntil([start] { return VideoFrameSource::decodedPictureCount() > start; }));
    SetMovieTimeValue(movie.get(), middleOf(230));
    const long asked = VideoFrameSource::decodedPictureCount();
    EXPECT_EQ(shown(movie.get()), 230);
    // Frames 120 to 230, and a few that were on their way when the seek came.
    EXPECT_LT(VideoFrameSource::decodedPictureCount() - asked, 111 + 20) << "the earlier seek was decoded to its end";

    StartMovie(movie.get());
    SetMovieTimeValue(movie.get(), middleOf(50));
    std::vector<int> played;
    for (int frame = 0; frame < 5; ++frame) {
        played.push_back(shown(movie.get()));
        clock.advance(1.0 / 60);
    }
    EXPECT_EQ(played, (std::vector<int>{50, 51, 52, 53, 54}));
}

TEST_F(MoviePlayerTest, DisposingOfAMovieWhileItsWorkerDecodesIsSafe)
{
    movie("long.mov", {320, 240, 25, 100});
    for (int round = 0; round < 5; ++round) {
        MoviePointer movie = open("long.mov");
        SetMovieTimeValue(movie.get(), 600 + round * 240);
        StartMovie(movie.get());
        moviePictures(movie.get());
    }
    MoviePointer last = open("long.mov");
    EXPECT_EQ(shownAt(last.get(), 2376), 99);
}

}  // namespace
