#include "capture/older/recorder_entry_hooks.h"

#include "capture/older/grabber_window.h"
#include "capture/older/oldest_grabber.h"
#include "capture/older/recorder_wx.h"
#include "moviemaking/outputs/output_producers.h"
#include "platform/media/capture/sequence_grabber.h"

namespace {

constexpr double kBusyCameraSeconds = 1.5;

}  // namespace

std::optional<double> OLDER_RECORDER__Time()
{
    for (Recorder_WX* older : Recorder_WX::recorders()) {
        NSWindow* window = older->isWindowLoaded() ? older->window() : nullptr;
        if (window && (window->isVisible() || window->isMiniaturized()))
            return older->movie_time();
    }
    return std::nullopt;
}

bool OLDER_RECORDER__Update(bool ignoreMinimum)
{
    if (Recorder_WX* older = Recorder_WX::shownRecorder()) {
        if (older->camera_processing_time() > kBusyCameraSeconds)
            return false;
        if (older->recording() && !older->pausing() && (ignoreMinimum || older->can_update()))
            older->update_movie();
    }
    return true;
}

bool OLDER_RECORDER__Scale_Preview(WindowRef front, SInt32 size)
{
    Recorder_WX* older = Recorder_WX::shownRecorder();
    if (!older || !older->window() || older->window()->windowRef_() != front)
        return false;
    if (size >= 1 && size <= 8)
        older->setView_proportions(size);
    return true;
}

VideoCaptureDeviceFacts OLDER_RECORDER__Video_Capture_Device()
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
