// The older recorder's information display: the sound level meter, the bar of how much of the disk
// the movie will take, the formats of the devices, the information update with its automatic part
// change, and the 19-hour limit of a capture.
#include "capture/older/recorder_wx.h"

#include "core/text/translation.h"
#include "platform/cf/clock.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/string.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kMeterFullScale = 20;
constexpr float kAbsentLevel = -10000;   // a level at or below this is a silent or absent channel
constexpr double kMinimumInformationInterval = 0.6;

std::string displayText(CFStringRef english, CFStringRef comment)
{
    return CFStringToUTF8(static_cast<CFStringRef>(KQTranslate(english, comment)));
}

}  // namespace

double recorderAudioMeterValue(const std::vector<float>& levels)
{
    double sum = 0;
    int counted = 0;
    for (float level : levels)
        if (level > kAbsentLevel) {
            sum += level;
            ++counted;
        }
    return counted ? kMeterFullScale * std::pow(10.0, sum / counted / 20) : 0;
}

double recorderSavingPercent(UInt64 movieSize, UInt64 freeSpace)
{
    return freeSpace == 0 ? 100 : static_cast<double>(movieSize) / (static_cast<double>(movieSize) + freeSpace) * 100;
}

void Recorder_WX::announceChanges(std::initializer_list<CFStringRef> keys)
{
    for (CFStringRef key : keys) {
        willChangeValueForKey(this, key);
        didChangeValueForKey(this, key);
    }
}

bool Recorder_WX::hasSoundConnection() const
{
    return selectedAudio_.has_value() || selectedVideoDeviceProvidesAudio();
}

platform::media::CaptureAudioPreviewOutput* Recorder_WX::my_audioPreviewOutput()
{
    if (recorderRefusedOffMainThread("my_audioPreviewOutput"))
        return nullptr;
    return audioPreviewOutput_.get();
}

void Recorder_WX::updateAudioLevels()
{
    if (!audioLevelMeter_)
        return;
    audioLevelMeter_->setHidden(!hasSoundConnection());
    audioLevelMeter_->setDoubleValue(hasSoundConnection() ? recorderAudioMeterValue(preview_.averagePowerLevels()) : 0);
}

std::string Recorder_WX::videoFormatSummary() const
{
    if (!selectedVideo_)
        return displayText(CFSTR("No video device"), CFSTR(""));
    char summary[96];
    std::snprintf(summary, sizeof summary, "%d x %d, %.2f fps ", static_cast<int>(videoWidth_), static_cast<int>(videoHeight_),
                  current_frames_per_second_.load());
    return displayText(CFSTR("Video: "), CFSTR("")) + summary;
}

std::string Recorder_WX::audioFormatSummary() const
{
    if (!selectedAudio_)
        return displayText(CFSTR("None or mixed with video (muxed device)"),
                           CFSTR("This is describing that there is no audio from a camera or it is a muxed device (camera that "
                                 "supplies video and audio)."));
    char summary[96];
    std::snprintf(summary, sizeof summary, "%d Hz, %d channels ", static_cast<int>(audioSampleRate_), static_cast<int>(audioChannels_));
    return displayText(CFSTR("Audio: "), CFSTR("")) + summary;
}

std::string Recorder_WX::mediaFormatSummary() const
{
    std::string summary;
    if (selectedVideo_)
        summary = videoFormatSummary();
    if (selectedAudio_)
        summary += audioFormatSummary();
    return summary;
}

void Recorder_WX::updateInfo()
{
    if (save_capture_info_file_)
        save_capture_info();   // a failure to write is told by the writing
    if (session_ && session_->movieFileOutput().isRecording() && movie_started_) {
        const double now = platform::clock().uptimeSeconds();
        if (now - last_updateInfo_ <= kMinimumInformationInterval)
            return;
        last_updateInfo_ = now;
        const double captured = movie_time();
        if (captured > 0) {
            announceChanges({CFSTR("movie_time_left_description")});
            if (progress_saving_)
                progress_saving_->setDoubleValue(recorderSavingPercent(movie_size(), free_space()));
            announceChanges({CFSTR("movie_size_description"), CFSTR("movie_size_small_description"),
                             CFSTR("free_space_description"), CFSTR("free_space_small_description"),
                             CFSTR("movie_time_description"), CFSTR("total_maximum_movie_time_description"),
                             CFSTR("data_rate_description"), CFSTR("data_rate_small_description"), CFSTR("fps"),
                             CFSTR("current_fps_description"), CFSTR("can_update")});
            const double after = auto_update();
            if (after > 0 && currentPartDuration() >= after && can_update())
                update_movie();
            stopIfTooLong(captured);
        }
    }
    if (isTimer_Moving())
        announceChanges({CFSTR("time_code_description"), CFSTR("time_code_small_description")});
    bounds_changed();
    showState();
}

void Recorder_WX::stopIfTooLong(double captureSeconds)
{
    if (captureSeconds <= kMaximumCaptureSeconds || stoppedTooLong_ || !recording())
        return;
    stoppedTooLong_ = true;
    setRecording(false);
    platform::Alert message;
    message.messageText = displayText(CFSTR("Capture stopped because the movie is too long"), CFSTR("Alert"));
    message.informativeText = displayText(CFSTR("Capture is limited to 19 hours"), CFSTR("Alert description"));
    platform::prompts().runAlert(message);
}
