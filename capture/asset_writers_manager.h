// The movie part writer of a recording: it drives the capture session's movie file output so that
// one recording becomes a series of numbered movie part files in a folder that its delegate
// chooses, with start, roll-over to the next part at the set length, pause and resume (closing and
// reopening parts), automatic restarts after a part ended on its own, and stop. Its state machine
// advances on the samples of the session, on the session's output thread; commands come from any
// thread. One recursive lock guards the status and the part state.
//
// A recording is never lost by the writer: a stop asked while the recording is starting, pausing
// or switching parts is kept and carried out as soon as it can be; a next part that cannot be made
// leaves the current one recording; a full disk, a device that goes away, or a part that keeps
// ending on its own ends the recording with every finished part intact and says why.
#pragma once

#include "platform/cf/string.h"
#include "platform/media/capture/capture_movie_output.h"
#include "platform/cf/types.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class ZBRecorderAssetWritersManager;

// Posted on the default centre from the main queue after each completed movie part: object the
// manager (an identity only), user info kZBRecorderMoviePartURL → the part's file URL.
extern const CFStringRef kZBRecorderMoviePartDidCompleteNotification;   // "ZBRecorderMoviePartDidCompleteNotification"
extern const CFStringRef kZBRecorderMoviePartURL;                       // "URL"

// Recording statuses, in the order a recording passes them.
enum ZBRecordingStatus : SInt32 {
    kZBRecordingIdle = 0,
    kZBRecordingStartRequested = 1,
    kZBRecordingFirstPartRequested = 2,
    kZBRecordingFirstPartStarted = 3,
    kZBRecordingRecording = 4,
    kZBRecordingPauseRequested = 5,
    kZBRecordingPausing = 6,
    kZBRecordingPaused = 7,
    kZBRecordingResumeRequested = 8,
    kZBRecordingUpdateRequested = 9,
    kZBRecordingUpdating = 10,
    kZBRecordingStopRequested = 11,
    kZBRecordingStopping = 12,
    kZBRecordingFinished = 13,
};

// What the writer tells its owner. Every message but the folder comes with a default that does
// nothing. Messages arrive on the session's output thread, except a part's completion and what
// follows it (the finisher thread of the output); the owner moves interface work to the main queue.
class ZBRecorderAssetWritersManagerDelegate {
public:
    virtual ~ZBRecorderAssetWritersManagerDelegate() = default;
    // The folder of the parts of a recording that starts; created with its parents.
    virtual std::string recorderAssetWritersManager_moviePartsFolder_index(ZBRecorderAssetWritersManager* manager,
                                                                         const std::string& outputFileURL, UInt32 index) = 0;
    // A plain file name for part number n inside folder; empty for the default name.
    virtual std::string recorderAssetWritersManager_filenameForMoviePartIndex_folder_index(
        ZBRecorderAssetWritersManager*, UInt32 /*moviePartNumber*/, const std::string& /*folder*/, UInt32 /*index*/)
    {
        return {};
    }
    virtual void recorderAssetWritersManagerRecordingDidBegin(ZBRecorderAssetWritersManager*) {}
    virtual void recorderAssetWritersManagerRecordingDidFinish(ZBRecorderAssetWritersManager*) {}
    virtual void recorderAssetWritersManagerPausingCompleted(ZBRecorderAssetWritersManager*) {}
    virtual void recorderAssetWritersManagerResumingCompleted(ZBRecorderAssetWritersManager*) {}
    virtual void recorderAssetWritersManagerWillUpdate(ZBRecorderAssetWritersManager*) {}
    virtual void recorderAssetWritersManager_didFailWithError(ZBRecorderAssetWritersManager*,
                                                              const platform::media::CaptureError& /*error*/)
    {
    }
    // A failure told as texts: the first part did not start within kStartCheckSeconds (main thread).
    virtual void recorderAssetWritersManager_didFailWithDescription_recoverySuggestion(ZBRecorderAssetWritersManager*,
                                                                                     const std::string& /*description*/,
                                                                                     const std::string& /*suggestion*/)
    {
    }
    virtual void recorderAssetWritersManagerFinishedAllMovieParts(ZBRecorderAssetWritersManager*) {}
    // Video frames went missing from the part being written: this report's count, the running
    // total of the recording, the recorded duration (ticks) and the frame index in the part.
    virtual void recorderAssetWritersManager_moviePartURL_hasMissingSamples_count_forDuration_atMovieFrame(
        ZBRecorderAssetWritersManager*, const std::string& /*path*/, UInt32 /*missing*/, UInt32 /*droppedSamples*/,
        SInt64 /*recordedDuration*/, UInt32 /*frame*/)
    {
    }
    // A part file is complete: its path, index 0, the wall-clock start of the part in seconds since
    // the reference date (2001-01-01 UTC) and its number.
    virtual void recorderAssetWritersManager_moviePartDidComplete_forIndex_startTimeIntervalSinceReferenceDate_moviePartNumber(
        ZBRecorderAssetWritersManager*, const std::string& /*path*/, UInt32 /*index*/, double /*start*/, UInt32 /*number*/)
    {
    }
};

class ZBRecorderAssetWritersManager final : private platform::media::CaptureRecordingDelegate {
public:
    // Automatic restarts allowed in one recording.
    static constexpr UInt32 ZBRecorderFailedMaxCount = 10;
    // A first part the output records into but has not started after this long stops the start.
    static constexpr double kStartCheckSeconds = 8.0;

    // Watches every sample of the session, which must outlive the manager.
    ZBRecorderAssetWritersManager(platform::media::CaptureSession& session, std::string outputFileURL);
    ~ZBRecorderAssetWritersManager() override;
    ZBRecorderAssetWritersManager(const ZBRecorderAssetWritersManager&) = delete;
    ZBRecorderAssetWritersManager& operator=(const ZBRecorderAssetWritersManager&) = delete;

    void setDelegate(ZBRecorderAssetWritersManagerDelegate* delegate);
    // Sees every sample first, on the output thread (the preview); set before the session runs.
    void setSampleObserver(platform::media::CaptureSession::SampleHandler observer) { sampleObserver_ = std::move(observer); }
    const std::string& outputFileURL() const { return outputFileURL_; }

    // Commands (any thread).
    void startRecordingWithOrientation(SInt32 orientation);
    void stopRecording();
    void setPause(bool pause);
    void update();
    bool updateAtMinimumDuration();
    bool isUpdateRequired();

    // Queries (any thread).
    SInt32 recordingStatus();
    bool isRecording();
    bool isPaused();
    bool canPauseOrResumeRecording();
    // Ticks of platform::media::kCaptureTimeScale. While recording it goes on with the clock between
    // the frames (for up to kClockCarrySeconds after the last) and never goes back.
    SInt64 recordedDuration();
    SInt64 recordedMoviePartDuration();
    UInt32 moviePartNumber();
    std::string moviePartsFolder();

    // Video frames reported missing in this recording.
    UInt32 droppedSamples();
    // Corrects the recorded duration by the real length of the part that completed last (ticks,
    // as read from its file); a difference of 5 s or more either way is logged and ignored.
    void updatePreviousMoviePartDuration(SInt64 duration);

    // Seconds; 0 or less: one part for the whole recording.
    void setMoviePartDuration(double seconds);
    double moviePartDuration();
    // Recorded seconds at which the next part is due; 0 when none is.
    double expectedUpdateTime();
    void setMinimumMoviePartDuration(double seconds);

    // The default name of part n: "captured movie part %06d.mov".
    static std::string defaultMoviePartName(UInt32 moviePartNumber);

private:
    void handleSample(const platform::media::CaptureSample& sample);
    void startPart(UInt32 number);
    std::string partPath(UInt32 number);
    void startTimers(SInt64 presentationTime);
    void stopTimers();
    bool closeWrittenPart();
    UInt32 partsToReport() const;
    bool isAccounting() const;
    void accountDuration(const platform::media::CaptureSample& sample);
    void detectGap(const platform::media::CaptureSample& sample);
    void reportMissingSamples(UInt32 count);
    void finishRecording();
    void inputDidEnd(const std::string& reason);
    void armStartCheck();
    void checkStart(UInt32 start);

    void captureOutputDidStartRecording(const std::string& path) override;
    void captureOutputDidFinishRecording(const std::string& path, const platform::media::CaptureError& error) override;
    void captureOutputDidFailToStartRecording(const std::string& path, const platform::media::CaptureError& error) override;

    platform::media::CaptureSession& session_;
    platform::media::CaptureMovieFileOutput& output_;
    const std::string outputFileURL_;
    std::recursive_mutex lock_;
    ZBRecorderAssetWritersManagerDelegate* delegate_ = nullptr;
    platform::media::CaptureSession::SampleHandler sampleObserver_;

    SInt32 recordingStatus_ = kZBRecordingIdle;
    UInt32 startCount_ = 0;             // starts so far, to tie a start check to its start
    bool captureStartedTest_ = false;   // the start check is armed for this start
    // Lets a start check that fires after the manager went away do nothing.
    std::shared_ptr<std::atomic<ZBRecorderAssetWritersManager*>> self_;
    bool stopPending_ = false;        // a stop asked while the status could not take it
    std::size_t stopAfterSamples_ = 0;   // captured before the stop was asked, still to be written
    // Parts switched out, paused or stopped whose finish is still to come; the output reports
    // finishes in the order of parts, so these come before the part being written.
    UInt32 partsClosing_ = 0;
    // The part being written as this writer last made it, until it is closed or reported.
    std::string writtenPart_;
    double moviePartDuration_ = 10.0;
    double minimumMoviePartDuration_ = 0;
    double nextRollOverSeconds_ = 0;  // part length at which an automatic roll-over is next tried
    std::string moviePartsFolder_;
    UInt32 moviePartNumber_ = 0;
    UInt32 errorCount_ = 0;
    UInt32 updateCountSinceStart_ = 0;
    double expectedUpdateTime_ = 0;
    std::deque<double> partStartTimes_;   // wall-clock starts of the parts not reported finished, oldest first

    static constexpr double kClockCarrySeconds = 1.0;
    SInt64 recordedDuration_ = 0;
    SInt64 answeredDuration_ = 0;   // the largest recordedDuration() answered in this recording
    double accountedAt_ = 0;        // uptime of the last accounted frame
    SInt64 previousRecordedDuration_ = 0;
    SInt64 recordedMoviePartDuration_ = 0;
    SInt64 previousMoviePartDuration_ = 0;
    SInt64 recordedStartPresentationTimeStamp_ = 0;
    SInt64 maxSampleTime_ = 0;
    UInt32 moviePartframeCount_ = 0;
    UInt32 keyFrames_ = 0;
    UInt32 framesSinceLastKeyFrame_ = 0;
    bool missedFramesBeforeKeyFrame_ = false;
    SInt32 numberMissingSamples_ = 0;
    bool displayAdjustedMissingSamples_ = false;
    UInt32 droppedSamples_ = 0;
};
