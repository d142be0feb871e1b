#include "capture/recorder_manager.h"

#include "capture/capture_timers.h"
#include "capture/export_settings.h"
#include "core/files/file_paths.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/string.h"
#include "platform/toolbox/files.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

using platform::media::CaptureDeviceFormat;
using platform::media::CaptureError;
using platform::media::CaptureFrameRate;
using platform::media::CaptureSession;
using platform::media::CaptureSource;

namespace {

bool sameDevice(const ZBRecorderManager::Device& a, const ZBRecorderManager::Device& b)
{
    return a.source.format == b.source.format && a.source.device == b.source.device;
}

bool listed(const std::vector<ZBRecorderManager::Device>& devices, const ZBRecorderManager::Device& device)
{
    return std::any_of(devices.begin(), devices.end(), [&](const auto& each) { return sameDevice(each, device); });
}

bool sameRate(CaptureFrameRate a, CaptureFrameRate b)
{
    return SInt64(a.num) * b.den == SInt64(b.num) * a.den;
}

// FFmpeg's pixel format name of a video4linux2 four-character code, empty for the driver's default.
std::string inputFormatOf(const std::string& fourCharacterCode)
{
    if (fourCharacterCode == "MJPG" || fourCharacterCode == "JPEG")
        return "mjpeg";
    if (fourCharacterCode == "YUYV")
        return "yuyv422";
    if (fourCharacterCode == "H264")
        return "h264";
    return {};
}

std::string documentsFolder()
{
    FSRef documents{};
    if (FSFindFolder(kOnAppropriateDisk, kDocumentsFolderType, kCreateFolder, &documents) != noErr)
        return {};
    NSString* path = FILE__Copy_FSRef_to_NSString(&documents);
    return path ? CFStringToUTF8(path) : std::string();
}

}  // namespace

CaptureSource sourceWithFormat(const CaptureSource& source, const std::optional<CaptureDeviceFormat>& format,
                               const std::optional<CaptureFrameRate>& rate)
{
    CaptureSource result = source;
    if (source.format != "video4linux2" || !format)
        return result;
    std::erase_if(result.options, [](const auto& option) {
        return option.first == "video_size" || option.first == "framerate" || option.first == "input_format";
    });
    if (format->width > 0 && format->height > 0)
        result.options.emplace_back("video_size", std::to_string(format->width) + "x" + std::to_string(format->height));
    if (rate && rate->num > 0 && rate->den > 0)
        result.options.emplace_back("framerate", std::to_string(rate->num) + "/" + std::to_string(rate->den));
    if (const std::string inputFormat = inputFormatOf(format->pixelFormat); !inputFormat.empty())
        result.options.emplace_back("input_format", inputFormat);
    return result;
}

ZBRecorderManager& ZBRecorderManager::defaultManager()
{
    static ZBRecorderManager* shared = new ZBRecorderManager;   // lives as long as the program
    return *shared;
}

ZBRecorderManager::ZBRecorderManager() : deviceProvider_(platform::media::CaptureDevices) {}

ZBRecorderManager::~ZBRecorderManager()
{
    alive_.reset();
    delegate_ = nullptr;
    clearTimers();
    assetWriterManager_.reset();
    session_.reset();
}

void ZBRecorderManager::setDeviceProvider(DeviceProvider provider)
{
    deviceProvider_ = provider ? std::move(provider) : DeviceProvider(platform::media::CaptureDevices);
}

bool ZBRecorderManager::setupSession(const std::string& outputURL, const Device* videoDevice, const Device* audioDevice)
{
    refreshDevices();
    outputURL_ = outputURL.empty() ? uniqueOutputURLWithExtension(movieParts ? "TLcodes" : "mov") : outputURL;
    selectedVideo_.reset();
    selectedAudio_.reset();
    videoFormat_.reset();
    frameRate_.reset();
    if (videoDevice)
        selectedVideo_ = *videoDevice;
    else if (!videoDevices_.empty())
        selectedVideo_ = videoDevices_.front();
    if (audioDevice && !selectedVideoDeviceProvidesAudio())
        selectedAudio_ = *audioDevice;
    commitConfiguration(selectedVideoDevice());
    if (!deviceWatch_)
        deviceWatch_ = std::make_unique<platform::FileWatch>("/dev", [this] { devicesChanged(); });
    return true;
}

void ZBRecorderManager::startRunning()
{
    if (session_ && !session_->isRunning() && (selectedVideo_ || selectedAudio_))
        session_->startRunning();
}

bool ZBRecorderManager::isRunning() const
{
    return session_ && session_->isRunning();
}

void ZBRecorderManager::stopSession()
{
    clearTimers();
    if (session_)
        session_->stopRunning();
    deviceWatch_.reset();
    selectedVideo_.reset();
    selectedAudio_.reset();
    videoDevices_.clear();
    audioDevices_.clear();
    assetWriterManager_.reset();
    session_.reset();
    audioSampleRate_ = 0;
    if (endLinePending_.exchange(false))   // the writer went away before its recording finished
        logCaptureEnded();
}

void ZBRecorderManager::devicesChanged()
{
    if (!session_)
        return;
    std::vector<Device> before = videoDevices_;
    before.insert(before.end(), audioDevices_.begin(), audioDevices_.end());
    refreshDevices();
    std::vector<Device> after = videoDevices_;
    after.insert(after.end(), audioDevices_.begin(), audioDevices_.end());
    if (!delegate_)
        return;
    for (const Device& device : after)
        if (!listed(before, device))
            delegate_->recorderManager_deviceConnected(this, device);
    for (const Device& device : before)
        if (!listed(after, device))
            delegate_->recorderManager_deviceDisconnected(this, device);
}

void ZBRecorderManager::refreshDevices()
{
    std::vector<Device> cameras, muxed, sound;
    for (Device& device : deviceProvider_()) {
        if (device.hasVideo)
            (device.hasAudio ? muxed : cameras).push_back(std::move(device));
        else if (device.hasAudio)
            sound.push_back(std::move(device));
    }
    cameras.insert(cameras.end(), std::make_move_iterator(muxed.begin()), std::make_move_iterator(muxed.end()));
    videoDevices_ = std::move(cameras);
    audioDevices_ = std::move(sound);
    const bool videoGone = selectedVideo_ && !listed(videoDevices_, *selectedVideo_);
    const bool audioGone = selectedAudio_ && !listed(audioDevices_, *selectedAudio_);
    if (!videoGone && !audioGone)
        return;
    if (videoGone)
        selectedVideo_.reset();
    if (audioGone)
        selectedAudio_.reset();
    if (session_ && !isRecording())
        commitConfiguration(nullptr);
}

UInt32 ZBRecorderManager::cameraCount() const
{
    return static_cast<UInt32>(std::count_if(videoDevices_.begin(), videoDevices_.end(),
                                             [](const Device& device) { return !device.hasAudio; }));
}

bool ZBRecorderManager::selectedVideoDeviceProvidesAudio() const
{
    return selectedVideo_ && selectedVideo_->hasAudio;
}

bool ZBRecorderManager::devicesMayChange()
{
    if (!isRecording())
        return true;
    failed("The capture devices cannot change while recording.");
    return false;
}

void ZBRecorderManager::setSelectedVideoDevice(const Device* device)
{
    if (!devicesMayChange())
        return;
    selectedVideo_.reset();
    if (device)
        selectedVideo_ = *device;
    videoFormat_.reset();
    frameRate_.reset();
    if (selectedVideoDeviceProvidesAudio())
        selectedAudio_.reset();
    commitConfiguration(device);
}

void ZBRecorderManager::setSelectedAudioDevice(const Device* device)
{
    if (!devicesMayChange())
        return;
    selectedAudio_.reset();
    audioFormat_.reset();
    if (device && !selectedVideoDeviceProvidesAudio())
        selectedAudio_ = *device;
    commitConfiguration(device);
}

std::vector<CaptureDeviceFormat> ZBRecorderManager::videoDeviceFormats() const
{
    return selectedVideo_ ? platform::media::CaptureDeviceFormats(selectedVideo_->source) : std::vector<CaptureDeviceFormat>();
}

void ZBRecorderManager::setVideoDeviceFormat(const CaptureDeviceFormat& format)
{
    if (!selectedVideo_ || !devicesMayChange())
        return;
    videoFormat_ = format;
    if (frameRate_ && std::none_of(format.frameRates.begin(), format.frameRates.end(),
                                   [&](CaptureFrameRate each) { return sameRate(each, *frameRate_); }))
        frameRate_.reset();
    commitConfiguration(selectedVideoDevice());
}

void ZBRecorderManager::setFrameRateRange(CaptureFrameRate rate)
{
    if (!videoFormat_ || std::none_of(videoFormat_->frameRates.begin(), videoFormat_->frameRates.end(),
                                      [&](CaptureFrameRate each) { return sameRate(each, rate); }))
        return;
    if (!devicesMayChange())
        return;
    frameRate_ = rate;
    commitConfiguration(selectedVideoDevice());
}

std::vector<CaptureDeviceFormat> ZBRecorderManager::audioDeviceFormats() const
{
    return selectedAudio_ ? platform::media::CaptureDeviceFormats(selectedAudio_->source) : std::vector<CaptureDeviceFormat>();
}

void ZBRecorderManager::setAudioDeviceFormat(const CaptureDeviceFormat& format)
{
    if (selectedAudio_ && devicesMayChange())
        audioFormat_ = format;   // a sound input delivers its one format: nothing to reopen
}

bool ZBRecorderManager::isInterlacedVideoFeed() const
{
    return videoFormat_ && videoFormat_->fieldCount == 2;
}

bool ZBRecorderManager::compressionSupportsInterlace() const
{
    const CFDictionaryRef settings = videoExportSettings(0);
    const CFTypeRef codec = settings ? CFDictionaryGetValue(settings, AVVideoCodecKey) : nullptr;
    return !codec || CFEqual(codec, AVVideoCodecH264);
}

SInt32 ZBRecorderManager::interlace() const
{
    return isInterlacedVideoFeed() && compressionSupportsInterlace() ? fieldMode_ : 3;
}

void ZBRecorderManager::setInterlace(SInt32 fieldMode)
{
    if (!isInterlacedVideoFeed() || !compressionSupportsInterlace() || fieldMode < 0 || fieldMode > 3)
        return;
    fieldMode_ = fieldMode;
    if (session_)
        session_->movieFileOutput().setCompression(writerCompression());
}

platform::media::CaptureCompression ZBRecorderManager::writerCompression() const
{
    platform::media::CaptureCompression compression = compression_;
    compression.fieldMode = isInterlacedVideoFeed() ? interlace() : 0;
    return compression;
}

void ZBRecorderManager::commitConfiguration(const Device* changed)
{
    if (delegate_)
        delegate_->recorderManager_deviceConfigurationWillChange(this, changed);
    const bool wasRunning = isRunning();
    assetWriterManager_.reset();
    session_.reset();
    session_ = std::make_unique<CaptureSession>();
    std::string error;
    if (selectedVideo_ && !session_->addInput(sourceWithFormat(selectedVideo_->source, videoFormat_, frameRate_), &error)) {
        failed(selectedVideo_->name + ": " + error);
        selectedVideo_.reset();
    }
    if (selectedAudio_ && !session_->addInput(selectedAudio_->source, &error)) {
        failed(selectedAudio_->name + ": " + error);
        selectedAudio_.reset();
    }
    session_->movieFileOutput().setCompression(writerCompression());
    assetWriterManager_ = std::make_unique<ZBRecorderAssetWritersManager>(*session_, outputURL_);
    assetWriterManager_->setDelegate(this);
    preview_.reset();
    audioPreviewOutput_.reset();
    audioSampleRate_ = 0;
    assetWriterManager_->setSampleObserver([this](const platform::media::CaptureSample& sample) {
        if (sample.mediaType == platform::media::CaptureMediaType::Audio && sample.sampleRate > 0)
            audioSampleRate_ = sample.sampleRate;
        preview_.take(sample);
        audioPreviewOutput_.take(sample);
        if (sample.mediaType == platform::media::CaptureMediaType::Video)
            answerFrameBlack(sample);
    });
    assetWriterManager_->setMoviePartDuration(moviePartDuration_);
    assetWriterManager_->setMinimumMoviePartDuration(minimumMoviePartDuration_);
    if (wasRunning && (selectedVideo_ || selectedAudio_))
        session_->startRunning();
    std::optional<Device> device;
    if (changed)
        device = *changed;
    dispatch_async_main([this, alive = std::weak_ptr<bool>(alive_), device] {
        if (alive.lock() && delegate_)
            delegate_->recorderManager_deviceConfigurationDidChange(this, device ? &*device : nullptr);
    });
}

void ZBRecorderManager::failed(const std::string& description)
{
    if (delegate_)
        delegate_->recorderManager_didFailWithError(this, CaptureError{0, description});
}

// Recording.

void ZBRecorderManager::beginRecording()
{
    if (!assetWriterManager_)
        return;
    ++recordingGeneration_;
    startRunning();
    assetWriterManager_->startRecordingWithOrientation(orientation);
}

void ZBRecorderManager::startRecording()
{
    logStartCapture();
    cancelRecordingDelay();
    beginRecording();
}

void ZBRecorderManager::stopRecording()
{
    cancelRecordingDelay();
    releaseCaptureTimer(stopTimer_);
    releaseCaptureTimer(updateTimer_);
    endRecordingTime_.reset();
    endLinePending_ = true;
    if (assetWriterManager_)
        assetWriterManager_->stopRecording();
    // A recording that finished with the stop, or before it, is told of no finish to come.
    if (!isRecording() && endLinePending_.exchange(false))
        logCaptureEnded();
}

// The finish of a stopped recording comes from the writer's threads: its line is written on the
// main queue. The part being written when the stop was asked may still gain a picture, or be
// dropped as empty, until then.
void ZBRecorderManager::logCaptureEndedOnceFinished()
{
    if (!endLinePending_.exchange(false))
        return;
    dispatch_async_main([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock())
            logCaptureEnded();
    });
}

void ZBRecorderManager::startRecordingWithDelay(UInt32 delay, UInt32 duration)
{
    cancelRecordingDelay();
    const double now = platform::clock().wallSecondsSince1970();
    if (delay != 0)
        startRecordingTime_ = now + delay;
    endRecordingTime_ = now + delay + duration;
    recordTimer_ = retainedCaptureTimer(delay, false, [this, duration](NSTimer*) {
        startRecordingTime_.reset();
        releaseCaptureTimer(recordTimer_);
        beginRecording();
        const UInt64 generation = recordingGeneration_;
        releaseCaptureTimer(stopTimer_);
        stopTimer_ = retainedCaptureTimer(duration, false, [this, generation](NSTimer*) {
            releaseCaptureTimer(stopTimer_);
            if (generation != recordingGeneration_)
                return;   // that recording ended already and another began
            endRecordingTime_.reset();
            if (assetWriterManager_)
                assetWriterManager_->stopRecording();
        });
    });
}

void ZBRecorderManager::cancelRecordingDelay()
{
    if (!recordTimer_)
        return;   // a timed recording that has begun keeps its stop
    startRecordingTime_.reset();
    endRecordingTime_.reset();
    releaseCaptureTimer(recordTimer_);
}

void ZBRecorderManager::clearTimers()
{
    releaseCaptureTimer(recordTimer_);
    releaseCaptureTimer(stopTimer_);
    releaseCaptureTimer(updateTimer_);
    startRecordingTime_.reset();
    endRecordingTime_.reset();
}

bool ZBRecorderManager::isRecording() const
{
    return assetWriterManager_ && assetWriterManager_->isRecording();
}

bool ZBRecorderManager::isPaused() const
{
    return assetWriterManager_ && assetWriterManager_->isPaused();
}

void ZBRecorderManager::setPause(bool pause)
{
    if (assetWriterManager_)
        assetWriterManager_->setPause(pause);
}

bool ZBRecorderManager::canPauseOrResumeRecording() const
{
    return assetWriterManager_ && assetWriterManager_->canPauseOrResumeRecording();
}

void ZBRecorderManager::update()
{
    if (assetWriterManager_)
        assetWriterManager_->update();
}

bool ZBRecorderManager::updateWithDelay(double delay)
{
    if (!assetWriterManager_ || moviePartDuration_ <= 0 || !isRecording() || isPaused())
        return false;
    if (delay <= 0) {
        releaseCaptureTimer(updateTimer_);
        update();
        return true;
    }
    if (updateTimer_)
        return false;
    updateTimer_ = retainedCaptureTimer(delay, false, [this](NSTimer*) {
        releaseCaptureTimer(updateTimer_);
        update();
    });
    return updateTimer_ != nullptr;
}

bool ZBRecorderManager::updateAtMinimumDuration()
{
    return assetWriterManager_ && assetWriterManager_->updateAtMinimumDuration();
}

void ZBRecorderManager::updatePreviousMoviePartDuration(SInt64 duration)
{
    if (assetWriterManager_)
        assetWriterManager_->updatePreviousMoviePartDuration(duration);
}

SInt64 ZBRecorderManager::recordedDuration() const
{
    return assetWriterManager_ ? assetWriterManager_->recordedDuration() : 0;
}

UInt32 ZBRecorderManager::droppedSamples() const
{
    return assetWriterManager_ ? assetWriterManager_->droppedSamples() : 0;
}

void ZBRecorderManager::setMoviePartDuration(double seconds)
{
    moviePartDuration_ = seconds;
    if (assetWriterManager_)
        assetWriterManager_->setMoviePartDuration(seconds);
}

void ZBRecorderManager::setMinimumMoviePartDuration(double seconds)
{
    minimumMoviePartDuration_ = seconds;
    if (assetWriterManager_)
        assetWriterManager_->setMinimumMoviePartDuration(seconds);
}

std::string ZBRecorderManager::uniqueOutputURLWithExtension(const std::string& extension)
{
    const std::time_t now = static_cast<std::time_t>(platform::clock().wallSecondsSince1970());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // Two recordings within one second get different names: the later one is numbered.
    const std::filesystem::path folder = documentsFolder();
    std::filesystem::path path = folder / ("output_" + std::string(stamp) + "." + extension);
    for (int number = 2; std::filesystem::exists(path); ++number)
        path = folder / ("output_" + std::string(stamp) + "_" + std::to_string(number) + "." + extension);
    return path.string();
}

// The writer's events, forwarded on the thread that reports them.

// The writer keeps the output of its making; the folder follows the output of this recording.
std::string ZBRecorderManager::recorderAssetWritersManager_moviePartsFolder_index(ZBRecorderAssetWritersManager*,
                                                                                const std::string&, UInt32 index)
{
    const std::string output = outputURL_;
    return delegate_ ? delegate_->recorderManager_moviePartsFolder_index(this, output, index) : output;
}

std::string ZBRecorderManager::recorderAssetWritersManager_filenameForMoviePartIndex_folder_index(
    ZBRecorderAssetWritersManager*, UInt32 number, const std::string& folder, UInt32 index)
{
    return delegate_ ? delegate_->recorderManager_filenameForMoviePartIndex_folder_index(this, number, folder, index) : std::string();
}

void ZBRecorderManager::recorderAssetWritersManagerRecordingDidBegin(ZBRecorderAssetWritersManager*)
{
    if (delegate_)
        delegate_->recorderManagerRecordingBegan(this);
}

void ZBRecorderManager::recorderAssetWritersManagerRecordingDidFinish(ZBRecorderAssetWritersManager*)
{
    if (delegate_)
        delegate_->recorderManagerRecordingFinished(this);
    logCaptureEndedOnceFinished();
}

void ZBRecorderManager::recorderAssetWritersManagerPausingCompleted(ZBRecorderAssetWritersManager*)
{
    if (delegate_)
        delegate_->recorderManagerPausingCompleted(this);
}

void ZBRecorderManager::recorderAssetWritersManagerResumingCompleted(ZBRecorderAssetWritersManager*)
{
    if (delegate_)
        delegate_->recorderManagerResumingCompleted(this);
}

void ZBRecorderManager::recorderAssetWritersManagerWillUpdate(ZBRecorderAssetWritersManager*)
{
    if (delegate_)
        delegate_->recorderManagerWillUpdate(this);
}

void ZBRecorderManager::recorderAssetWritersManager_didFailWithError(ZBRecorderAssetWritersManager*, const CaptureError& error)
{
    if (delegate_)
        delegate_->recorderManager_didFailWithError(this, error);
}

void ZBRecorderManager::recorderAssetWritersManager_didFailWithDescription_recoverySuggestion(ZBRecorderAssetWritersManager*,
                                                                                         const std::string& description,
                                                                                         const std::string& suggestion)
{
    if (delegate_)
        delegate_->recorderManager_didFailWithDescription_recoverySuggestion(this, description, suggestion);
}

void ZBRecorderManager::recorderAssetWritersManager_moviePartURL_hasMissingSamples_count_forDuration_atMovieFrame(
    ZBRecorderAssetWritersManager*, const std::string& path, UInt32 missing, UInt32 count, SInt64 duration, UInt32 frame)
{
    if (delegate_)
        delegate_->recorderManager_moviePartURL_hasMissingSamples_count_forDuration_atMovieFrame(this, path, missing, count,
                                                                                                   duration, frame);
    std::lock_guard lock(droppedSampleLock_);
    if (droppedSampleDelegate_)
        droppedSampleDelegate_->recorderManager_captureOutput_hasMissingSamples_count_duration(
            this, missing, count, static_cast<double>(duration) / platform::media::kCaptureTimeScale);
}

void ZBRecorderManager::setDroppedSampleDelegate(ZBRecorderDroppedSampleDelegate* delegate)
{
    std::lock_guard lock(droppedSampleLock_);
    droppedSampleDelegate_ = delegate;
}

ZBRecorderDroppedSampleDelegate* ZBRecorderManager::droppedSampleDelegate() const
{
    std::lock_guard lock(droppedSampleLock_);
    return droppedSampleDelegate_;
}

void ZBRecorderManager::recorderAssetWritersManager_moviePartDidComplete_forIndex_startTimeIntervalSinceReferenceDate_moviePartNumber(
    ZBRecorderAssetWritersManager* manager, const std::string& path, UInt32 index, double start, UInt32 number)
{
    if (manager == assetWriterManager_.get() && delegate_)
        delegate_->recorderManager_finishedMoviePart_index_startTimeIntervalSinceReferenceDate_moviePartNumber(this, path, index,
                                                                                                               start, number);
}

ZBRecorderAudioSettings fixedAudioSettings(const ZBRecorderAudioSettings& settings, UInt32 sampleSettingsChannels,
                                           const ZBExportAudio& audio)
{
    ZBRecorderAudioSettings fixed = settings;
    const UInt32 codec = fixed.formatID.value_or(platform::media::fourCharacterID("aac "));
    fixed.formatID = codec;
    const UInt32 deviceChannels = settings.numberOfChannels   ? settings.numberOfChannels
                                  : sampleSettingsChannels ? sampleSettingsChannels
                                                           : 2;
    const UInt32 channels = audio.bestNumberOfChannelsWithCodec(codec, deviceChannels);
    if (channels != 0)
        fixed.numberOfChannels = channels;
    const double wanted = settings.encoderBitRate != 0
                              ? settings.encoderBitRate
                              : channels * settings.encoderBitRatePerChannel.value_or(64000);
    fixed.encoderBitRate = audio.bestAudioEncodeBitRateWithCodec(codec, wanted);
    fixed.encoderBitRatePerChannel.reset();
    fixed.channelLayout = audio.bestAudioEncodeChannelLayoutsWithCodec(codec, channels);
    fixed.encoderAudioQuality.reset();
    return fixed;
}

namespace {

// The whole number under the key of the dictionary; none when absent or not a number.
std::optional<SInt64> numberOf(CFDictionaryRef dictionary, CFStringRef key)
{
    const CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    SInt64 number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &number))
        return std::nullopt;
    return number;
}

CFDictionaryRef settingsAt(const std::map<UInt32, CFRef<CFDictionaryRef>>& settings, UInt32 index)
{
    const auto found = settings.find(index);
    return found == settings.end() ? nullptr : found->second.get();
}

}  // namespace

void ZBRecorderManager::setVideoExportSettings(CFDictionaryRef settings, UInt32 index)
{
    videoExportSettings_[index] = CFRef<CFDictionaryRef>::retain(settings);
    if (index != 0)
        return;
    const CFTypeRef properties = settings ? CFDictionaryGetValue(settings, AVVideoCompressionPropertiesKey) : nullptr;
    const std::optional<SInt64> interval =
        properties && CFGetTypeID(properties) == CFDictionaryGetTypeID()
            ? numberOf(static_cast<CFDictionaryRef>(properties), AVVideoMaxKeyFrameIntervalKey)
            : std::nullopt;
    compression_.keyFrameInterval = interval && *interval > 0 ? static_cast<SInt32>(*interval) : 0;
    if (session_)
        session_->movieFileOutput().setCompression(writerCompression());
}

void ZBRecorderManager::setAudioExportSettings(CFDictionaryRef settings, UInt32 index)
{
    audioExportSettings_[index] = CFRef<CFDictionaryRef>::retain(settings);
    if (index != 0)
        return;
    const std::optional<SInt64> total = numberOf(settings, AVEncoderBitRateKey);
    const std::optional<SInt64> perChannel = numberOf(settings, AVEncoderBitRatePerChannelKey);
    const SInt64 channels = numberOf(settings, AVNumberOfChannelsKey).value_or(2);
    SInt64 bitRate = platform::media::CaptureCompression().audioBitRate;
    if (total && *total > 0)
        bitRate = *total;
    else if (perChannel && *perChannel > 0)
        bitRate = *perChannel * std::max<SInt64>(channels, 1);
    compression_.audioBitRate = static_cast<SInt32>(bitRate);
    if (session_)
        session_->movieFileOutput().setCompression(writerCompression());
}

CFDictionaryRef ZBRecorderManager::videoExportSettings(UInt32 index) const
{
    return settingsAt(videoExportSettings_, index);
}

CFDictionaryRef ZBRecorderManager::audioExportSettings(UInt32 index) const
{
    return settingsAt(audioExportSettings_, index);
}

void ZBRecorderManager::isFrameBlack(std::function<void(bool black)> completion)
{
    std::lock_guard lock(frameBlackLock_);
    frameBlackFinishBlock_ = std::move(completion);
}

void ZBRecorderManager::answerFrameBlack(const platform::media::CaptureSample& sample)
{
    std::function<void(bool)> completion;
    {
        std::lock_guard lock(frameBlackLock_);
        completion.swap(frameBlackFinishBlock_);
    }
    if (completion)
        completion(platform::media::CaptureSampleIsBlack(sample));
}
