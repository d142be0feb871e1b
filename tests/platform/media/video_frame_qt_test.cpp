// Decoded pictures as images: levels by range, empty frames, conversion into part of an image, and
// conversion to RGB pictures for another thread.
#include "platform/media/video_frame_qt.h"

#include "platform/media/ffmpeg_handles.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/preview_picture.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::media::FrameImages;
using platform::media::imageOf;
using platform::media::RGBFrame;
using platform::media::RGBFrameConverter;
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

// A 16 x 8 picture, red on its left half and white on its right half, in the levels of its range.
VideoFrame redAndWhite(std::vector<std::uint8_t>& bytes, bool fullRange)
{
    constexpr int kStride = 32;
    bytes.assign(kStride * 8 + 2 * kStride * 4, 0);
    VideoFrame frame;
    frame.width = 16;
    frame.height = 8;
    frame.fullRange = fullRange;
    const int plane[3] = {0, kStride * 8, kStride * 8 + kStride * 4};
    // BT.601 red and white: Y, Cb, Cr.
    const std::uint8_t red[3] = {static_cast<std::uint8_t>(fullRange ? 76 : 81), static_cast<std::uint8_t>(fullRange ? 85 : 90),
                                 static_cast<std::uint8_t>(fullRange ? 255 : 240)};
    const std::uint8_t white[3] = {static_cast<std::uint8_t>(fullRange ? 255 : 235), 128, 128};
    for (int p = 0; p < 3; ++p) {
        frame.planes[p] = bytes.data() + plane[p];
        frame.strides[p] = kStride;
        const int width = p ? 8 : 16;
        for (int y = 0; y < (p ? 4 : 8); ++y)
            for (int x = 0; x < width; ++x)
                bytes[plane[p] + y * kStride + x] = x < width / 2 ? red[p] : white[p];
    }
    return frame;
}

// Scaled down, up or to odd sizes, the picture keeps its colours in their places in either range.
TEST(VideoFrameImage, ScalingKeepsColoursInTheirPlaces)
{
    const auto near = [](QRgb pixel, QRgb wanted) {
        return std::abs(qRed(pixel) - qRed(wanted)) <= 12 && std::abs(qGreen(pixel) - qGreen(wanted)) <= 12
            && std::abs(qBlue(pixel) - qBlue(wanted)) <= 12;
    };
    for (bool fullRange : {false, true})
        for (QSize size : {QSize(8, 4), QSize(32, 16), QSize(13, 7), QSize(50, 3)}) {
            std::vector<std::uint8_t> bytes;
            const QImage image = toImage(redAndWhite(bytes, fullRange), size);
            ASSERT_EQ(image.size(), size);
            const int middle = size.height() / 2;
            EXPECT_TRUE(near(image.pixel(0, middle), qRgb(255, 0, 0))) << fullRange << " " << size.width() << "x" << size.height()
                                                                        << " " << std::hex << image.pixel(0, middle);
            EXPECT_TRUE(near(image.pixel(size.width() - 1, middle), qRgb(255, 255, 255)))
                << fullRange << " " << size.width() << "x" << size.height() << " " << std::hex << image.pixel(size.width() - 1, middle);
        }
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

// At any size, the converter's picture has the pixels that toImage gives; nothing for an empty
// frame or size.
TEST(VideoFrameImage, ConverterGivesTheImagesOfToImage)
{
    RGBFrameConverter converter;
    for (bool fullRange : {false, true})
        for (QSize size : {QSize(16, 8), QSize(32, 16), QSize(13, 7), QSize(16, 8)}) {
            std::vector<std::uint8_t> bytes;
            const VideoFrame frame = redAndWhite(bytes, fullRange);
            const std::shared_ptr<const RGBFrame> picture = converter.convert(frame, size);
            ASSERT_TRUE(picture);
            EXPECT_EQ(imageOf(picture), toImage(frame, size)) << fullRange << " " << size.width() << "x" << size.height();
        }
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(converter.convert(VideoFrame{}, QSize(8, 4)));
    EXPECT_FALSE(converter.convert(grey(bytes, 16, false), QSize()));
}

// A picture still held is never written over; one that nobody holds any more takes the next frame.
TEST(VideoFrameImage, ConverterReusesOnlyThePicturesThatNobodyHolds)
{
    RGBFrameConverter converter;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const RGBFrame> white = converter.convert(grey(bytes, 235, false), QSize(8, 4));
    const std::shared_ptr<const RGBFrame> black = converter.convert(grey(bytes, 16, false), QSize(8, 4));
    ASSERT_TRUE(white && black);
    EXPECT_NE(white->pixels, black->pixels);
    EXPECT_EQ(imageOf(white).pixel(3, 2), qRgb(255, 255, 255));
    const std::uint8_t* released = white->pixels;
    white.reset();
    const std::shared_ptr<const RGBFrame> mid = converter.convert(grey(bytes, 126, false), QSize(8, 4));
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->pixels, released);
    EXPECT_NEAR(qGray(imageOf(mid).pixel(3, 2)), 128, 3);
    EXPECT_EQ(imageOf(black).pixel(3, 2), qRgb(0, 0, 0));
}

// The pictures' last holders let go on another thread at any moment (a paint ends), while the
// converter goes from one size to another: every picture it gives is of the size asked for, never
// a smaller one let go of meanwhile.
TEST(VideoFrameImage, ConverterGivesPicturesOfTheSizeAskedForWhileOthersLetGo)
{
    RGBFrameConverter converter;
    std::vector<std::uint8_t> bytes;
    const VideoFrame frame = grey(bytes, 235, false);
    constexpr size_t kHeld = 32;
    std::mutex lock;
    std::deque<std::shared_ptr<const RGBFrame>> held;
    std::atomic<bool> done = false;
    std::thread holder([&] {
        while (!done) {
            std::shared_ptr<const RGBFrame> released;
            {
                std::lock_guard guard(lock);
                if (held.size() > kHeld) {
                    released = std::move(held.front());
                    held.pop_front();
                }
            }
        }
    });
    const QSize sizes[] = {QSize(8, 4), QSize(16, 8)};
    int wrong = 0;
    for (int round = 0; round < 20000; ++round) {
        const QSize size = sizes[round / 40 % 2];
        std::shared_ptr<const RGBFrame> picture = converter.convert(frame, size);
        if (!picture || QSize(picture->width, picture->height) != size)
            ++wrong;
        std::lock_guard guard(lock);
        held.push_back(std::move(picture));
    }
    done = true;
    holder.join();
    EXPECT_EQ(wrong, 0);
}

// A paint draws the picture through an image of it: while that image or a copy lives, the
// converter writes the next frames elsewhere and keeps the pixels, also when it drops the free
// pictures of a size no longer asked for.
TEST(VideoFrameImage, AnImageOfAPictureKeepsItsPixelsFromTheConverter)
{
    RGBFrameConverter converter;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const RGBFrame> white = converter.convert(grey(bytes, 235, false), QSize(8, 4));
    ASSERT_TRUE(white);
    const std::uint8_t* pixels = white->pixels;
    QImage shown = imageOf(std::move(white));
    const QImage copy = shown;
    const std::shared_ptr<const RGBFrame> black = converter.convert(grey(bytes, 16, false), QSize(8, 4));
    ASSERT_TRUE(black);
    EXPECT_NE(black->pixels, pixels);
    shown = QImage();
    EXPECT_TRUE(converter.convert(grey(bytes, 16, false), QSize(16, 8)));
    EXPECT_EQ(copy.constBits(), pixels);
    EXPECT_EQ(copy.pixel(3, 2), qRgb(255, 255, 255));
    EXPECT_TRUE(imageOf(nullptr).isNull());
}

#if defined(__SANITIZE_ADDRESS__)
// libswscale writes whole blocks of pixels past the end of a row: up to 8 pixels past the last row
// of an image 8 to 15 pixels wider than a multiple of 16, 2 past one 2 pixels wide. Every image it
// writes into has that room in its own allocation (the sanitizer's poison marks where it ends).
TEST(VideoFrameImage, ImagesThatTheScalerWritesHaveRoomForItsBlocks)
{
    using platform::media::ffmpeg;
    platform::media::PreviewPictureMaker previews;
    for (const int width : {2, 24, 30, 46, 640}) {
        platform::media::FrameHandle frame(ffmpeg().av_frame_alloc());
        ASSERT_TRUE(frame);
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = width;
        frame->height = 8;
        ASSERT_GE(ffmpeg().av_frame_get_buffer(frame.get(), 0), 0);
        for (int plane = 0; plane < 3; ++plane)
            std::fill_n(frame->data[plane], frame->linesize[plane] * (plane ? 4 : 8), plane ? 128 : 200);
        std::vector<std::uint8_t> bytes;
        for (const QImage& image : {previews.picture(*frame), toImage(grey(bytes, 200, false), QSize(width, 8))}) {
            ASSERT_EQ(image.size(), QSize(width, 8)) << width;
            const uchar* end = image.constBits() + image.bytesPerLine() * image.height();
            EXPECT_EQ(__asan_region_is_poisoned(const_cast<uchar*>(end), 16 * 4), nullptr) << width;
        }
    }
}
#endif

}  // namespace
