#include "capture/older/recorder_entry_hooks.h"

#include "capture/older/grabber_window.h"
#include "capture/older/oldest_grabber.h"
#include "capture/older/recorder_wx.h"
#include "capture/recorder_entry.h"
#include "moviemaking/outputs/output_producers.h"
#include "platform/media/capture/sequence_grabber.h"

namespace {

constexpr double kBusyCameraSeconds = 1.5;

// The capture card's name and, while the sequence grabber has a video channel, its rectangles.
VideoCaptureDeviceFacts olderVideoCaptureDevice()
{
    VideoCaptureDeviceFacts device;
    Get_Video_Capture_Card_Name(device.name);
    if (g_VideoChannel) {
        device.hasChannel = true;
        device.sourceBoundsError = SGGetSrcVideoBounds(g_VideoChannel, &device.sourceBounds);
        device.videoRectError = SGGetVideoRect(g_VideoChannel, &device.videoRect);
        device.channelBoundsError = SGGetChannelBounds(g_VideoChannel, &device.channelBounds);
    }
    return device;
}

std::optional<double> olderRecorderTime()
{
    for (Recorder_WX* older : Recorder_WX::recorders()) {
        NSWindow* window = older->isWindowLoaded() ? older->window() : nullptr;
        if (window && (window->isVisible() || window->isMiniaturized()))
            return older->movie_time();
    }
    return std::nullopt;
}

bool updateOlderRecorder(bool ignoreMinimum)
{
    if (Recorder_WX* older = Recorder_WX::shownRecorder()) {
        if (older->camera_processing_time() > kBusyCameraSeconds)
            return false;
        if (older->recording() && !older->pausing() && (ignoreMinimum || older->can_update()))
            older->update_movie();
    }
    return true;
}

bool scaleOlderRecorderPreview(WindowRef front, SInt32 size)
{
    Recorder_WX* older = Recorder_WX::shownRecorder();
    if (!older || !older->window() || older->window()->windowRef_() != front)
        return false;
    if (size >= 1 && size <= 8)
        older->setView_proportions(size);
    return true;
}

}  // namespace

void registerOlderRecorderEntry()
{
    registerVideoCaptureDeviceReader(olderVideoCaptureDevice);
    RecorderEntryHooks& hooks = recorderEntryHooks();
    hooks.openGrabber = [] { Create_new_Capture_Class_Window_or_Start_Capture__VX2(0); };
    hooks.openGrabberAndRecord = [] {
        Create_new_Capture_Class_Window_or_Start_Capture__VX2(0);
        if (Capture_VX2_class__* grabber = GRABBER__Front_Window())
            grabber->Start_Recording();
    };
    hooks.quickCapture = [](CFStringRef name) { CAPTURE__Quick_start(1, name); };
    hooks.openOlderRecorder = Open_Older_Recorder_Window;
    hooks.olderRecorderTime = olderRecorderTime;
    hooks.updateOlderRecorder = updateOlderRecorder;
    hooks.scaleOlderRecorderPreview = scaleOlderRecorderPreview;
}
