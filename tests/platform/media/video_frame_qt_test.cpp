// Decoded pictures as images: levels by range, and empty frames.
#include "platform/media/video_frame_qt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::media::toImage;
using platform::media::VideoFrame;

// A grey 8 x 4 picture of luma y.
VideoFrame grey(std::vector<std::uint8_t>& bytes, std::uint8_t y, bool fullRange)
{
    bytes.assign(8 * 4 + 2 * 4 * 2, 128);
    std::fill(bytes.begin(), bytes.begin() + 8 * 4, y);
    VideoFrame frame;
    frame.planes[0] = bytes.data();
    frame.planes[1] = bytes.data() + 32;
    frame.planes[2] = bytes.data() + 40;
    frame.strides[0] = 8;
    frame.strides[1] = frame.strides[2] = 4;
    frame.width = 8;
    frame.height = 4;
    frame.fullRange = fullRange;
    return frame;
}

TEST(VideoFrameImage, MapsLumaLevelsByRange)
{
    struct Case {
        std::uint8_t y;
        bool fullRange;
        int grey;
    };
    for (Case test : {Case{16, false, 0}, Case{235, false, 255}, Case{126, false, 128}, Case{0, true, 0}, Case{255, true, 255},
                      Case{128, true, 128}}) {
        std::vector<std::uint8_t> bytes;
        QImage image = toImage(grey(bytes, test.y, test.fullRange));
        ASSERT_EQ(image.size(), QSize(8, 4));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_NEAR(qGray(image.pixel(3, 2)), test.grey, 3) << int(test.y) << " " << test.fullRange;
    }
    EXPECT_TRUE(toImage(VideoFrame{}).isNull());
}

}  // namespace
