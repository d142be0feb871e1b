// The older recorder's video watchdogs: after a capture or a part starts, a camera that sends no
// pictures has its part closed, the next started and the error level raised; and, every second
// while the window is open, whether the camera still sends samples at all.
#include "capture/older/recorder_wx.h"

#include "capture/capture_timers.h"
#include "platform/media/capture/capture_movie_output.h"

namespace {

constexpr double kFramesCheckSeconds = 5.0;
constexpr double kSamplesCheckSeconds = 1.0;
constexpr double kShortestRecordedPart = 0.1;   // seconds; a part no longer than this has no pictures
constexpr SInt32 kNoVideoErrorLevel = 10;

}  // namespace

// A controllable deck is watched only when it is the ADVC-55 converter.
bool Recorder_WX::deviceToCheckVideoFrames() const
{
    if (!selectedVideo_)
        return false;
    return !controllableDevice() || selectedVideo_->name == "ADVC-55";
}

void Recorder_WX::checkVideoFrames(double seconds)
{
    if (!deviceToCheckVideoFrames())
        return;
    const UInt32 frames = movie_frames_;
    const SInt32 count = movie_count_;
    const UInt32 capture = capture_number_;
    afterSeconds(seconds, [frames, count, capture](Recorder_WX& recorder) { recorder.checkVideoReceived(frames, count, capture); });
}

// A check left from an earlier capture has nothing to watch: the part numbers start again.
void Recorder_WX::checkVideoReceived(UInt32 frames, SInt32 count, UInt32 capture)
{
    if (capture != capture_number_ || !recording() || pausing() || movie_count_ > count + 1)
        return;
    const double recorded = session_ ? session_->movieFileOutput().recordedDuration() : 0;
    if (movie_frames_ > frames + 1 && recorded > kShortestRecordedPart)
        return;
    handleVideoNotRecevied();
}

void Recorder_WX::handleVideoNotRecevied()
{
    if (session_) {
        std::lock_guard outputGuard(outputLock_);
        std::lock_guard guard(recorderLock_);
        // The next picture starts the next part, numbered on from the last one begun.
        stopOutputDroppingUnmadeSwitch();
        start_recording_ = true;
    }
    processErrorLevel(kNoVideoErrorLevel);
    checkVideoFrames(kFramesCheckSeconds);
}

void Recorder_WX::checkVideoSamples(double seconds)
{
    if (checkVideoSamplesTimer_)
        return;
    const UInt64 hostTime = sampleHostTime_;
    checkVideoSamplesTimer_ = retainedCaptureTimer(seconds, false, [this, hostTime](NSTimer*) { checkVideoSampleReceived(hostTime); });
}

void Recorder_WX::checkVideoSampleReceived(UInt64 hostTime)
{
    releaseCaptureTimer(checkVideoSamplesTimer_);
    const bool has = recording() || !deviceToCheckVideoFrames() || sampleHostTime_ != hostTime;
    if (has != videoHasSampleBuffer_) {
        videoHasSampleBuffer_ = has;
        showState();
    }
    checkVideoSamples(kSamplesCheckSeconds);
}
