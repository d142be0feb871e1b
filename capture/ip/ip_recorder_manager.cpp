#include "capture/ip/ip_recorder_manager.h"

#include "capture/ip/ip_alerts.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/media/capture/ip_stream_recorder.h"
#include "platform/saving/replacement_file.h"

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMovieDataFolder = "MOVIE DATA folder";
constexpr const char* kPlaylistName = "stream.m3u8";
constexpr double kConnectionTimeout = 10.0;
constexpr auto kScanInterval = std::chrono::seconds(1);

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string numbered(const char* format, SInt32 number)
{
    char name[64];
    std::snprintf(name, sizeof name, format, static_cast<int>(number));
    return name;
}

// A folder of our own for the segments: 0700, under the user's runtime folder when there is one.
std::string makeSegmentFolder()
{
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    if (!base || !*base)
        base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quillmatch-ipcapture-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

platform::media::IPRecorderConfiguration recordingOptions()
{
    platform::media::IPRecorderConfiguration options;
    const bool udp = NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("IPCaptureUDPEnabled"));
    options.inputOptions["rtsp_transport"] = udp ? "udp" : "tcp";
    options.outputOptions["hls_time"] = "5";
    options.outputOptions["hls_list_size"] = "0";
    return options;
}

// The alert of a recorder error: title and informative text.
std::pair<std::string, std::string> errorAlertTexts(int code)
{
    const char* network = "Please verify that the computer is connected to the network and the IP address is correct.";
    switch (code) {
    case platform::media::kIPErrorTimeout: return {"Connection timeout.", network};
    case platform::media::kIPErrorNetworkUnreachable:
        return {"Network is unreachable.", "Please verify that the computer is connected to the network."};
    case platform::media::kIPErrorUnauthorized:
        return {"Connection failed.", "Please verify that the IP address, username and password are correct."};
    case platform::media::kIPErrorConnectionRefused:
        return {"Connection failed.", "Please verify that the IP address and Port number are correct."};
    default: break;
    }
    const std::string title = IPCaptureTranslated("Connection Failed (%d).", "Alert");
    char text[256];
    std::snprintf(text, sizeof text, title.c_str(), code);
    return {text, network};
}

}  // namespace

KQIPRecorderManager::KQIPRecorderManager() = default;

KQIPRecorderManager::~KQIPRecorderManager()
{
    alive_.reset();
    stopConvertingTimer();
    recorder_.reset();
    converter_.reset();
    removeSegmentFolder();
}

double KQIPRecorderManager::movieDuration() const
{
    return startSeconds_ > 0 ? nowSeconds() - startSeconds_ : 0;
}

double KQIPRecorderManager::recordedDuration() const
{
    return recorder_ ? recorder_->recordedSeconds() : 0;
}

void KQIPRecorderManager::log(const std::string& line)
{
    if (captureDelegate_)
        captureDelegate_->logLine(line);
}

void KQIPRecorderManager::removeSegmentFolder()
{
    if (segmentFolder_.empty())
        return;
    std::error_code ignored;
    fs::remove_all(segmentFolder_, ignored);
    segmentFolder_.clear();
}

void KQIPRecorderManager::connectToIPFeed()
{
    recorder_.reset();
    removeSegmentFolder();
    captureStatus_ = kIPCaptureConnecting;
    segmentFolder_ = makeSegmentFolder();
    const unsigned generation = ++recorderGeneration_;
    const std::weak_ptr<bool> alive = alive_;
    auto onState = [this, alive, generation](int state) {
        dispatch_async_main([this, alive, generation, state] {
            if (alive.lock() && generation == recorderGeneration_)
                recorderStateChanged(state);
        });
    };
    auto onError = [this, alive, generation](const std::string& error, const std::string& reason, int code) {
        dispatch_async_main([this, alive, generation, error, reason, code] {
            if (alive.lock() && generation == recorderGeneration_)
                recorderFailed(error, reason, code);
        });
    };
    recorder_ = std::make_unique<platform::media::IPStreamRecorder>(recordingOptions(), feedURL_, segmentFolder_, kPlaylistName,
                                                                     onState, onError);
    if (previewView_ && previewEnabled_)
        previewView_->showPicturesOf(*recorder_);
    if (!previewEnabled_)
        recorder_->disablePreview();
    recorder_->setConnectionTimeout(kConnectionTimeout);
    log("Connecting to " + platform::media::redactedURL(feedURL_));
    if (segmentFolder_.empty()) {
        recorderFailed("No folder for the segments", "mkdtemp failed", -errno);
        return;
    }
    recorder_->startPreview();
}

void KQIPRecorderManager::startIPCapturing()
{
    const fs::path folder = fs::path(packageURL_) / kMovieDataFolder;
    std::error_code failure;
    if (fs::is_directory(folder, failure))
        log("Warning:MOVIE DATA folder already existing:" + folder.string());
    else if (!fs::create_directories(folder, failure))
        log("Error:failed to create movie data folder:" + folder.string() + " " + failure.message());
    if (recorder_)
        recorder_->startRecording();
}

void KQIPRecorderManager::stopIPCapturing()
{
    if (recorder_)
        recorder_->stopRecording();
}

void KQIPRecorderManager::disconnectFromIPFeed()
{
    if (recorder_)
        recorder_->disconnect();
    if (captureDelegate_)
        captureDelegate_->disconnectedFromFeed();
}

void KQIPRecorderManager::createNewPackageWithURL(const std::string& path)
{
    packageURL_ = path;
    if (captureDelegate_)
        captureDelegate_->createdPackage();
    startIPCapturing();
}

void KQIPRecorderManager::recorderStateChanged(int state)
{
    log("Recorder state=" + std::to_string(state));
    switch (state) {
    case platform::media::kIPRecorderStreamsKnown:
        currentFramerate_ = recorder_ ? recorder_->currentFramerate() : 0;
        break;
    case platform::media::kIPRecorderRunningState:
        captureStatus_ = kIPCaptureConnected;
        if (captureDelegate_)
            captureDelegate_->connectedToFeed();
        break;
    case platform::media::kIPRecorderRecordingStartedState:
        startSeconds_ = nowSeconds();
        captureStatus_ = kIPCaptureRecording;
        if (captureDelegate_)
            captureDelegate_->startedCapture();
        startConvertingTimer();
        break;
    case platform::media::kIPRecorderRecordingStoppedState:
        captureStatus_ = kIPCaptureStopping;
        break;
    case platform::media::kIPRecorderDisconnectedState:
        if (captureStatus_ == kIPCaptureStopping) {
            captureStatus_ = kIPCaptureFinishing;
            const int written = recorder_ ? recorder_->segmentCount() : 0;
            bool converting = false;
            {
                std::lock_guard lock(mutex_);
                lastMovieIndex_ = written > 0 ? written - 1 : currentConvertingIndex_;
                converting = timer_.joinable();
            }
            if (converting)
                wake_.notify_all();
            else
                completeDisconnectFromFFmpegRecorder();
        } else if (captureStatus_ == kIPCaptureConnected) {
            if (captureDelegate_)
                captureDelegate_->disconnectedFromFeed();
        }
        break;
    case platform::media::kIPRecorderReconnectingState:
        if (captureDelegate_)
            captureDelegate_->feedLost();
        break;
    case platform::media::kIPRecorderReconnectedState:
        if (captureDelegate_)
            captureDelegate_->feedRestored();
        break;
    default: break;
    }
}

void KQIPRecorderManager::recorderFailed(const std::string& error, const std::string& reason, int code)
{
    log("Recorder error: " + platform::media::redactedURL(error) + " errorReason={" + platform::media::redactedURL(reason)
        + "} errorCode=" + std::to_string(code));
    if (captureStatus_ == kIPCaptureRecording)
        stopIPCapturing();
    else
        disconnectFromIPFeed();
    const auto [title, text] = errorAlertTexts(code);
    IPCaptureAlert(title, text);
}

std::string KQIPRecorderManager::segmentPath(SInt32 index) const
{
    return (fs::path(segmentFolder_) / numbered("stream%d.ts", index)).string();
}

std::string KQIPRecorderManager::partPath(SInt32 index) const
{
    return (fs::path(packageURL_) / kMovieDataFolder / numbered("captured movie part %06d.mov", index + 1)).string();
}

void KQIPRecorderManager::startConvertingTimer()
{
    std::lock_guard lock(mutex_);
    if (timer_.joinable())
        return;
    currentConvertingIndex_ = 0;
    timerStop_ = false;
    timer_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!timerStop_) {
            scanSegments();
            wake_.wait_for(lock, kScanInterval);
        }
    });
}

void KQIPRecorderManager::stopConvertingTimer()
{
    {
        std::lock_guard lock(mutex_);
        timerStop_ = true;
    }
    wake_.notify_all();
    if (timer_.joinable() && timer_.get_id() != std::this_thread::get_id())
        timer_.join();
}

// On the worker, with the lock held: starts converting the next finished segment unless one is
// being converted. A segment is finished when the next one exists, or when it is the recording's
// last.
void KQIPRecorderManager::scanSegments()
{
    if (converter_ || finished_)
        return;
    const SInt32 index = currentConvertingIndex_;
    const bool last = index == lastMovieIndex_;
    std::error_code failure;
    if (!last && !fs::exists(segmentPath(index + 1), failure))
        return;
    if (!fs::exists(segmentPath(index), failure)) {
        if (last) {   // nothing was written, or it is gone: the capture finishes all the same
            finished_ = true;
            dispatch_async_main([this, alive = std::weak_ptr<bool>(alive_)] {
                if (alive.lock())
                    completeDisconnectFromFFmpegRecorder();
            });
        }
        return;
    }
    auto error = std::make_shared<OSErr>(noErr);
    const std::weak_ptr<bool> alive = alive_;
    converter_ = std::make_shared<KQAAPLConverter>(
        segmentPath(index), partPath(index),
        [this, alive, index, error] {
            if (alive.lock())
                conversionEnded(index, *error);
        },
        [error](OSErr failed) { *error = failed; });
    const std::string conversionPreset = KQIPCapturePreset::conversionPresetFor(preset_);
    converter_->setVideoSettings(KQIPCapturePreset::videoCompressionsForPreset(conversionPreset));
    converter_->setAudioSettings(KQIPCapturePreset::audioSettings());
    converter_->startProgressSheet();
    currentConvertingIndex_ = index + 1;
}

void KQIPRecorderManager::conversionEnded(SInt32 index, OSErr error)
{
    if (error == noErr) {
        if (captureDelegate_)
            captureDelegate_->updateTimelineWithMovieURL_count_startTimeIntervalSinceReferenceDate(partPath(index), index + 1, 0.0);
    } else {
        log("IP Conversion failed at index = " + std::to_string(index) + " and the error is " + std::to_string(error));
        const fs::path kept = fs::path(packageURL_) / kMovieDataFolder / numbered("unconverted segment %06d.ts", index + 1);
        platform::saving::ReplacementFile copy(kept.string());
        const bool copied = copy.copyFrom(segmentPath(index)) && copy.commit();
        if (captureDelegate_)
            captureDelegate_->conversionFailed(index, copied ? kept.string() : std::string());
    }
    bool final = false;
    {
        std::lock_guard lock(mutex_);
        // The converter is inside this very call: it is let go of once the call has returned.
        dispatch_async_main([done = std::move(converter_)] {});
        final = index == lastMovieIndex_;
        finished_ = finished_ || final;
    }
    wake_.notify_all();
    if (final)
        completeDisconnectFromFFmpegRecorder();
}

void KQIPRecorderManager::completeDisconnectFromFFmpegRecorder()
{
    stopConvertingTimer();
    disconnectFromIPFeed();
    removeSegmentFolder();
    captureStatus_ = kIPCaptureNew;
    if (captureDelegate_)
        captureDelegate_->stoppedCapture();
}
