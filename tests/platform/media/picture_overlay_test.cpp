// Overlays blended into pictures in their own form: what shows under and beside the overlay's
// pixels in every picture form, and overlays laid over the pictures of a movie being written at
// their times.
#include "platform/media/picture_overlay.h"

#include "platform/media/media_test_folder.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/still_frame.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

using namespace platform::media;

constexpr int kSide = 16;

// A 16 x 16 image, transparent but for an opaque red band from (4, 4) and a half-transparent white
// one from (8, 4), each 4 pixels wide and 8 high (the same either way up).
CFRef<CGImageRef> marks()
{
    CGContextRef context = CGBitmapContextCreate(kSide, kSide);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(4, 4, 4, 8));
    CGContextSetRGBFillColor(context, 1, 1, 1, 0.5);
    CGContextFillRect(context, CGRectMake(8, 4, 4, 8));
    auto image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return image;
}

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// A mid-grey frame of the format, converted from RGB as libswscale converts.
Frame greyFrame(AVPixelFormat format, AVColorSpace space = AVCOL_SPC_UNSPECIFIED)
{
    Frame frame(av_frame_alloc());
    frame->format = format;
    frame->width = kSide;
    frame->height = kSide;
    frame->colorspace = space;
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    std::vector<UInt8> rgb(kSide * kSide * 3, 128);
    const UInt8* lines[1] = {rgb.data()};
    const int strides[1] = {kSide * 3};
    SwsContext* scaler = sws_getContext(kSide, kSide, AV_PIX_FMT_RGB24, kSide, kSide, format, SWS_POINT, nullptr, nullptr, nullptr);
    sws_scale(scaler, lines, strides, 0, kSide, frame->data, frame->linesize);
    sws_freeContext(scaler);
    return frame;
}

// The frame's pixel at (x, y) as RGB, converted as libswscale converts.
std::array<int, 3> rgbAt(const AVFrame& frame, int x, int y)
{
    std::vector<UInt8> rgb(kSide * kSide * 3);
    UInt8* lines[1] = {rgb.data()};
    const int strides[1] = {kSide * 3};
    SwsContext* scaler = sws_getContext(kSide, kSide, static_cast<AVPixelFormat>(frame.format), kSide, kSide,
                                        AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    sws_scale(scaler, frame.data, frame.linesize, 0, kSide, lines, strides);
    sws_freeContext(scaler);
    const UInt8* p = &rgb[static_cast<std::size_t>((y * kSide + x) * 3)];
    return {p[0], p[1], p[2]};
}

bool near(std::array<int, 3> seen, std::array<int, 3> wanted, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(seen[c] - wanted[c]) > tolerance)
            return false;
    return true;
}

TEST(PictureOverlay, ShowsItsPixelsInEveryPictureFormAndLeavesTheRestAsItWas)
{
    const auto overlay = PictureOverlay::fromImage(marks().get(), kSide, kSide);
    ASSERT_TRUE(overlay);
    const struct {
        const char* name;
        AVPixelFormat format;
        int tolerance;   // of the round trip through the form
    } cases[] = {
        {"Motion JPEG's full-range 4:2:0", AV_PIX_FMT_YUVJ420P, 6},
        {"H.264's limited-range 4:2:0", AV_PIX_FMT_YUV420P, 6},
        {"limited-range 4:2:2", AV_PIX_FMT_YUV422P, 6},
        {"full-range 4:4:4", AV_PIX_FMT_YUVJ444P, 3},
        {"packed RGB", AV_PIX_FMT_RGB24, 1},
        {"packed BGRA", AV_PIX_FMT_BGRA, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame = greyFrame(c.format);
        ASSERT_TRUE(overlay->blendInto(frame.get()));
        EXPECT_TRUE(near(rgbAt(*frame, 5, 5), {255, 0, 0}, c.tolerance + 8)) << "the opaque red";
        EXPECT_TRUE(near(rgbAt(*frame, 9, 9), {192, 192, 192}, c.tolerance)) << "half white over grey";
        EXPECT_TRUE(near(rgbAt(*frame, 1, 1), {128, 128, 128}, c.tolerance)) << "where the overlay is transparent";
        EXPECT_TRUE(near(rgbAt(*frame, 14, 5), {128, 128, 128}, c.tolerance));
        EXPECT_TRUE(near(rgbAt(*frame, 5, 13), {128, 128, 128}, c.tolerance));
    }
    Frame wide = greyFrame(AV_PIX_FMT_YUV420P);
    wide->width = kSide / 2;
    EXPECT_FALSE(overlay->blendInto(wide.get())) << "a frame of another size";
    Frame palette(av_frame_alloc());
    palette->format = AV_PIX_FMT_PAL8;
    palette->width = kSide;
    palette->height = kSide;
    ASSERT_EQ(av_frame_get_buffer(palette.get(), 0), 0);
    EXPECT_FALSE(overlay->blendInto(palette.get())) << "a form it cannot blend into";
}

TEST(PictureOverlay, HighDefinitionPicturesTakeTheirOwnColours)
{
    const auto overlay = PictureOverlay::fromImage(marks().get(), kSide, kSide);
    Frame standard = greyFrame(AV_PIX_FMT_YUV420P);
    Frame high = greyFrame(AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709);
    overlay->blendInto(standard.get());
    overlay->blendInto(high.get());
    // Red's luma: 16 + 219 x 0.299 in BT.601, 16 + 219 x 0.2126 in BT.709.
    EXPECT_NEAR(standard->data[0][5 * standard->linesize[0] + 5], 81, 1);
    EXPECT_NEAR(high->data[0][5 * high->linesize[0] + 5], 63, 1);
}

TEST(PictureOverlay, NothingToShowMakesNoOverlay)
{
    CGContextRef context = CGBitmapContextCreate(kSide, kSide);
    const auto clear = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    EXPECT_FALSE(PictureOverlay::fromImage(clear.get(), kSide, kSide));
    EXPECT_FALSE(PictureOverlay::fromImage(nullptr, kSide, kSide));
    EXPECT_FALSE(PictureOverlay::fromImage(marks().get(), 0, kSide));
    const auto larger = PictureOverlay::fromImage(marks().get(), 2 * kSide, 2 * kSide);
    ASSERT_TRUE(larger) << "scaled to the size asked";
    EXPECT_EQ(larger->width(), 2 * kSide);
}

// A 4 x 4 opaque image of one colour.
CFRef<CGImageRef> square(double red, double green, double blue, double alpha = 1)
{
    CGContextRef context = CGBitmapContextCreate(4, 4);
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
    CGContextFillRect(context, CGRectMake(0, 0, 4, 4));
    auto image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return image;
}

TEST(PictureOverlay, APlacedImageCoversItsRectangleOnlyAndIsCutAtThePicturesEdge)
{
    const auto blue = square(0, 0, 1);
    const auto inside = PictureOverlay::fromImage(blue.get(), CGRectMake(2, 10, 4, 4), kSide, kSide);
    const auto across = PictureOverlay::fromImage(blue.get(), CGRectMake(14, -2, 4, 4), kSide, kSide);
    ASSERT_TRUE(inside && across);
    EXPECT_FALSE(PictureOverlay::fromImage(blue.get(), CGRectMake(kSide, 0, 4, 4), kSide, kSide)) << "wholly outside";
    Frame frame = greyFrame(AV_PIX_FMT_RGB24);
    ASSERT_TRUE(inside->blendInto(frame.get()));
    ASSERT_TRUE(across->blendInto(frame.get()));
    const struct {
        int x, y;
        bool blue;
    } points[] = {{2, 10, true}, {5, 13, true}, {1, 10, false}, {6, 12, false}, {3, 14, false}, {3, 9, false},
                  {14, 0, true}, {15, 1, true}, {13, 0, false}, {14, 2, false}};
    for (const auto& point : points)
        EXPECT_EQ(rgbAt(*frame, point.x, point.y), (point.blue ? std::array<int, 3>{0, 0, 255} : std::array<int, 3>{128, 128, 128}))
            << point.x << ", " << point.y;
}

TEST(PictureOverlay, LayeredOverlaysShowAsIfBlendedOneAfterAnother)
{
    const auto red = PictureOverlay::fromImage(square(1, 0, 0).get(), CGRectMake(2, 2, 8, 8), kSide, kSide);
    const auto white = PictureOverlay::fromImage(square(1, 1, 1, 0.5).get(), CGRectMake(6, 6, 8, 8), kSide, kSide);
    const auto green = PictureOverlay::fromImage(square(0, 1, 0).get(), CGRectMake(0, 12, 4, 4), kSide, kSide);
    const auto other = PictureOverlay::fromImage(square(0, 0, 1).get(), 2 * kSide, 2 * kSide);
    const auto layered = PictureOverlay::layered({red, nullptr, PictureOverlay::layered({white, green}), other});
    ASSERT_TRUE(layered);
    for (const AVPixelFormat format : {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_RGB24}) {
        Frame once = greyFrame(format);
        Frame inTurn = greyFrame(format);
        ASSERT_TRUE(layered->blendInto(once.get())) << "the size of the first";
        for (const auto& part : {red, white, green})
            part->blendInto(inTurn.get());
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                ASSERT_EQ(rgbAt(*once, x, y), rgbAt(*inTurn, x, y)) << x << ", " << y;
        EXPECT_TRUE(near(rgbAt(*once, 8, 8), {255, 128, 128}, 8)) << "half white over red";
    }
    EXPECT_EQ(PictureOverlay::layered({red}), red);
    EXPECT_FALSE(PictureOverlay::layered({nullptr}));
}

class OverlaidExport : public media_test::MediaFolderTest {};

// The writer asks for the overlay of each picture in order, at its time, and the written pictures
// show it exactly while it was given.
TEST_F(OverlaidExport, EachPictureShowsTheOverlayOfItsTime)
{
    media_test::MovieHolder movie = media_test::open(pattern("pattern.mov", 20));
    const auto overlay = PictureOverlay::fromImage(marks().get(), 96, 64);
    ASSERT_TRUE(overlay);
    std::vector<double> asked;
    ExportSettings settings;
    settings.videoCodec = VideoCodec::motionJpeg;
    settings.quality = 2;
    settings.overlayOnPictures = [&](double seconds) {
        asked.push_back(seconds);
        return seconds < 1.0 ? overlay : nullptr;
    };
    const std::filesystem::path written = folder_ / "overlaid.mov";
    ASSERT_EQ(ExportMovieToPath(movie.get(), written.string(), settings), noErr);
    ASSERT_EQ(asked.size(), 20u) << "once a picture";
    EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
    EXPECT_DOUBLE_EQ(asked.front(), 0);
    media_test::MovieHolder result = media_test::open(written);
    const TimeScale scale = GetMovieTimeScale(result.get());
    const StillFrame early = MoviePictureAtTime(result.get(), scale / 2, 96, 64);
    const StillFrame late = MoviePictureAtTime(result.get(), 3 * scale / 2, 96, 64);
    const auto red = [](UInt32 pixel) { return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60; };
    EXPECT_TRUE(red(early.pixel(36, 24))) << "the overlay's red band, scaled to the picture";
    EXPECT_FALSE(red(late.pixel(36, 24))) << "no overlay after 1 s";
}

}  // namespace
