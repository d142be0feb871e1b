#include "capture/older/frame_overlay.h"

#include "capture/older/alternate_capture_window.h"
#include "platform/media/capture/capture_frame.h"

#include <chrono>
#include <new>
#include <thread>

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kRed{65535, 0, 0};
constexpr Point kLineFrom{0, 0};
constexpr Point kLineTo{400, 400};
constexpr auto kFailurePause = std::chrono::milliseconds(33);   // two ticks

void beginSequences(const platform::media::CaptureSample& sample, MungDataRecord& record)
{
    const OSErr begun = DecompressSequenceBeginToWorld(&record.decompression, sample.width, sample.height, record.offscreen,
                                                       GWorldBounds(record.offscreen));
    if (begun != noErr) {
        CheckError(begun, "ERROR: DecompressSequenceBegin");
        std::this_thread::sleep_for(kFailurePause);
    }
    std::ignore = MakeImageSequenceForGWorld(record.offscreen, record.window, &record.draw_size, &record.draw);
}

}  // namespace

MungDataRecord* InitializeMungData(WindowRef window, const Rect& bounds, ComponentInstance grabber)
{
    auto* record = new (std::nothrow) MungDataRecord();
    if (!record)
        return nullptr;
    if (NewGWorld(&record->offscreen, bounds) != noErr) {
        delete record;
        return nullptr;
    }
    GWorldPaintRect(record->offscreen, bounds, kBlack);
    record->window = window;
    record->bounds = bounds;
    record->grabber = grabber;
    record->grabbing = false;
    return record;
}

OSErr MungGrabDataProc(const platform::media::CaptureSample& sample, MungDataRecord* record)
{
    if (!record)
        return -1;
    if (sample.presentationTime < record->last_time) {
        record->last_time = 0;
        record->frame_count = 1;
    } else {
        ++record->frame_count;
    }
    if (record->time_scale == 0)
        record->time_scale = platform::media::kCaptureTimeScale;
    OSErr result = noErr;
    if (record->offscreen && sample.mediaType == platform::media::CaptureMediaType::Video && sample.frame && sample.frame->frame) {
        if (!record->decompression)
            beginSequences(sample, *record);
        if (record->decompression)
            result = DecompressFrameToWorld(record->decompression, *sample.frame->frame);
        GWorldDrawLine(record->offscreen, kLineFrom, kLineTo, kRed);
        if (record->draw)
            std::ignore = DrawWorldToWindow(record->draw);
    }
    record->last_time = sample.presentationTime;
    return result;
}

OSErr MakeImageSequenceForGWorld(GWorldPtr world, WindowRef destination, long* drawSize, ImageSequence* sequence)
{
    const Rect bounds = GWorldBounds(world);
    *drawSize = GWorldRowBytes(world) * (bounds.bottom - bounds.top);
    return DecompressSequenceBeginToWindow(sequence, world, destination);
}

void DisposeMungData(MungDataRecord* record)
{
    if (!record)
        return;
    if (record->decompression)
        std::ignore = CDSequenceEnd(record->decompression);
    if (record->draw)
        std::ignore = CDSequenceEnd(record->draw);
    DisposeGWorld(record->offscreen);
    delete record;
}
