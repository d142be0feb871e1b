// Decoded pictures as images: levels by range, empty frames, and conversion into part of an image.
#include "platform/media/video_frame_qt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::media::FrameImages;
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

// Converted into a rectangle of a window-like image, the picture fills the rectangle and every other
// pixel keeps its colour, also right of rows that libswscale writes in whole blocks; a rectangle
// whose blocks would leave the row, or an image that is shared, is refused untouched.
TEST(VideoFrameImage, ConvertsOntoARectangleOfAnImageAndNothingElse)
{
    struct Case {
        QRect rect;
        bool converted;
    };
    const QRgb outside = qRgb(10, 200, 30);
    for (Case test : {Case{QRect(2, 1, 8, 4), true}, Case{QRect(5, 2, 21, 7), true}, Case{QRect(0, 0, 40, 10), false},
                      Case{QRect(30, 3, 10, 4), false}, Case{QRect(36, 0, 8, 4), false}}) {
        std::vector<std::uint8_t> bytes;
        const VideoFrame frame = grey(bytes, 235, false);
        QImage image(40, 10, QImage::Format_RGB32);
        image.fill(outside);
        FrameImages images;
        EXPECT_EQ(images.convertOnto(frame, image, test.rect), test.converted) << test.rect.x() << "," << test.rect.y();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool inside = test.converted && test.rect.contains(x, y);
                ASSERT_EQ(image.pixel(x, y), inside ? qRgb(255, 255, 255) : outside) << x << "," << y;
            }
    }
    std::vector<std::uint8_t> bytes;
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(outside);
    const QImage sharer = image;
    FrameImages images;
    EXPECT_FALSE(images.convertOnto(grey(bytes, 235, false), image, QRect(0, 0, 16, 4)));
    EXPECT_EQ(image.pixel(0, 0), outside);
}

}  // namespace
