// Decoded pictures as images: levels by range, and empty frames.
#include "platform/media/video_frame_qt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::media::toImage;
using platform::media::VideoFrame;

// A grey 8 x 4 picture of luma y, its rows padded as a decoder's are.
VideoFrame grey(std::vector<std::uint8_t>& bytes, std::uint8_t y, bool fullRange)
{
    constexpr int kStride = 64;
    bytes.assign(3 * kStride * 4, 128);
    std::fill(bytes.begin(), bytes.begin() + kStride * 4, y);
    VideoFrame frame;
    for (int plane = 0; plane < 3; ++plane) {
        frame.planes[plane] = bytes.data() + plane * kStride * 4;
        frame.strides[plane] = kStride;
    }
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
