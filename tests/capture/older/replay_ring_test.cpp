// The replay window's model: which frames the ring keeps, the rates of winding, where rewinding
// and fast-forwarding stop, and the times the timeline shows.
#include "capture/older/replay_ring.h"

#include "platform/cf/data.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A new grey picture of the size.
CGImageRef picture(std::size_t width, std::size_t height)
{
    const std::vector<UInt8> bytes(width * height * 4, 0x80);
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size())));
    return platform::newImageWithPremultipliedRGBA(width, height, data.get());
}

// Adds frames of the size at times first, first + step, ... and gives up the creator's hold.
void addFrames(ReplayRing& ring, int count, std::size_t side, SInt64 first = 0, SInt64 step = 1)
{
    for (int k = 0; k < count; ++k) {
        CGImageRef image = picture(side, side);
        ring.add(image, first + k * step);
        CGImageRelease(image);
    }
}

TEST(ReplayRing, KeepsTheNewestFramesWithinItsFrameCountAndBytes)
{
    struct Case {
        const char* name;
        std::size_t mostBytes;
        int added;
        std::size_t side;
        SInt32 kept;
        SInt64 oldest;
    };
    const Case cases[] = {
        {"below both caps", kReplayMostBytes, 10, 2, 10, 0},
        {"999 frames at most", kReplayMostBytes, 1005, 2, 999, 6},
        {"bytes cap the ring first", 4000, 25, 10, 10, 15},   // 400 bytes a frame
        {"a picture above the cap is kept alone", 100, 3, 10, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayRing ring(c.mostBytes);
        addFrames(ring, c.added, c.side);
        EXPECT_EQ(ring.count(), c.kept);
        EXPECT_EQ(ring.oldestTime(), c.oldest);
        EXPECT_EQ(ring.newestTime(), c.added - 1);
        EXPECT_EQ(ring.bytes(), static_cast<std::size_t>(c.kept) * c.side * c.side * 4);
    }
}

TEST(ReplayRing, ShowsTheLastFrameNotAfterTheTimeAndLetsGoOfItsPictures)
{
    CGImageRef kept = picture(2, 2);
    {
        ReplayRing ring;
        EXPECT_EQ(ring.frameAt(5), nullptr);
        ring.add(kept, 10);
        addFrames(ring, 2, 2, 20, 10);
        EXPECT_EQ(ring.frameAt(5), kept);    // all after it: the oldest
        EXPECT_EQ(ring.frameAt(15), kept);
        EXPECT_NE(ring.frameAt(20), kept);
        EXPECT_EQ(ring.frameAt(99), ring.frameAt(30));
        EXPECT_EQ(CFGetRetainCount(kept), 2);
    }
    EXPECT_EQ(CFGetRetainCount(kept), 1);
    CGImageRelease(kept);
}

TEST(ReplayPlayback, WindingDoublesTheRateUpTo32EitherWay)
{
    for (const auto& [command, rates] : {std::pair{kReplayFastForward, std::vector<double>{2, 4, 8, 16, 32, 32}},
                                        std::pair{kReplayRewind, std::vector<double>{-2, -4, -8, -16, -32, -32}}}) {
        ReplayPlayback playback;
        std::vector<double> got;
        for (std::size_t k = 0; k < rates.size(); ++k) {
            EXPECT_TRUE(replayCommand(playback, command, 0));
            got.push_back(playback.rate);
        }
        EXPECT_EQ(got, rates);
        EXPECT_TRUE(playback.playing);
    }
    ReplayPlayback playback;
    EXPECT_FALSE(replayCommand(playback, 0x58585858, 0));   // 'XXXX'
}

// Frames every 100 units from 0 with a ring of ten; the playback sees each one.
class ReplayRun : public testing::Test {
protected:
    void frames(int count)
    {
        for (int k = 0; k < count; ++k) {
            CGImageRef image = picture(1, 1);
            ring_.add(image, next_);
            CGImageRelease(image);
            playback_.last_frame_time = next_;
            ring_.shown_time = replayShownTime(playback_, ring_.oldestTime());
            next_ += 100;
        }
    }
    ReplayRing ring_{40};   // ten frames of 1 x 1
    ReplayPlayback playback_;
    SInt64 next_ = 0;
};

TEST_F(ReplayRun, RewindingPastTheOldestFramePausesThereAtRate1)
{
    frames(20);
    replayCommand(playback_, kReplayRewind, ring_.oldestTime());
    frames(10);
    EXPECT_FALSE(playback_.playing);
    EXPECT_EQ(playback_.rate, 1.0);
    EXPECT_EQ(playback_.paused_time, 1400);   // the oldest when it stopped, at the fourth frame
    frames(3);                                // paused: the time stays, the ring moves on
    EXPECT_EQ(ring_.shown_time, 1400);
    EXPECT_EQ(ring_.frameAt(ring_.shown_time), ring_.frameAt(ring_.oldestTime()));
}

TEST_F(ReplayRun, FastForwardingReachesLiveAtRate1AndTheTimelineSaysLive)
{
    frames(10);
    replayCommand(playback_, kReplayPause, ring_.oldestTime());
    EXPECT_EQ(playback_.paused_time, 900);
    frames(4);
    EXPECT_EQ(replayShownText(ring_), "0:15:00.0");   // 900 units at a time scale of 1: 900 s
    ring_.time_scale = 9000;
    EXPECT_EQ(replayShownText(ring_), "0:00:00.1");
    replayCommand(playback_, kReplayFastForward, ring_.oldestTime());
    frames(1);
    EXPECT_EQ(ring_.shown_time, 900 + 2 * 100);   // twice the time of one frame, from where it paused
    frames(4);
    EXPECT_TRUE(playback_.playing);
    EXPECT_EQ(playback_.offset, 0);
    EXPECT_EQ(playback_.rate, 1.0);
    EXPECT_EQ(replayShownText(ring_), "LIVE");
}

TEST_F(ReplayRun, JumpsAndScrubbingMoveThePausedTime)
{
    frames(10);
    replayCommand(playback_, kReplayPause, ring_.oldestTime());
    replayCommand(playback_, kReplayToStart, ring_.oldestTime());
    EXPECT_EQ(playback_.paused_time, 0);
    replayScrub(playback_, 0.25, ring_.oldestTime(), ring_.newestTime());
    EXPECT_EQ(playback_.paused_time, 225);
    EXPECT_EQ(playback_.offset, 675);
    // Live plays at the normal speed, from a pause or a rewind alike.
    for (const UInt32 before : {kReplayPause, kReplayRewind}) {
        replayCommand(playback_, before, ring_.oldestTime());
        frames(1);
        replayCommand(playback_, kReplayToLive, ring_.oldestTime());
        frames(1);
        EXPECT_EQ(replayShownText(ring_), "LIVE") << before;
    }
}

TEST(ReplayTimes, HoursMinutesSecondsAndTenths)
{
    EXPECT_EQ(replayTimeText(0), "0:00:00.0");
    EXPECT_EQ(replayTimeText(59.99), "0:00:59.9");
    EXPECT_EQ(replayTimeText(3723.45), "1:02:03.4");
    const NSSize size = replayContentSize(1000, 1.5);
    EXPECT_EQ(size.width, 600);
    EXPECT_EQ(size.height, 400);
}

}  // namespace
