// The engine of IP-camera capture: it drives one feed recorder (platform/media/capture/ip_stream_recorder.h)
// that previews the feed and records it as numbered transport-stream segments into a private
// temporary folder, and turns each finished segment, in order and one at a time, into a numbered
// movie part "captured movie part %06d.mov" (segment i gives part i + 1) in the capture package's
// "MOVIE DATA folder", handing every part to its delegate. A feed lost while recording is tried
// again by the recorder; the delegate hears of the loss and the return. When a recording has
// stopped, every segment written is converted before the capture finishes; a segment that fails
// to convert is kept in the package beside the parts and the delegate is warned. Main thread; the
// conversions run on a worker of their own. The feed's credentials never reach a log line.
#pragma once

#include "capture/ip/segment_converter.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CapturePreviewView;

namespace platform::media {
class IPStreamRecorder;
struct IPRecorderConfiguration;
}

// Statuses of captureStatus; a finished capture is back at kIPCaptureNew.
constexpr SInt32 kIPCaptureNew = 0;
constexpr SInt32 kIPCaptureConnected = 2;
constexpr SInt32 kIPCaptureFinishing = 3;
constexpr SInt32 kIPCaptureConnecting = 4;
constexpr SInt32 kIPCaptureRecording = 5;
constexpr SInt32 kIPCaptureStopping = 8;

class KQIPRecorderManagerDelegate {
public:
    virtual ~KQIPRecorderManagerDelegate() = default;
    virtual void createdPackage() {}
    virtual void startedCapture() {}
    virtual void stoppedCapture() {}
    virtual void connectedToFeed() {}
    virtual void disconnectedFromFeed() {}
    virtual void updateTimelineWithMovieURL_count_startTimeIntervalSinceReferenceDate(const std::string& movieURL, UInt32 count,
                                                                                     double start) {}
    // The feed was lost while recording and is being tried again; it came back.
    virtual void feedLost() {}
    virtual void feedRestored() {}
    // The segment could not be converted; it was kept at keptPath (empty when it could not be).
    virtual void conversionFailed(SInt32 index, const std::string& keptPath) {}
    // A line for the capture's log (never with credentials).
    virtual void logLine(const std::string& line) {}
};

class KQIPRecorderManager {
public:
    KQIPRecorderManager();
    ~KQIPRecorderManager();
    KQIPRecorderManager(const KQIPRecorderManager&) = delete;
    KQIPRecorderManager& operator=(const KQIPRecorderManager&) = delete;

    // The address that the window validated, credentials folded in.
    void setFeedURL(const std::string& url) { feedURL_ = url; }
    const std::string& feedURL() const { return feedURL_; }
    void setPackageURL(const std::string& path) { packageURL_ = path; }
    const std::string& packageURL() const { return packageURL_; }
    void setPreset(const std::string& preset) { preset_ = preset; }
    const std::string& preset() const { return preset_; }
    void setCaptureDelegate(KQIPRecorderManagerDelegate* delegate) { captureDelegate_ = delegate; }
    void setPreviewView(CapturePreviewView* view) { previewView_ = view; }
    // Pictures are decoded for the preview view unless switched off (recording only).
    void setPreviewEnabled(bool enabled) { previewEnabled_ = enabled; }

    SInt32 captureStatus() const { return captureStatus_; }
    bool isRecording() const { return captureStatus_ == kIPCaptureRecording; }
    // Seconds since the recording started; 0 before.
    double movieDuration() const;
    // Seconds of the feed recorded, the length the parts add up to: the time the feed was lost is
    // not in it. 0 before the recording and once the connection has gone.
    double recordedDuration() const;
    SInt32 currentFramerate() const { return currentFramerate_; }
    // The folder of the segments of the current connection; empty before one.
    const std::string& segmentFolder() const { return segmentFolder_; }

    // Connects to feedURL in a new private segment folder (the former connection's folder removed),
    // replacing the former recorder.
    void connectToIPFeed();
    // Makes "MOVIE DATA folder" in the package (logged when it exists or cannot be made) and records.
    void startIPCapturing();
    void stopIPCapturing();
    void disconnectFromIPFeed();
    void createNewPackageWithURL(const std::string& path);

    // The recorder's states and errors, on the main thread.
    void recorderStateChanged(int state);
    void recorderFailed(const std::string& error, const std::string& reason, int code);

private:
    void startConvertingTimer();
    void stopConvertingTimer();
    void scanSegments();
    std::string segmentPath(SInt32 index) const;
    std::string partPath(SInt32 index) const;
    void conversionEnded(SInt32 index, OSErr error);
    void completeDisconnectFromFFmpegRecorder();
    void removeSegmentFolder();
    void log(const std::string& line);

    std::string feedURL_;
    std::string packageURL_;
    SInt32 captureStatus_ = kIPCaptureNew;
    KQIPRecorderManagerDelegate* captureDelegate_ = nullptr;
    CapturePreviewView* previewView_ = nullptr;
    bool previewEnabled_ = true;
    std::unique_ptr<platform::media::IPStreamRecorder> recorder_;
    unsigned recorderGeneration_ = 0;
    std::string segmentFolder_;
    double startSeconds_ = 0;
    std::string preset_;
    SInt32 currentFramerate_ = 0;

    // The conversions: the worker wakes every second, or when a conversion ends, and starts the
    // next one when none is under way.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread timer_;
    bool timerStop_ = false;
    SInt32 currentConvertingIndex_ = 0;
    SInt32 lastMovieIndex_ = -1;
    bool finished_ = false;
    std::shared_ptr<KQAAPLConverter> converter_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
