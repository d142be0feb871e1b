// Exact frames from the video frame source: the frame number drawn into each test picture must be
// the one of the index frame asked for, however the source gets there.
#include "platform/media/capture/video_frame_source.h"

#include "platform/media/frame_number_probe.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/video_frame_qt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

namespace {

using namespace platform::media;

class VideoFrameSourceTest : public media_test::MediaFolderTest {
protected:
    // The frame number shown by the frame at time; -2 when there is no frame.
    static int numberAt(VideoFrameSource& source, SInt64 time)
    {
        std::shared_ptr<const VideoFrame> frame = source.frameAt(time);
        return frame ? media_test::readFrameNumber(toImage(*frame)) : -2;
    }

    std::vector<std::pair<const char*, TestPattern>> kinds() const
    {
        std::vector<std::pair<const char*, TestPattern>> kinds = {
            {"mpeg4.mov", {96, 64, 25, 60, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 12}},
        };
        if (TestPatternH264Available()) {
            kinds.push_back({"h264.mp4", {96, 64, 25, 60, TestVideoCodec::H264, TestContainer::Mpeg4, 20, TestSound::SineAac}});
            kinds.push_back({"late.ts", {96, 64, 25, 60, TestVideoCodec::H264, TestContainer::TransportStream, 20, TestSound::SineAac,
                                         440, 48000, 1.4}});
            kinds.push_back({"late.mkv", {96, 64, 25, 60, TestVideoCodec::H264, TestContainer::Matroska, 20, TestSound::SineAac,
                                          440, 48000, 1.4}});
        }
        return kinds;
    }
};

TEST_F(VideoFrameSourceTest, GivesTheFrameHoldingAnyTime)
{
    std::mt19937 random(12);
    for (const auto& [name, pattern] : kinds()) {
        SCOPED_TRACE(name);
        std::shared_ptr<MediaFile> file = movie(name, pattern);
        ASSERT_TRUE(file);
        std::unique_ptr<VideoFrameSource> source = VideoFrameSource::open(file, 0);
        ASSERT_TRUE(source);
        const FrameIndex& index = source->index();
        ASSERT_EQ(index.count(), 60);
        std::uniform_int_distribution<SInt64> times(index.start(), index.end() - 1);
        for (int i = 0; i < 30; ++i) {
            SInt64 time = times(random);
            long frame = index.frameAt(time);
            std::shared_ptr<const VideoFrame> picture = source->frameAt(time);
            ASSERT_TRUE(picture) << time;
            EXPECT_EQ(picture->time, index[frame].time);
            EXPECT_EQ(picture->duration, index[frame].duration);
            EXPECT_EQ(picture->width, 96);
            EXPECT_EQ(picture->height, 64);
            EXPECT_EQ(media_test::readFrameNumber(toImage(*picture)), frame) << time;
        }
        for (long frame : {0L, 1L, 19L, 20L, 21L, 40L, 59L}) {
            EXPECT_EQ(numberAt(*source, index[frame].time), frame);
            if (frame > 0) {
                EXPECT_EQ(numberAt(*source, index[frame].time - 1), frame - 1);
            }
        }
        EXPECT_EQ(numberAt(*source, index.start() - 100000), 0);
        EXPECT_EQ(numberAt(*source, index.end()), 59);
        EXPECT_EQ(numberAt(*source, index.end() + 100000), 59);
    }
}

TEST_F(VideoFrameSourceTest, TheFirstFrameDecodedBeforeTheIndexIsKeptForFrameAt)
{
    for (const auto& [name, pattern] : kinds()) {
        SCOPED_TRACE(name);
        std::unique_ptr<VideoFrameSource> source = VideoFrameSource::open(movie(name, pattern), 0);
        ASSERT_TRUE(source);
        const long before = VideoFrameSource::decodedPictureCount();
        std::shared_ptr<const VideoFrame> first = source->firstFrame();
        ASSERT_TRUE(first);
        EXPECT_EQ(VideoFrameSource::decodedPictureCount() - before, 1);
        EXPECT_EQ(media_test::readFrameNumber(toImage(*first)), 0);

        const FrameIndex& index = source->index();
        EXPECT_EQ(first->time, index[0].time);
        EXPECT_EQ(source->frameAt(index.start()), first) << "no second decoding of the first frame";
        EXPECT_EQ(VideoFrameSource::decodedPictureCount() - before, 1);
        EXPECT_EQ(numberAt(*source, index[1].time), 1);
        EXPECT_EQ(source->seekCount(), 0) << "decoding goes on from the first frame";
    }
}

TEST_F(VideoFrameSourceTest, StepsFrameByFrameBothWaysThroughTheIndex)
{
    for (const auto& [name, pattern] : kinds()) {
        SCOPED_TRACE(name);
        std::unique_ptr<VideoFrameSource> source = VideoFrameSource::open(movie(name, pattern), 0);
        ASSERT_TRUE(source);
        const FrameIndex& index = source->index();
        std::vector<int> forward;
        for (SInt64 time = index.start(); time < index.end(); index.nextEdge(time, &time))
            forward.push_back(numberAt(*source, time));
        EXPECT_EQ(source->seekCount(), 0);   // playing on from the start never seeks
        std::vector<int> backward;
        for (SInt64 time = index.end(); index.previousEdge(time, &time);)
            backward.push_back(numberAt(*source, time));
        ASSERT_EQ(forward.size(), 60u);
        ASSERT_EQ(backward.size(), 60u);
        for (int frame = 0; frame < 60; ++frame) {
            EXPECT_EQ(forward[frame], frame);
            EXPECT_EQ(backward[frame], 59 - frame);
        }
    }
}

TEST_F(VideoFrameSourceTest, StepsBackFromTheCacheOfDecodedFrames)
{
    TestPattern pattern{96, 64, 25, 100, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 50};
    if (TestPatternH264Available())
        pattern.codec = TestVideoCodec::H264;
    std::shared_ptr<MediaFile> file = movie("long.mov", pattern);
    ASSERT_TRUE(file);
    struct CacheCase {
        long cacheFrames;   // room for so many frames
        long maxSeeks;      // for the first frame and 25 steps back
    };
    std::shared_ptr<const VideoFrame> first = VideoFrameSource::open(file, 0)->frameAt(0);
    ASSERT_TRUE(first);
    for (CacheCase test : {CacheCase{200, 1}, CacheCase{10, 4}}) {
        SCOPED_TRACE(test.cacheFrames);
        std::unique_ptr<VideoFrameSource> source = VideoFrameSource::open(file, 0, test.cacheFrames * first->byteSize());
        ASSERT_TRUE(source);
        const FrameIndex& index = source->index();
        ASSERT_EQ(numberAt(*source, index[90].time), 90);
        for (long frame = 89; frame >= 65; --frame)
            ASSERT_EQ(numberAt(*source, index[frame].time), frame);
        EXPECT_LE(source->seekCount(), test.maxSeeks);
        // Back past the cache and key frame: the previous group is decoded once.
        long seeks = source->seekCount();
        for (long frame = 49; frame >= 45; --frame)
            ASSERT_EQ(numberAt(*source, index[frame].time), frame);
        EXPECT_EQ(source->seekCount(), seeks + 1);
    }
}

// A decoding that its caller stops short gives the last picture on the way and leaves the source
// where it got to: both after decoding on and after a seek, the same frame asked again is decoded on
// from there, without a further seek.
TEST_F(VideoFrameSourceTest, ADecodingStoppedShortGoesOnFromWhereItStopped)
{
    std::shared_ptr<MediaFile> file = movie("groups.mov", {96, 64, 25, 100, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 50});
    ASSERT_TRUE(file);
    std::unique_ptr<VideoFrameSource> source = VideoFrameSource::open(file, 0);
    ASSERT_TRUE(source);
    const FrameIndex& index = source->index();
    ASSERT_EQ(numberAt(*source, index[0].time), 0);
    struct StopCase {
        long target;
        int shownWhenStopped;   // after five pictures on the way
        long seeks;             // of the source so far
    };
    for (StopCase test : {StopCase{40, 5, 0}, StopCase{90, 54, 1}}) {
        SCOPED_TRACE(test.target);
        int asked = 0;
        bool reached = true;
        std::shared_ptr<const VideoFrame> stopped =
            source->frameAt(index[test.target].time, [&asked] { return ++asked < 5; }, &reached);
        EXPECT_FALSE(reached);
        ASSERT_TRUE(stopped);
        EXPECT_EQ(media_test::readFrameNumber(toImage(*stopped)), test.shownWhenStopped);
        const long decoded = VideoFrameSource::decodedPictureCount();
        std::shared_ptr<const VideoFrame> frame = source->frameAt(index[test.target].time, [] { return true; }, &reached);
        EXPECT_TRUE(reached);
        ASSERT_TRUE(frame);
        EXPECT_EQ(media_test::readFrameNumber(toImage(*frame)), test.target);
        EXPECT_EQ(VideoFrameSource::decodedPictureCount() - decoded, test.target - test.shownWhenStopped);
        EXPECT_EQ(source->seekCount(), test.seeks);
    }
}

TEST_F(VideoFrameSourceTest, AMovieCutInsideAGroupStartsAtTheFirstFrameOfItsEdit)
{
    std::vector<TestVideoCodec> codecs = {TestVideoCodec::Mpeg4};
    if (TestPatternH264Available())
        codecs.push_back(TestVideoCodec::H264);
    for (TestVideoCodec codec : codecs) {
        // The first 10 frames, before the movie's start, are there for decoding only.
        std::shared_ptr<MediaFile> file =
            movie("cut.mp4", {96, 64, 25, 40, codec, TestContainer::Mpeg4, 20, TestSound::None, 440, 48000, -0.4});
        ASSERT_TRUE(file);
        std::unique_ptr<VideoFrameSource> source = VideoFrameSource::open(file, 0);
        ASSERT_TRUE(source);
        const FrameIndex& index = source->index();
        ASSERT_EQ(index.count(), 30);
        EXPECT_EQ(index.start(), 0);
        for (long frame : {0L, 1L, 15L, 29L, 3L})
            EXPECT_EQ(numberAt(*source, index[frame].time), frame + 10);
    }
}

TEST_F(VideoFrameSourceTest, OpensOnlySensibleVideoStreams)
{
    std::shared_ptr<MediaFile> file =
        movie("sound.mov", {96, 64, 10, 10, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 0, TestSound::SinePcm});
    ASSERT_TRUE(file);
    ASSERT_EQ(file->streams().size(), 2u);
    EXPECT_TRUE(VideoFrameSource::open(file, 0));
    EXPECT_FALSE(VideoFrameSource::open(file, 1));
    EXPECT_FALSE(VideoFrameSource::open(file, 7));
    EXPECT_FALSE(VideoFrameSource::open(nullptr, 0));
}

TEST_F(VideoFrameSourceTest, ATinyFileDeclaringAHugePictureIsRefused)
{
    // 2.8 KB declaring 8191 x 8191 MPEG-4 video: each decoded frame would clear about 100 MB.
    std::shared_ptr<MediaFile> file = MediaFile::open(QUILL_SOURCE_DIR "/tests/fuzz/corpus/movie_file/huge-picture-tiny-file.mov");
    ASSERT_TRUE(file);
    ASSERT_FALSE(file->streams().empty());
    EXPECT_EQ(file->streams().front().width, 8191);
    EXPECT_FALSE(VideoFrameSource::open(file, file->streams().front().index));
}


// The picture as the display matrix (a, b, c, d) shows it: pixel (x, y) at (a x + c y, b x + d y),
// moved to start at (0, 0).
QImage shownBy(const QImage& image, const SInt32 (&m)[4])
{
    const int w = image.width() - 1;
    const int h = image.height() - 1;
    const int left = std::min(0, m[0] * w) + std::min(0, m[2] * h);
    const int top = std::min(0, m[1] * w) + std::min(0, m[3] * h);
    const bool across = m[0] == 0;
    QImage shown(across ? image.height() : image.width(), across ? image.width() : image.height(), image.format());
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x)
            shown.setPixel(m[0] * x + m[2] * y - left, m[1] * x + m[3] * y - top, image.pixel(x, y));
    return shown;
}

// A display matrix turns and mirrors the pictures upright, for a source and for the movie's
// track, whose size is the upright one.
TEST_F(VideoFrameSourceTest, ShowsPicturesAsTheDisplayMatrixTurnsThem)
{
    struct Case {
        SInt32 matrix[4];
        bool mirrored;
        SInt32 quarterTurns;
    } cases[] = {
        {{0, 1, -1, 0}, false, 1}, {{-1, 0, 0, -1}, false, 2}, {{0, -1, 1, 0}, false, 3}, {{-1, 0, 0, 1}, true, 0},
        {{1, 0, 0, -1}, true, 2},  {{0, 1, 1, 0}, true, 3},    {{0, -1, -1, 0}, true, 1},
    };
    std::shared_ptr<MediaFile> plain = movie("plain.mov", {96, 64, 25, 10});
    ASSERT_TRUE(plain);
    std::unique_ptr<VideoFrameSource> plainSource = VideoFrameSource::open(plain, 0);
    ASSERT_TRUE(plainSource);
    const QImage written = toImage(*plainSource->frameAt(plainSource->index()[4].time));
    for (const Case& c : cases) {
        TestPattern pattern{96, 64, 25, 10};
        std::copy(std::begin(c.matrix), std::end(c.matrix), pattern.displayMatrix);
        const std::string name = "turned " + std::to_string(&c - cases) + ".mov";
        SCOPED_TRACE(name);
        std::shared_ptr<MediaFile> file = movie(name, pattern);
        ASSERT_TRUE(file);
        const MediaStream& stream = file->streams().front();
        EXPECT_EQ(stream.mirrored, c.mirrored);
        EXPECT_EQ(stream.quarterTurns, c.quarterTurns);
        const QSize upright = c.quarterTurns % 2 ? QSize(64, 96) : QSize(96, 64);
        EXPECT_EQ(QSize(stream.displayWidth(), stream.displayHeight()), upright);
        std::unique_ptr<VideoFrameSource> source = VideoFrameSource::open(file, 0);
        ASSERT_TRUE(source);
        std::shared_ptr<const VideoFrame> frame = source->frameAt(source->index()[4].time);
        ASSERT_TRUE(frame);
        EXPECT_EQ(toImage(*frame), shownBy(written, c.matrix));
        media_test::MovieHolder opened = media_test::open(folder_ / name);
        SInt32 width = 0;
        SInt32 height = 0;
        GetTrackSourceDimensions(GetMovieIndTrack(opened.get(), 1), &width, &height);
        EXPECT_EQ(QSize(width, height), upright);
    }
}

}  // namespace
