#include "capture/ip/segment_converter.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/media/segment_conversion.h"

KQAAPLConverter::KQAAPLConverter(std::string inputURL, std::string outputURL, CompletionBlock completion, FailureBlock failure)
    : inputURL_(std::move(inputURL)), outputURL_(std::move(outputURL)), completionBlock_(std::move(completion)),
      failureBlock_(std::move(failure))
{
}

KQAAPLConverter::~KQAAPLConverter()
{
    cancelled_ = true;
    alive_.reset();
    if (thread_.joinable())
        thread_.join();
}

void KQAAPLConverter::startProgressSheet()
{
    if (thread_.joinable())
        return;
    writingSamples_ = true;
    thread_ = std::thread([this] { convert(); });
}

void KQAAPLConverter::convert()
{
    platform::media::ExportSettings settings = KQIPCapturePreset::exportSettingsForPreset("");
    if (videoSettings_) {
        settings.width = videoSettings_->width;
        settings.height = videoSettings_->height;
        settings.videoBitRate = videoSettings_->averageBitRate;
        settings.keyFrameInterval = videoSettings_->maxKeyFrameInterval;
    } else {
        settings.width = settings.height = 0;
        settings.videoBitRate = 0;
    }
    if (audioSettings_) {
        settings.soundBitRate = audioSettings_->bitRate;
        settings.sampleRate = audioSettings_->sampleRate;
        settings.channels = audioSettings_->channels;
    }
    const OSErr result = cancelled_ ? platform::media::flattenCancelledErr
                                    : platform::media::ConvertSegmentToMovie(inputURL_, outputURL_, settings, [this](double) { return !cancelled_; });
    const bool failed = result != noErr && !cancelled_;
    dispatch_async_main([this, alive = std::weak_ptr<bool>(alive_), result, failed] {
        if (!alive.lock())
            return;
        if (failed && failureBlock_)
            failureBlock_(result);
        writingSamples_ = false;
        if (completionBlock_)
            completionBlock_();
    });
}
