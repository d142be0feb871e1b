// The recorder manager: the engine of the capture window. One shared manager owns the capture
// session, the lists of cameras and microphones, the selected devices with their formats and frame
// rates, and the movie part writer that records the session. It shows nothing: every event and
// every failure goes to its delegate.
//
// A session reads its devices from the moment it runs, so a change of device, format or frame rate
// makes a new session with the new inputs (and a new part writer), running again if the old one
// ran. While recording the devices stay as they are: a change is refused with a failure.
// While a session exists, devices that come and go (entries of /dev) re-read the lists, and the
// delegate hears of each device connected or disconnected.
// Main thread, except the writer's events, which are forwarded on the thread that reports them.
#pragma once

#include "capture/asset_writers_manager.h"
#include "capture/export_audio.h"
#include "platform/appkit/services/file_watch.h"
#include "platform/cf/dictionary.h"
#include "platform/media/capture/capture_audio_preview.h"
#include "platform/media/capture/capture_formats.h"
#include "platform/media/capture/capture_preview.h"
#include "platform/media/capture/capture_session.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class NSTimer;
class ZBRecorderManager;

// The audio compression settings of an export; a value of 0 or an absent entry is not given.
struct ZBRecorderAudioSettings {
    std::optional<UInt32> formatID;            // AVFormatIDKey
    double sampleRate = 0;                     // AVSampleRateKey
    UInt32 numberOfChannels = 0;               // AVNumberOfChannelsKey
    double encoderBitRate = 0;                 // AVEncoderBitRateKey, in total
    std::optional<double> encoderBitRatePerChannel;       // AVEncoderBitRatePerChannelKey
    std::optional<std::vector<std::uint8_t>> channelLayout;  // AVChannelLayoutKey
    std::optional<int> encoderAudioQuality;    // AVEncoderAudioQualityKey

    bool operator==(const ZBRecorderAudioSettings&) const = default;
};

// The settings fitted to what their encoder accepts: AAC when no format is named; the channel
// count the codec takes best for the device's count (the settings' own, else the sample settings',
// else 2); the offered total bit rate nearest the one asked (the total, else per channel × the
// channels, else 64 kbit/s × the channels); the codec's first layout for the channels; no quality.
ZBRecorderAudioSettings fixedAudioSettings(const ZBRecorderAudioSettings& settings, UInt32 sampleSettingsChannels,
                                           const ZBExportAudio& audio = ZBExportAudio::defaultManager());

// What the manager tells its owner. Only the folder is required.
class ZBRecorderManagerDelegate {
public:
    virtual ~ZBRecorderManagerDelegate() = default;
    // The folder of the movie parts of a recording into outputURL (the writer creates it).
    virtual std::string recorderManager_moviePartsFolder_index(ZBRecorderManager* manager, const std::string& outputURL,
                                                               UInt32 index) = 0;
    // A plain file name for part number n; empty keeps the writer's default name.
    virtual std::string recorderManager_filenameForMoviePartIndex_folder_index(ZBRecorderManager*, UInt32 /*number*/,
                                                                               const std::string& /*folder*/, UInt32 /*index*/)
    {
        return {};
    }
    virtual void recorderManager_didFailWithError(ZBRecorderManager*, const platform::media::CaptureError& /*error*/) {}
    virtual void recorderManager_didFailWithDescription_recoverySuggestion(ZBRecorderManager*, const std::string& /*description*/,
                                                                         const std::string& /*suggestion*/)
    {
    }
    virtual void recorderManagerRecordingBegan(ZBRecorderManager*) {}
    virtual void recorderManager_finishedMoviePart_index_startTimeIntervalSinceReferenceDate_moviePartNumber(
        ZBRecorderManager*, const std::string& /*path*/, UInt32 /*index*/, double /*start*/, UInt32 /*number*/)
    {
    }
    virtual void recorderManagerRecordingFinished(ZBRecorderManager*) {}
    virtual void recorderManagerPausingCompleted(ZBRecorderManager*) {}
    virtual void recorderManagerResumingCompleted(ZBRecorderManager*) {}
    virtual void recorderManagerWillUpdate(ZBRecorderManager*) {}
    // Around a change of device: before the new session is made, and after it, on the main queue.
    virtual void recorderManager_deviceConfigurationWillChange(ZBRecorderManager*, const platform::media::CaptureDeviceInfo*) {}
    virtual void recorderManager_deviceConfigurationDidChange(ZBRecorderManager*, const platform::media::CaptureDeviceInfo*) {}
    // A device came or went while a session exists (main thread), after the lists were re-read.
    virtual void recorderManager_deviceConnected(ZBRecorderManager*, const platform::media::CaptureDeviceInfo&) {}
    virtual void recorderManager_deviceDisconnected(ZBRecorderManager*, const platform::media::CaptureDeviceInfo&) {}
    virtual void recorderManager_moviePartURL_hasMissingSamples_count_forDuration_atMovieFrame(
        ZBRecorderManager*, const std::string& /*path*/, UInt32 /*missing*/, UInt32 /*count*/, SInt64 /*duration*/,
        UInt32 /*frame*/)
    {
    }
};

// Hears of the frames missing from a recording, on the recorder's output thread: missing in this
// report, count in all, time the recording time in seconds.
class ZBRecorderDroppedSampleDelegate {
public:
    virtual ~ZBRecorderDroppedSampleDelegate() = default;
    virtual void recorderManager_captureOutput_hasMissingSamples_count_duration(ZBRecorderManager*, UInt32 missing,
                                                                                  UInt32 count, double time) = 0;
};

class ZBRecorderManager final : private ZBRecorderAssetWritersManagerDelegate {
public:
    using Device = platform::media::CaptureDeviceInfo;
    using DeviceProvider = std::function<std::vector<Device>()>;

    // The shared manager, made on the first call.
    static ZBRecorderManager& defaultManager();

    ZBRecorderManager();
    ~ZBRecorderManager() override;
    ZBRecorderManager(const ZBRecorderManager&) = delete;
    ZBRecorderManager& operator=(const ZBRecorderManager&) = delete;

    // Where the device lists come from: the machine's devices unless a test gives others.
    void setDeviceProvider(DeviceProvider provider);
    void setDelegate(ZBRecorderManagerDelegate* delegate) { delegate_ = delegate; }
    ZBRecorderManagerDelegate* delegate() const { return delegate_; }
    // Not owned; once set to another (or none) it hears no more reports.
    void setDroppedSampleDelegate(ZBRecorderDroppedSampleDelegate* delegate);
    ZBRecorderDroppedSampleDelegate* droppedSampleDelegate() const;

    // Reads the device lists and makes a session with the given devices (the first camera when
    // none is given; no sound device when the camera brings its own sound) and its part writer.
    // An empty output URL becomes uniqueOutputURLWithExtension ("TLcodes" for movie parts, else
    // "mov"). The session does not run yet. Always true.
    bool setupSession(const std::string& outputURL, const Device* videoDevice, const Device* audioDevice);
    void startRunning();
    bool isRunning() const;
    // Stops the session (ending a recording with its last part finished) and forgets the devices.
    void stopSession();
    bool hasSession() const { return session_ != nullptr; }

    // Devices.
    void refreshDevices();
    // Re-reads the lists after devices changed, telling the delegate what came and went; nothing
    // without a session. Called by the watch on /dev.
    void devicesChanged();
    // Cameras and capture cards (those that bring sound last), and sound inputs.
    const std::vector<Device>& videoDevices() const { return videoDevices_; }
    const std::vector<Device>& audioDevices() const { return audioDevices_; }
    UInt32 cameraCount() const;
    UInt32 micCount() const { return static_cast<UInt32>(audioDevices_.size()); }
    const Device* selectedVideoDevice() const { return selectedVideo_ ? &*selectedVideo_ : nullptr; }
    const Device* selectedAudioDevice() const { return selectedAudio_ ? &*selectedAudio_ : nullptr; }
    bool selectedVideoDeviceProvidesAudio() const;
    void setSelectedVideoDevice(const Device* device);
    void setSelectedAudioDevice(const Device* device);

    // Formats and frame rates of the selected camera. The chosen format, or none for the device's own.
    std::vector<platform::media::CaptureDeviceFormat> videoDeviceFormats() const;
    const std::optional<platform::media::CaptureDeviceFormat>& videoDeviceFormat() const { return videoFormat_; }
    void setVideoDeviceFormat(const platform::media::CaptureDeviceFormat& format);
    std::optional<platform::media::CaptureFrameRate> frameRateRange() const { return frameRate_; }
    // Ignored unless the chosen format offers the rate.
    void setFrameRateRange(platform::media::CaptureFrameRate rate);
    // Formats of the selected sound input (the one it delivers) and the chosen one, none for the
    // input's own; choosing another input forgets the choice.
    std::vector<platform::media::CaptureDeviceFormat> audioDeviceFormats() const;
    const std::optional<platform::media::CaptureDeviceFormat>& audioDeviceFormat() const { return audioFormat_; }
    void setAudioDeviceFormat(const platform::media::CaptureDeviceFormat& format);

    // Interlacing. The chosen camera format is an interlaced feed when it has two fields.
    bool isInterlacedVideoFeed() const;
    // True when the recording's video settings name no codec or H.264.
    bool compressionSupportsInterlace() const;
    // The field mode of the pictures written (platform::media::CaptureCompression::fieldMode): 3
    // (deinterlace) unless the feed is interlaced and the compression supports interlace; then the
    // mode set, 0 (both fields) at first.
    SInt32 interlace() const;
    // Only under those two conditions, and for a mode of 0 to 3.
    void setInterlace(SInt32 fieldMode);

    // Recording. Each start and stop (not a timed recording's) writes an analytics line.
    void startRecording();
    void stopRecording();
    // Starts delay seconds from now and stops duration seconds after that; only that recording.
    void startRecordingWithDelay(UInt32 delay, UInt32 duration);
    // Withdraws a planned start; a timed recording that has begun still stops at its time.
    void cancelRecordingDelay();
    // Wall-clock seconds since 1970 of a planned start and end.
    std::optional<double> startRecordingTime() const { return startRecordingTime_; }
    std::optional<double> endRecordingTime() const { return endRecordingTime_; }

    bool isRecording() const;
    bool isPaused() const;
    void setPause(bool pause);
    bool canPauseOrResumeRecording() const;
    void update();
    // Closes the current part delay seconds from now (at once for 0 or less). False, changing
    // nothing, when not recording in parts or while such a close is pending.
    bool updateWithDelay(double delay);
    bool updateAtMinimumDuration();
    void updatePreviousMoviePartDuration(SInt64 duration);
    // Ticks of platform::media::kCaptureTimeScale; 0 without a writer.
    SInt64 recordedDuration() const;
    UInt32 droppedSamples() const;
    double moviePartDuration() const { return moviePartDuration_; }
    // Recorded seconds at which the next part is due; 0 without a writer or when none is due.
    double expectedUpdateTime() const { return assetWriterManager_ ? assetWriterManager_->expectedUpdateTime() : 0; }
    void setMoviePartDuration(double seconds);
    void setMinimumMoviePartDuration(double seconds);

    // The compression of export 0 (the recording), as the export settings' capture dictionaries
    // give it: the key-frame interval and the sound's bit rate reach the part writer from the next
    // session or part on. Other indexes are kept only.
    void setVideoExportSettings(CFDictionaryRef settings, UInt32 index);
    void setAudioExportSettings(CFDictionaryRef settings, UInt32 index);
    CFDictionaryRef videoExportSettings(UInt32 index) const;   // not owned; null when none
    CFDictionaryRef audioExportSettings(UInt32 index) const;
    const platform::media::CaptureCompression& compression() const { return compression_; }
    // Hz of the sound the session delivers; 0 before its first sound sample and once it stops.
    double audioSampleRate() const { return audioSampleRate_.load(); }
    // The next video frame is tested for black and the answer given to the completion, once, on
    // the thread that delivers the frames; a second request before the answer replaces the first.
    // No answer while no video frames arrive.
    void isFrameBlack(std::function<void(bool black)> completion);

    bool movieParts = false;
    SInt32 orientation = 3;
    const std::string& outputURL() const { return outputURL_; }
    void setOutputURL(std::string url) { outputURL_ = std::move(url); }

    // "output_yyyy-MM-dd_HH-mm-ss.<extension>" in the user's documents folder (local time).
    static std::string uniqueOutputURLWithExtension(const std::string& extension);

    // Analytics. The capture settings: "type" ("AVF"), the devices, formats, frame rate, field
    // mode, preset and part length, then the video and audio settings of export 0 flattened (the
    // sound's channel layout left out).
    CFRef<CFMutableDictionaryRef> settingsForLog() const;
    // Every entry of the source into the target, a dictionary's entries flattened in turn; a key
    // already there takes the later value.
    static void insertAllObjectFrom_to(CFDictionaryRef source, CFMutableDictionaryRef target);
    // The "capture"/"startCapture" line of the settings.
    void logStartCapture() const;
    // The "capture"/"endCapture" line, adding the duration, dropped frames, parts and package
    // size; written on the main queue once the package's size has been summed in the background.
    // A stop writes it when its recording has finished, so that the parts counted are the ones
    // left on disk.
    void logCaptureEnded() const;

    platform::media::CaptureSession* session() const { return session_.get(); }
    // The live picture and sound levels of the running session.
    platform::media::CapturePreview& preview() { return preview_; }
    // The incoming sound played to the analyst; outlives the sessions that feed it.
    platform::media::CaptureAudioPreviewOutput& audioPreviewOutput() { return audioPreviewOutput_; }
    ZBRecorderAssetWritersManager* assetWriterManager() const { return assetWriterManager_.get(); }

private:
    void answerFrameBlack(const platform::media::CaptureSample& sample);
    // Makes the session anew with the selected devices, running again if it ran.
    void commitConfiguration(const Device* changed);
    // The compression handed to the part writer, with the field mode of the feed.
    platform::media::CaptureCompression writerCompression() const;
    bool devicesMayChange();
    void failed(const std::string& description);
    void beginRecording();
    void clearTimers();

    // The writer's events.
    std::string recorderAssetWritersManager_moviePartsFolder_index(ZBRecorderAssetWritersManager* manager,
                                                                 const std::string& outputFileURL, UInt32 index) override;
    std::string recorderAssetWritersManager_filenameForMoviePartIndex_folder_index(ZBRecorderAssetWritersManager* manager,
                                                                                  UInt32 number, const std::string& folder,
                                                                                  UInt32 index) override;
    void recorderAssetWritersManagerRecordingDidBegin(ZBRecorderAssetWritersManager* manager) override;
    void recorderAssetWritersManagerRecordingDidFinish(ZBRecorderAssetWritersManager* manager) override;
    void recorderAssetWritersManagerPausingCompleted(ZBRecorderAssetWritersManager* manager) override;
    void recorderAssetWritersManagerResumingCompleted(ZBRecorderAssetWritersManager* manager) override;
    void recorderAssetWritersManagerWillUpdate(ZBRecorderAssetWritersManager* manager) override;
    void recorderAssetWritersManager_didFailWithDescription_recoverySuggestion(ZBRecorderAssetWritersManager* manager,
                                                                             const std::string& description,
                                                                             const std::string& suggestion) override;
    void recorderAssetWritersManager_didFailWithError(ZBRecorderAssetWritersManager* manager,
                                                      const platform::media::CaptureError& error) override;
    void recorderAssetWritersManager_moviePartURL_hasMissingSamples_count_forDuration_atMovieFrame(
        ZBRecorderAssetWritersManager* manager, const std::string& path, UInt32 missing, UInt32 count, SInt64 duration,
        UInt32 frame) override;
    void recorderAssetWritersManager_moviePartDidComplete_forIndex_startTimeIntervalSinceReferenceDate_moviePartNumber(
        ZBRecorderAssetWritersManager* manager, const std::string& path, UInt32 index, double start, UInt32 number) override;

    DeviceProvider deviceProvider_;
    std::unique_ptr<platform::FileWatch> deviceWatch_;   // on /dev while a session exists
    ZBRecorderManagerDelegate* delegate_ = nullptr;
    mutable std::mutex droppedSampleLock_;   // held while the dropped-sample delegate is told
    ZBRecorderDroppedSampleDelegate* droppedSampleDelegate_ = nullptr;
    std::vector<Device> videoDevices_;
    std::vector<Device> audioDevices_;
    std::optional<Device> selectedVideo_;
    std::optional<Device> selectedAudio_;
    std::optional<platform::media::CaptureDeviceFormat> videoFormat_;
    std::optional<platform::media::CaptureFrameRate> frameRate_;
    std::optional<platform::media::CaptureDeviceFormat> audioFormat_;
    SInt32 fieldMode_ = 0;   // of an interlaced feed with a compression that keeps fields
    std::string outputURL_;
    double moviePartDuration_ = 10.0;
    double minimumMoviePartDuration_ = 0;
    platform::media::CapturePreview preview_;   // outlives the sessions that feed it
    platform::media::CaptureAudioPreviewOutput audioPreviewOutput_;
    std::unique_ptr<platform::media::CaptureSession> session_;
    std::unique_ptr<ZBRecorderAssetWritersManager> assetWriterManager_;

    NSTimer* recordTimer_ = nullptr;   // retained
    NSTimer* stopTimer_ = nullptr;     // retained
    NSTimer* updateTimer_ = nullptr;   // retained; a delayed close of the current part
    UInt64 recordingGeneration_ = 0;   // counts recordings, so that a timed stop ends only its own
    std::optional<double> startRecordingTime_;
    std::optional<double> endRecordingTime_;
    std::map<UInt32, CFRef<CFDictionaryRef>> videoExportSettings_;
    std::map<UInt32, CFRef<CFDictionaryRef>> audioExportSettings_;
    platform::media::CaptureCompression compression_;
    std::atomic<double> audioSampleRate_{0};
    std::mutex frameBlackLock_;
    std::function<void(bool)> frameBlackFinishBlock_;   // under frameBlackLock_
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);   // for news queued on the main queue
    // A stop was asked and its "endCapture" line is still to be written: once the recording has
    // finished, when the parts it made are on disk and the empty ones it dropped are gone.
    std::atomic<bool> endLinePending_{false};
    void logCaptureEndedOnceFinished();
};

// The source that opens a device with a chosen format and frame rate (video4linux2 devices only;
// other sources deliver their one format).
platform::media::CaptureSource sourceWithFormat(const platform::media::CaptureSource& source,
                                                const std::optional<platform::media::CaptureDeviceFormat>& format,
                                                const std::optional<platform::media::CaptureFrameRate>& rate);
