// The frame overlay: grabbed frames scaled into the offscreen world with the red line drawn over
// them, and the frame count restarting when the time goes back.
#include "capture/older/frame_overlay.h"

#include "platform/media/capture/capture_frame.h"
#include "platform/media/ffmpeg_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::media::ffmpeg;

constexpr UInt32 kGreen = 0xFF00FF00;
constexpr UInt32 kRed = 0xFFFF0000;
constexpr UInt32 kBlack = 0xFF000000;

// A 64 x 48 frame of one colour.
struct SolidFrame {
    explicit SolidFrame(UInt32 argb)
    {
        frame = ffmpeg().av_frame_alloc();
        frame->format = AV_PIX_FMT_RGB32;
        frame->width = 64;
        frame->height = 48;
        ffmpeg().av_frame_get_buffer(frame, 0);
        for (int y = 0; y < frame->height; ++y)
            for (int x = 0; x < frame->width; ++x)
                std::memcpy(frame->data[0] + y * frame->linesize[0] + x * 4, &argb, 4);
        holder.frame = frame;
    }
    ~SolidFrame() { ffmpeg().av_frame_free(&frame); }
    platform::media::CaptureSample sample(SInt64 time) const
    {
        platform::media::CaptureSample made;
        made.presentationTime = time;
        made.width = frame->width;
        made.height = frame->height;
        made.frame = &holder;
        return made;
    }
    AVFrame* frame = nullptr;
    platform::media::CaptureFrame holder;
};

TEST(FrameOverlay, AFrameIsScaledIntoTheWorldUnderARedLine)
{
    const Rect bounds{0, 0, 120, 160};
    MungDataRecord* record = InitializeMungData(nullptr, bounds, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GWorldPixel(record->offscreen, 100, 20), kBlack);   // erased before any frame
    EXPECT_FALSE(record->grabbing);

    const SolidFrame green(kGreen);
    EXPECT_EQ(MungGrabDataProc(green.sample(100), record), noErr);
    struct Case {
        SInt16 h, v;
        UInt32 pixel;
    };
    for (const Case& c : {Case{0, 0, kRed}, Case{50, 50, kRed}, Case{119, 119, kRed}, Case{100, 20, kGreen},
                          Case{5, 110, kGreen}, Case{159, 119, kGreen}})
        EXPECT_EQ(GWorldPixel(record->offscreen, c.h, c.v), c.pixel) << c.h << "," << c.v;
    EXPECT_EQ(record->time_scale, platform::media::kCaptureTimeScale);
    EXPECT_EQ(record->draw_size, GWorldRowBytes(record->offscreen) * 120);
    DisposeMungData(record);
}

TEST(FrameOverlay, ATimeBelowTheLastRestartsTheCount)
{
    MungDataRecord* record = InitializeMungData(nullptr, {0, 0, 10, 10}, nullptr);
    ASSERT_NE(record, nullptr);
    platform::media::CaptureSample sound;
    sound.mediaType = platform::media::CaptureMediaType::Audio;
    for (const auto& [time, count] : {std::pair{100, 1}, std::pair{200, 2}, std::pair{50, 1}, std::pair{60, 2}}) {
        sound.presentationTime = time;
        EXPECT_EQ(MungGrabDataProc(sound, record), noErr);
        EXPECT_EQ(record->frame_count, count) << time;
    }
    EXPECT_EQ(GWorldPixel(record->offscreen, 5, 5), kBlack);   // no picture: nothing drawn
    DisposeMungData(record);
    EXPECT_EQ(MungGrabDataProc(sound, nullptr), -1);
    EXPECT_EQ(InitializeMungData(nullptr, {0, 0, 0, 0}, nullptr), nullptr);
}

}  // namespace
