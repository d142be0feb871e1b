// Stepping through a camera's feeds: the order in which they are tried and when the trying stops.
#include "capture/recorder_feeds.h"

#include "platform/media/capture/capture_frame.h"
#include "platform/media/capture/capture_preview.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

namespace {

using platform::media::CaptureDeviceFormat;
using platform::media::CaptureFrameRate;

const CaptureDeviceFormat kA{"YUYV", "A", 1280, 720, {{25, 1}, {30, 1}}};
const CaptureDeviceFormat kB{"MJPG", "B", 1920, 1080, {{60, 1}}};

std::string names(const std::vector<KQRecorderVideoFeed>& feeds)
{
    std::string text;
    for (const KQRecorderVideoFeed& feed : feeds)
        text += (text.empty() ? "" : " ") + feed.format.description + "/" + std::to_string(feed.frameRate.num);
    return text;
}

TEST(RecorderFeeds, EachDirectionEndsWithTheCurrentFeed)
{
    struct Case {
        CaptureDeviceFormat current;
        CaptureFrameRate rate;
        bool forward;
        const char* expected;
    };
    const Case cases[] = {
        {kA, {30, 1}, true, "B/60 A/25 A/30"},
        {kA, {30, 1}, false, "A/25 B/60 A/30"},
        {kA, {25, 1}, true, "A/30 B/60 A/25"},
        {kA, {25, 1}, false, "B/60 A/30 A/25"},
        {kB, {60, 1}, true, "A/25 A/30 B/60"},
    };
    for (const Case& test : cases) {
        const auto feeds = videoFeedsWithOrderForward({kA, kB}, test.current, test.rate, test.forward);
        ASSERT_TRUE(feeds.has_value());
        EXPECT_EQ(names(*feeds), test.expected) << test.current.description << "/" << test.rate.num << (test.forward ? " forward" : " backward");
    }
}

TEST(RecorderFeeds, WithoutACurrentFeedNothingIsListed)
{
    EXPECT_FALSE(videoFeedsWithOrderForward({kA, kB}, kA, {50, 1}, true).has_value());
    EXPECT_FALSE(videoFeedsWithOrderForward({}, CaptureDeviceFormat{}, CaptureFrameRate{}, true).has_value());
}

TEST(RecorderFeeds, TryingStopsAtTheFirstPictureThatIsNotBlack)
{
    const auto feeds = *videoFeedsWithOrderForward({kA, kB}, kA, {30, 1}, true);
    struct Case {
        std::vector<bool> black;   // the answers, feed by feed
        bool found;
        const char* tried;
    };
    const Case cases[] = {
        {{false, false, false}, true, "B/60"},
        {{true, false, false}, true, "B/60 A/25"},
        {{true, true, true}, false, "B/60 A/25 A/30"},   // the current feed is selected again
    };
    for (const Case& test : cases) {
        std::vector<KQRecorderVideoFeed> tried;
        const bool found = nextVideoFeed(
            feeds, [&](const KQRecorderVideoFeed& feed) { tried.push_back(feed); }, [&] { return test.black[tried.size() - 1]; });
        EXPECT_EQ(found, test.found) << test.tried;
        EXPECT_EQ(names(tried), test.tried);
    }
}

// A 4 x 2 picture in 32-bit BGRA, every byte as given except one.
bool blackPicture(uint8_t alpha, int changedByte, uint8_t changedValue)
{
    std::vector<uint8_t> pixels(4 * 4 * 2, 0);
    for (size_t at = 3; at < pixels.size(); at += 4)
        pixels[at] = alpha;
    if (changedByte >= 0)
        pixels[static_cast<size_t>(changedByte)] = changedValue;
    AVFrame frame{};
    frame.format = AV_PIX_FMT_BGRA;
    frame.width = 4;
    frame.height = 2;
    frame.data[0] = pixels.data();
    frame.linesize[0] = 16;
    platform::media::CaptureFrame holder{&frame};
    platform::media::CaptureSample sample;
    sample.frame = &holder;
    return platform::media::CaptureSampleIsBlack(sample);
}

TEST(RecorderFeeds, APictureIsBlackOnlyWhenNoColourByteIsSet)
{
    EXPECT_TRUE(blackPicture(255, -1, 0));
    EXPECT_TRUE(blackPicture(0, -1, 0));
    EXPECT_FALSE(blackPicture(255, 4 * 5, 1));        // one pixel's blue byte is 1
    EXPECT_FALSE(blackPicture(255, 4 * 7 + 2, 1));    // the last pixel's red byte
    EXPECT_TRUE(blackPicture(0, 4 * 6 + 3, 200));     // alpha does not count
    platform::media::CaptureSample sound;
    sound.mediaType = platform::media::CaptureMediaType::Audio;
    EXPECT_FALSE(platform::media::CaptureSampleIsBlack(sound));
}

}  // namespace
