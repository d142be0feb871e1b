// Frame indexes of generated movies: times on the file's own axis, frame edges and key frames.
#include "platform/media/frame_index.h"
#include "platform/media/media_file.h"
#include "platform/media/media_test_folder.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace {

using namespace platform::media;

class FrameIndexTest : public media_test::MediaFolderTest {};

struct IndexCase {
    const char* name;
    TestPattern pattern;
    SInt64 start;           // first frame time in the stream's time base
    SInt64 frameDuration;
    long keyInterval;
};

TEST_F(FrameIndexTest, TimesEdgesAndKeyFramesOfEachKindOfFile)
{
    std::vector<IndexCase> cases = {
        {"mpeg4.mov", {96, 64, 25, 30, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 12}, 0, 512, 12},
        {"ntsc.mov", {96, 64, 30000, 30, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 10, TestSound::None, 440, 48000, 0, 1001},
         0, 1001, 10},
    };
    if (TestPatternH264Available()) {
        cases.push_back({"h264.mp4", {96, 64, 25, 30, TestVideoCodec::H264, TestContainer::Mpeg4, 10, TestSound::SineAac}, 0, 512, 10});
        cases.push_back({"late.ts", {96, 64, 25, 30, TestVideoCodec::H264, TestContainer::TransportStream, 10, TestSound::SineAac, 440,
                                     48000, 1.4},
                         126000, 3600, 10});
    }
    for (const IndexCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::shared_ptr<MediaFile> file = movie(test.name, test.pattern);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->streams()[0].startTime, test.start);
        std::shared_ptr<const FrameIndex> index = file->frameIndex(0);
        ASSERT_TRUE(index);
        ASSERT_EQ(index->count(), 30);
        EXPECT_EQ(index->start(), test.start);
        EXPECT_EQ(index->end(), test.start + 30 * test.frameDuration);
        for (long frame = 0; frame < index->count(); ++frame) {
            EXPECT_EQ((*index)[frame].time, test.start + frame * test.frameDuration);
            EXPECT_EQ((*index)[frame].duration, test.frameDuration);
            EXPECT_EQ((*index)[frame].keyFrame, frame % test.keyInterval == 0) << frame;
        }

        SInt64 middle = test.start + 7 * test.frameDuration;
        EXPECT_EQ(index->frameAt(middle), 7);
        EXPECT_EQ(index->frameAt(middle - 1), 6);
        EXPECT_EQ(index->frameAt(middle + test.frameDuration / 2), 7);
        EXPECT_EQ(index->frameAt(test.start - 5000), 0);
        EXPECT_EQ(index->frameAt(index->end() + 5000), 29);
        EXPECT_EQ(index->keyFrameAt(test.start + 29 * test.frameDuration), 29 / test.keyInterval * test.keyInterval);

        SInt64 edge = 0;
        ASSERT_TRUE(index->nextEdge(middle, &edge));
        EXPECT_EQ(edge, middle + test.frameDuration);
        ASSERT_TRUE(index->nextEdge(middle - 1, &edge));
        EXPECT_EQ(edge, middle);
        ASSERT_TRUE(index->previousEdge(middle, &edge));
        EXPECT_EQ(edge, middle - test.frameDuration);
        ASSERT_TRUE(index->previousEdge(middle + 1, &edge));
        EXPECT_EQ(edge, middle);
        EXPECT_FALSE(index->previousEdge(test.start, &edge));
        ASSERT_TRUE(index->nextEdge(index->end() - 1, &edge));
        EXPECT_EQ(edge, index->end());
        EXPECT_FALSE(index->nextEdge(index->end(), &edge));
    }
}

TEST_F(FrameIndexTest, StepsThroughEveryFrameEdgeBothWays)
{
    std::shared_ptr<MediaFile> file =
        movie("ntsc.mov", {96, 64, 30000, 20, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 0, TestSound::None, 440, 48000, 0, 1001});
    ASSERT_TRUE(file);
    std::shared_ptr<const FrameIndex> index = file->frameIndex(0);
    ASSERT_TRUE(index);
    std::vector<long> forward;
    for (SInt64 time = index->start(); time < index->end() && index->nextEdge(time, &time);)
        forward.push_back(index->frameAt(time));
    std::vector<long> backward;
    for (SInt64 time = index->end(); index->previousEdge(time, &time);)
        backward.push_back(index->frameAt(time));
    std::vector<long> expectedForward;
    std::vector<long> expectedBackward;
    for (long frame = 1; frame < 20; ++frame)
        expectedForward.push_back(frame);
    for (long frame = 19; frame >= 0; --frame)
        expectedBackward.push_back(frame);
    expectedForward.push_back(19);   // the end of the last frame
    EXPECT_EQ(forward, expectedForward);
    EXPECT_EQ(backward, expectedBackward);
}

TEST_F(FrameIndexTest, TheSampleTableGivesThePresentationTimesOfReorderedFrames)
{
    if (!TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    std::shared_ptr<MediaFile> file = movie("reordered.mov", {96, 64, 25, 40, TestVideoCodec::H264, TestContainer::QuickTime, 16});
    ASSERT_TRUE(file);
    std::shared_ptr<const FrameIndex> table = FrameIndex::build(*file, 0);
    std::shared_ptr<const FrameIndex> scanned = FrameIndex::scan(*file, 0);
    ASSERT_TRUE(table && scanned);
    ASSERT_EQ(table->count(), scanned->count());
    EXPECT_EQ((*table)[0].position, -1);   // read from the table, not by a scan
    for (long frame = 0; frame < table->count(); ++frame) {
        EXPECT_EQ((*table)[frame].time, (*scanned)[frame].time) << frame;
        EXPECT_EQ((*table)[frame].duration, (*scanned)[frame].duration) << frame;
        EXPECT_EQ((*table)[frame].keyFrame, (*scanned)[frame].keyFrame) << frame;
    }
}

TEST_F(FrameIndexTest, IsBuiltOnceAndSharedByEveryThread)
{
    std::shared_ptr<MediaFile> file = movie("clip.mov", {96, 64, 10, 20});
    ASSERT_TRUE(file);
    constexpr int kThreads = 4;
    std::vector<std::shared_ptr<const FrameIndex>> indexes(kThreads);
    std::latch start(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                indexes[i] = file->frameIndex(0);
            });
    }
    ASSERT_TRUE(indexes[0]);
    for (const auto& index : indexes)
        EXPECT_EQ(index, indexes[0]);
    EXPECT_EQ(MediaFile::open(file->path())->frameIndex(0), indexes[0]);
    EXPECT_FALSE(file->frameIndex(3));
}

TEST(FrameIndex, OrdersFramesAndFillsDurationsFromTheNextFrame)
{
    FrameIndex index({{30, 0, false}, {0, 5, true}, {10, 0, false}, {10, 0, false}});
    ASSERT_EQ(index.count(), 3);
    EXPECT_EQ(index[0].duration, 10);
    EXPECT_EQ(index[1].duration, 20);
    EXPECT_EQ(index[2].duration, 20);
    EXPECT_EQ(index.keyFrameAt(35), 0);
    FrameIndex empty({});
    EXPECT_EQ(empty.frameAt(0), -1);
    SInt64 edge = 0;
    EXPECT_FALSE(empty.nextEdge(0, &edge));
    EXPECT_FALSE(empty.previousEdge(0, &edge));
}

}  // namespace
