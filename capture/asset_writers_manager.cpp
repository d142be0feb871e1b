#include "capture/asset_writers_manager.h"

#include "platform/cf/clock.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/date.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/url.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

using platform::media::CaptureError;
using platform::media::CaptureMediaType;
using platform::media::CaptureSample;
using platform::media::kCaptureTimeScale;

const CFStringRef kZBRecorderMoviePartDidCompleteNotification = CFSTR("ZBRecorderMoviePartDidCompleteNotification");
const CFStringRef kZBRecorderMoviePartURL = CFSTR("URL");

namespace {

void postMoviePartDidComplete(const void* manager, const std::string& path)
{
    dispatch_async_main([manager, path] {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
        const auto info = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(info.get(), kZBRecorderMoviePartURL, url.get());
        NSNotificationCenter::defaultCenter()->postNotificationName(kZBRecorderMoviePartDidCompleteNotification, manager, info.get());
    });
}

double seconds(SInt64 ticks)
{
    return static_cast<double>(ticks) / static_cast<double>(kCaptureTimeScale);
}

// A name that stays inside the parts folder: one path component, not "." or "..".
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\0') == std::string::npos && name.size() <= 255;
}

}  // namespace

ZBRecorderAssetWritersManager::ZBRecorderAssetWritersManager(platform::media::CaptureSession& session, std::string outputFileURL)
    : session_(session),
      output_(session.movieFileOutput()),
      outputFileURL_(std::move(outputFileURL)),
      self_(std::make_shared<std::atomic<ZBRecorderAssetWritersManager*>>(this))
{
    session_.setSampleHandler([this](const CaptureSample& sample) { handleSample(sample); });
    session_.setInputEndHandler([this](const std::string& reason) { inputDidEnd(reason); });
}

ZBRecorderAssetWritersManager::~ZBRecorderAssetWritersManager()
{
    self_->store(nullptr);
    session_.setSampleHandler(nullptr);   // waits for a sample being handled
    session_.setInputEndHandler(nullptr);
    output_.stopRecording();
    output_.waitForFinishes();
}

void ZBRecorderAssetWritersManager::setDelegate(ZBRecorderAssetWritersManagerDelegate* delegate)
{
    std::lock_guard lock(lock_);
    delegate_ = delegate;
}

std::string ZBRecorderAssetWritersManager::defaultMoviePartName(UInt32 moviePartNumber)
{
    char name[64];
    std::snprintf(name, sizeof name, "captured movie part %06u.mov", moviePartNumber);
    return name;
}

void ZBRecorderAssetWritersManager::startRecordingWithOrientation(SInt32 /*orientation: the devices here have none*/)
{
    std::lock_guard lock(lock_);
    recordingStatus_ = kZBRecordingStartRequested;
    stopPending_ = false;
    ++startCount_;
    captureStartedTest_ = false;
}

void ZBRecorderAssetWritersManager::armStartCheck()
{
    captureStartedTest_ = true;
    dispatch_async_main([self = self_, start = startCount_] {
        NSTimer::scheduledTimerWithTimeInterval(kStartCheckSeconds, false, [self, start](NSTimer*) {
            if (ZBRecorderAssetWritersManager* manager = self->load())
                manager->checkStart(start);
        });
    });
}

void ZBRecorderAssetWritersManager::checkStart(UInt32 start)
{
    std::unique_lock lock(lock_);
    if (start != startCount_ || recordingStatus_ != kZBRecordingFirstPartRequested || !output_.isRecording())
        return;
    platform::developerLog(platform::LogLevel::Warning, "capture/asset_writers_manager",
                           "the first movie part did not start within %.0f s", kStartCheckSeconds);
    if (delegate_)
        delegate_->recorderAssetWritersManager_didFailWithDescription_recoverySuggestion(
            this, "Capture failed", "Try adjusting compression settings or restarting");
    recordingStatus_ = kZBRecordingStopRequested;
}

void ZBRecorderAssetWritersManager::stopRecording()
{
    std::unique_lock lock(lock_);
    switch (recordingStatus_) {
    case kZBRecordingStartRequested:
        // Stopped before the first sample: the recording ends here, and the delegate is told so
        // that its window does not wait for an end that never comes.
        recordingStatus_ = kZBRecordingFinished;
        lock.unlock();
        finishRecording();
        break;
    case kZBRecordingRecording:
    case kZBRecordingPauseRequested:
    case kZBRecordingUpdateRequested:
        // What was captured before the stop and waits for an encoder that fell behind is the
        // recording's too: the part closes on the first sample captured after it.
        recordingStatus_ = kZBRecordingStopRequested;
        stopAfterSamples_ = session_.samplesWaiting();
        break;
    case kZBRecordingPaused:
    case kZBRecordingResumeRequested:
        recordingStatus_ = kZBRecordingFinished;
        lock.unlock();
        finishRecording();
        break;
    case kZBRecordingFirstPartRequested:
        // The first sample may never come (a silent device): the part closes now, and when it
        // has nothing in it the recording ends here.
        if (!closeWrittenPart()) {
            recordingStatus_ = kZBRecordingStopping;
        } else {
            recordingStatus_ = kZBRecordingFinished;
            lock.unlock();
            finishRecording();
        }
        break;
    case kZBRecordingFirstPartStarted:
    case kZBRecordingPausing:
    case kZBRecordingUpdating:
        stopPending_ = true;   // carried out when the status reaches recording or paused
        break;
    default:
        break;
    }
}

void ZBRecorderAssetWritersManager::setPause(bool pause)
{
    std::lock_guard lock(lock_);
    if (pause && recordingStatus_ == kZBRecordingRecording)
        recordingStatus_ = kZBRecordingPauseRequested;
    else if (!pause && recordingStatus_ == kZBRecordingPaused)
        recordingStatus_ = kZBRecordingResumeRequested;
}

void ZBRecorderAssetWritersManager::update()
{
    std::lock_guard lock(lock_);
    if (moviePartDuration_ > 0 && recordingStatus_ == kZBRecordingRecording)
        recordingStatus_ = kZBRecordingUpdateRequested;
}

bool ZBRecorderAssetWritersManager::updateAtMinimumDuration()
{
    std::lock_guard lock(lock_);
    if (moviePartDuration_ <= 0 || recordingStatus_ != kZBRecordingRecording)
        return false;
    // Only a part already as long as the minimum can roll over here: a later one needs a timer.
    if (minimumMoviePartDuration_ - seconds(maxSampleTime_ - recordedStartPresentationTimeStamp_) > 0)
        return false;
    update();
    return true;
}

bool ZBRecorderAssetWritersManager::isUpdateRequired()
{
    std::lock_guard lock(lock_);
    return moviePartDuration_ > 0 && seconds(recordedMoviePartDuration_) >= std::round(nextRollOverSeconds_);
}

SInt32 ZBRecorderAssetWritersManager::recordingStatus()
{
    std::lock_guard lock(lock_);
    return recordingStatus_;
}

bool ZBRecorderAssetWritersManager::isRecording()
{
    std::lock_guard lock(lock_);
    return recordingStatus_ != kZBRecordingIdle && recordingStatus_ != kZBRecordingFinished;
}

bool ZBRecorderAssetWritersManager::isPaused()
{
    std::lock_guard lock(lock_);
    return recordingStatus_ >= kZBRecordingPauseRequested && recordingStatus_ <= kZBRecordingResumeRequested;
}

bool ZBRecorderAssetWritersManager::canPauseOrResumeRecording()
{
    std::lock_guard lock(lock_);
    return recordingStatus_ == kZBRecordingRecording || recordingStatus_ == kZBRecordingPaused;
}

SInt64 ZBRecorderAssetWritersManager::recordedDuration()
{
    std::lock_guard lock(lock_);
    if (!isAccounting())
        return recordedDuration_;
    const double carried = std::clamp(platform::clock().uptimeSeconds() - accountedAt_, 0.0, kClockCarrySeconds);
    answeredDuration_ = std::max(answeredDuration_, recordedDuration_ + static_cast<SInt64>(carried * kCaptureTimeScale));
    return answeredDuration_;
}

bool ZBRecorderAssetWritersManager::isAccounting() const
{
    return recordingStatus_ == kZBRecordingRecording || recordingStatus_ == kZBRecordingUpdateRequested
           || recordingStatus_ == kZBRecordingUpdating || recordingStatus_ == kZBRecordingStopRequested;
}

SInt64 ZBRecorderAssetWritersManager::recordedMoviePartDuration()
{
    std::lock_guard lock(lock_);
    return recordedMoviePartDuration_;
}

UInt32 ZBRecorderAssetWritersManager::moviePartNumber()
{
    std::lock_guard lock(lock_);
    return moviePartNumber_;
}

std::string ZBRecorderAssetWritersManager::moviePartsFolder()
{
    std::lock_guard lock(lock_);
    return moviePartsFolder_;
}

void ZBRecorderAssetWritersManager::setMoviePartDuration(double secondsPerPart)
{
    std::lock_guard lock(lock_);
    moviePartDuration_ = secondsPerPart;
    nextRollOverSeconds_ = secondsPerPart;
    expectedUpdateTime_ = std::max(seconds(recordedDuration_), seconds(previousRecordedDuration_) + secondsPerPart);
}

double ZBRecorderAssetWritersManager::moviePartDuration()
{
    std::lock_guard lock(lock_);
    return moviePartDuration_;
}

double ZBRecorderAssetWritersManager::expectedUpdateTime()
{
    std::lock_guard lock(lock_);
    return expectedUpdateTime_;
}

void ZBRecorderAssetWritersManager::setMinimumMoviePartDuration(double secondsPerPart)
{
    std::lock_guard lock(lock_);
    minimumMoviePartDuration_ = secondsPerPart;
}

std::string ZBRecorderAssetWritersManager::partPath(UInt32 number)
{
    std::string name;
    if (delegate_)
        name = delegate_->recorderAssetWritersManager_filenameForMoviePartIndex_folder_index(this, number, moviePartsFolder_, 0);
    if (!name.empty() && !isPlainFileName(name)) {
        platform::developerLog(platform::LogLevel::Warning, "capture/asset_writers_manager",
                               "movie part name outside its folder refused: %s", name.c_str());
        name.clear();
    }
    if (name.empty())
        name = defaultMoviePartName(number);
    return (std::filesystem::path(moviePartsFolder_) / name).string();
}

void ZBRecorderAssetWritersManager::startPart(UInt32 number)
{
    const std::string path = partPath(number);
    if (output_.startRecordingToFile(path, this))
        writtenPart_ = path;
}

void ZBRecorderAssetWritersManager::startTimers(SInt64 presentationTime)
{
    previousMoviePartDuration_ = recordedMoviePartDuration_;
    previousRecordedDuration_ = recordedDuration_;
    recordedMoviePartDuration_ = 0;
    recordedStartPresentationTimeStamp_ = presentationTime;
    maxSampleTime_ = presentationTime;
    partStartTimes_.push_back(CFAbsoluteTimeGetCurrent());
    moviePartframeCount_ = 0;
    nextRollOverSeconds_ = moviePartDuration_;
    accountedAt_ = platform::clock().uptimeSeconds();   // a pause before this part is not carried on
}

// Closes the part being written (a part with nothing in it is dropped unreported); true when no
// part is left to report. A part that the output has already ended on its own is still to come.
bool ZBRecorderAssetWritersManager::closeWrittenPart()
{
    const bool endedOnItsOwn = !writtenPart_.empty() && output_.outputFile() != writtenPart_;
    if (output_.stopRecording())
        ++partsClosing_;
    if (!endedOnItsOwn)
        writtenPart_.clear();
    partStartTimes_.resize(std::min<size_t>(partStartTimes_.size(), partsToReport()));
    return partsToReport() == 0;
}

UInt32 ZBRecorderAssetWritersManager::partsToReport() const
{
    return partsClosing_ + (writtenPart_.empty() ? 0 : 1);
}

void ZBRecorderAssetWritersManager::stopTimers()
{
    previousMoviePartDuration_ = recordedMoviePartDuration_;
    previousRecordedDuration_ = recordedDuration_;
    recordedMoviePartDuration_ = 0;
}

// The part's time follows the stream's clock: from its first frame to the end of its latest, with
// the time of frames lost on the way, as the part's movie holds it.
void ZBRecorderAssetWritersManager::accountDuration(const CaptureSample& sample)
{
    const SInt64 end = sample.presentationTime + std::max<SInt64>(sample.duration, 0);
    recordedMoviePartDuration_ = std::max(recordedMoviePartDuration_, end - recordedStartPresentationTimeStamp_);
    recordedDuration_ = previousRecordedDuration_ + recordedMoviePartDuration_;
    accountedAt_ = platform::clock().uptimeSeconds();
}

void ZBRecorderAssetWritersManager::handleSample(const CaptureSample& sample)
{
    if (sampleObserver_)
        sampleObserver_(sample);
    const bool video = sample.mediaType == CaptureMediaType::Video;
    if (video) {
        ++framesSinceLastKeyFrame_;
        std::unique_lock lock(lock_);
        if (!sample.dependsOnOthers) {
            keyFrames_ = framesSinceLastKeyFrame_;
            framesSinceLastKeyFrame_ = 0;
            if (missedFramesBeforeKeyFrame_) {
                reportMissingSamples(static_cast<UInt32>(std::max(0, numberMissingSamples_)));
                numberMissingSamples_ = 0;
                missedFramesBeforeKeyFrame_ = false;
            }
        } else if (missedFramesBeforeKeyFrame_) {
            ++numberMissingSamples_;
        }
        if (framesSinceLastKeyFrame_ > keyFrames_)
            keyFrames_ = 0;
    }
    std::unique_lock lock(lock_);
    if (!isRecording())
        return;
    if (recordingStatus_ == kZBRecordingStartRequested) {
        moviePartsFolder_ = delegate_ ? delegate_->recorderAssetWritersManager_moviePartsFolder_index(this, outputFileURL_, 0) : std::string();
        if (moviePartsFolder_.empty()) {   // no folder to record into: the recording ends
            if (delegate_)
                delegate_->recorderAssetWritersManager_didFailWithError(this, {ENOENT, "no movie parts folder"});
            recordingStatus_ = kZBRecordingFinished;
            finishRecording();
            return;
        }
        std::error_code error;
        std::filesystem::create_directories(moviePartsFolder_, error);
        if (error && delegate_)   // the part that cannot be made there ends the recording
            delegate_->recorderAssetWritersManager_didFailWithError(
                this, {error.value(), "cannot make the movie parts folder " + moviePartsFolder_ + ": " + error.message()});
        moviePartNumber_ = 0;
        stopAfterSamples_ = 0;
        errorCount_ = 0;
        numberMissingSamples_ = 0;
        missedFramesBeforeKeyFrame_ = false;
        displayAdjustedMissingSamples_ = false;
        updateCountSinceStart_ = 0;
        partStartTimes_.assign(1, CFAbsoluteTimeGetCurrent());
        recordingStatus_ = kZBRecordingFirstPartRequested;
        startPart(1);
    } else if (recordingStatus_ == kZBRecordingFirstPartRequested) {
        if (!captureStartedTest_ && output_.isRecording())
            armStartCheck();
    } else if (recordingStatus_ == kZBRecordingFirstPartStarted) {
        recordingStatus_ = kZBRecordingRecording;
        droppedSamples_ = 0;
        recordedDuration_ = previousRecordedDuration_ = recordedMoviePartDuration_ = answeredDuration_ = 0;
        accountedAt_ = platform::clock().uptimeSeconds();
        recordedStartPresentationTimeStamp_ = maxSampleTime_ = sample.presentationTime;
        partStartTimes_.assign(1, CFAbsoluteTimeGetCurrent());
        moviePartframeCount_ = 0;
        nextRollOverSeconds_ = moviePartDuration_;
        if (stopPending_)
            recordingStatus_ = kZBRecordingStopRequested;
    } else if (recordingStatus_ == kZBRecordingStopRequested && stopAfterSamples_ > 0) {
        --stopAfterSamples_;
    } else if (recordingStatus_ == kZBRecordingStopRequested) {
        recordingStatus_ = kZBRecordingStopping;
        stopPending_ = false;
        displayAdjustedMissingSamples_ = false;
        stopTimers();
        if (closeWrittenPart()) {   // nothing left to close: the recording ends here
            recordingStatus_ = kZBRecordingFinished;
            finishRecording();
        }
        return;
    }
    const bool gapDetecting = recordingStatus_ == kZBRecordingRecording || recordingStatus_ == kZBRecordingPauseRequested
                              || recordingStatus_ == kZBRecordingUpdateRequested || recordingStatus_ == kZBRecordingUpdating
                              || recordingStatus_ == kZBRecordingStopRequested;
    if (video && gapDetecting && sample.duration > 0)
        detectGap(sample);
    if (video) {
        maxSampleTime_ = std::max(maxSampleTime_, sample.presentationTime);
        if (!missedFramesBeforeKeyFrame_)
            ++moviePartframeCount_;
    }
    if (recordingStatus_ == kZBRecordingPauseRequested) {
        displayAdjustedMissingSamples_ = false;
        recordingStatus_ = kZBRecordingPausing;
        stopTimers();
        if (closeWrittenPart()) {   // nothing left to close: the pause is complete
            recordingStatus_ = kZBRecordingPaused;
            if (delegate_)
                delegate_->recorderAssetWritersManagerPausingCompleted(this);
        }
        return;
    }
    if (recordingStatus_ == kZBRecordingResumeRequested) {
        recordingStatus_ = kZBRecordingRecording;
        displayAdjustedMissingSamples_ = false;
        updateCountSinceStart_ = 0;
        startPart(moviePartNumber_ + 1);
        if (recordingStatus_ != kZBRecordingRecording)
            return;   // the part could not be made
        startTimers(sample.presentationTime);
        expectedUpdateTime_ = seconds(recordedDuration_) + moviePartDuration_;
        if (delegate_)
            delegate_->recorderAssetWritersManagerResumingCompleted(this);
    }
    if (video && isAccounting())
        accountDuration(sample);
    if (recordingStatus_ == kZBRecordingUpdateRequested && video
        && (keyFrames_ == 0 || framesSinceLastKeyFrame_ + 1 == keyFrames_)) {
        displayAdjustedMissingSamples_ = displayAdjustedMissingSamples_ || updateCountSinceStart_ != 0;
        ++updateCountSinceStart_;
        recordingStatus_ = kZBRecordingUpdating;
        expectedUpdateTime_ = seconds(recordedDuration_) + moviePartDuration_;
        startPart(moviePartNumber_ + partsClosing_ + 2);
        if (recordingStatus_ != kZBRecordingUpdating)
            return;   // the next part could not be made: the current one goes on
        // The part switched out closes meanwhile, however long that takes: the next switch does
        // not wait for it.
        recordingStatus_ = kZBRecordingRecording;
        ++partsClosing_;
        startTimers(sample.presentationTime + std::max<SInt64>(sample.duration, 0));   // this frame ends the part
        if (delegate_)
            delegate_->recorderAssetWritersManagerWillUpdate(this);
    } else if (recordingStatus_ == kZBRecordingRecording && isUpdateRequired()) {
        recordingStatus_ = kZBRecordingUpdateRequested;
    }
}

// A gap before this frame of more than its own duration counts the frames that fit in it
// (rounded half up) as missing; so do the frames that follow up to the next key frame.
void ZBRecorderAssetWritersManager::detectGap(const CaptureSample& sample)
{
    const SInt64 gap = sample.presentationTime - maxSampleTime_;
    if (gap <= sample.duration)
        return;
    const SInt64 missing = (sample.duration / 2 + (gap - sample.duration)) / sample.duration;
    if (missing <= 0)
        return;
    numberMissingSamples_ += static_cast<SInt32>(std::min<SInt64>(missing, 1 << 24));
    missedFramesBeforeKeyFrame_ = true;
}

void ZBRecorderAssetWritersManager::reportMissingSamples(UInt32 count)
{
    droppedSamples_ += count;
    if (delegate_)
        delegate_->recorderAssetWritersManager_moviePartURL_hasMissingSamples_count_forDuration_atMovieFrame(
            this, output_.outputFile(), count, droppedSamples_, recordedDuration_, moviePartframeCount_);
}

UInt32 ZBRecorderAssetWritersManager::droppedSamples()
{
    std::lock_guard lock(lock_);
    return droppedSamples_;
}

void ZBRecorderAssetWritersManager::updatePreviousMoviePartDuration(SInt64 duration)
{
    if (duration < 0) {
        platform::developerLog(platform::LogLevel::Warning, "capture/asset_writers_manager",
                               "updatePreviousMoviePartDuration: invalid time=%f", seconds(duration));
        return;
    }
    std::lock_guard lock(lock_);
    const SInt64 difference = previousMoviePartDuration_ - duration;
    if (difference == 0)
        return;
    if (difference < -5 * kCaptureTimeScale || difference >= 5 * kCaptureTimeScale) {
        platform::developerLog(platform::LogLevel::Warning, "capture/asset_writers_manager",
                               "updatePreviousMoviePartDuration: captured movie and actual movie are way off! timeDifference=%f",
                               seconds(difference));
        return;
    }
    previousRecordedDuration_ -= difference;
    if (displayAdjustedMissingSamples_)
        reportMissingSamples(1);
}

void ZBRecorderAssetWritersManager::captureOutputDidStartRecording(const std::string& /*path*/)
{
    std::lock_guard lock(lock_);
    if (recordingStatus_ != kZBRecordingFirstPartRequested)
        return;
    recordingStatus_ = kZBRecordingFirstPartStarted;
    if (delegate_)
        delegate_->recorderAssetWritersManagerRecordingDidBegin(this);
}

void ZBRecorderAssetWritersManager::captureOutputDidFailToStartRecording(const std::string& path, const CaptureError& error)
{
    std::unique_lock lock(lock_);
    platform::developerLog(platform::LogLevel::Warning, "capture/asset_writers_manager", "cannot start movie part %s: %s",
                           path.c_str(), error.description.c_str());
    if (delegate_)
        delegate_->recorderAssetWritersManager_didFailWithError(this, error);
    if (recordingStatus_ == kZBRecordingUpdating && error.diskFull()) {
        // No room for the next part: the disk is full, and the part being written ends the recording.
        stopTimers();
        stopPending_ = false;
        recordingStatus_ = kZBRecordingStopping;
        if (!closeWrittenPart())
            return;
    } else if (recordingStatus_ == kZBRecordingUpdating) {
        recordingStatus_ = kZBRecordingRecording;   // the current part keeps recording; tried again a part length later
        nextRollOverSeconds_ = seconds(recordedMoviePartDuration_) + std::max(1.0, moviePartDuration_);
        if (stopPending_)
            recordingStatus_ = kZBRecordingStopRequested;
        return;
    }
    // No part is being written: the recording ends.
    recordingStatus_ = kZBRecordingFinished;
    lock.unlock();
    finishRecording();
}

void ZBRecorderAssetWritersManager::captureOutputDidFinishRecording(const std::string& path, const CaptureError& error)
{
    if (error.code)
        platform::developerLog(platform::LogLevel::Warning, "capture/asset_writers_manager",
                               "didFinishRecordingToOutputFileAtURL Error: %s Status: %d", error.description.c_str(),
                               static_cast<int>(recordingStatus()));
    ZBRecorderAssetWritersManagerDelegate* delegate = nullptr;
    double start = 0;
    UInt32 number = 0;
    {
        std::lock_guard lock(lock_);
        delegate = delegate_;
        if (!partStartTimes_.empty()) {
            start = partStartTimes_.front();
            partStartTimes_.pop_front();
        }
        number = moviePartNumber_ + 1;
    }
    if (delegate)
        delegate->recorderAssetWritersManager_moviePartDidComplete_forIndex_startTimeIntervalSinceReferenceDate_moviePartNumber(
            this, path, 0, start, number);
    postMoviePartDidComplete(this, path);
    bool finished = false;
    {
        std::lock_guard lock(lock_);
        ++moviePartNumber_;
        const bool endedOnItsOwn = partsClosing_ == 0;   // it was the part being written
        partsClosing_ -= endedOnItsOwn ? 0 : 1;
        if (endedOnItsOwn)
            writtenPart_.clear();
        const bool writing = output_.isRecording();
        if (error.diskFull() && recordingStatus_ != kZBRecordingStopping && isRecording()) {
            // A full disk ends the recording: the part being written, if any, is closed at once.
            if (delegate_)
                delegate_->recorderAssetWritersManager_didFailWithError(this, error);
            stopTimers();
            recordingStatus_ = writing ? kZBRecordingStopRequested : kZBRecordingStopping;
        }
        switch (recordingStatus_) {
        case kZBRecordingRecording:
        case kZBRecordingUpdateRequested:
            if (!endedOnItsOwn)
                break;   // a part switched out has closed
            // The part ended on its own: the recording restarts into a new part, a limited number
            // of times.
            if (errorCount_ < ZBRecorderFailedMaxCount) {
                recordingStatus_ = kZBRecordingResumeRequested;
                stopTimers();
                ++errorCount_;
            } else {
                if (delegate_)
                    delegate_->recorderAssetWritersManager_didFailWithError(this, error);
                stopTimers();
                recordingStatus_ = kZBRecordingStopping;
            }
            break;
        case kZBRecordingPausing:
            if (partsToReport() > 0)
                break;
            recordingStatus_ = kZBRecordingPaused;
            if (delegate_)
                delegate_->recorderAssetWritersManagerPausingCompleted(this);
            errorCount_ -= errorCount_ > 0 ? 1 : 0;
            if (stopPending_)
                recordingStatus_ = kZBRecordingStopping;
            break;
        default:
            break;
        }
        if (recordingStatus_ == kZBRecordingStopping && partsToReport() == 0) {   // the last part has been reported
            recordingStatus_ = kZBRecordingFinished;
            stopPending_ = false;
            errorCount_ -= errorCount_ > 0 ? 1 : 0;
            finished = true;
        }
    }
    if (delegate)
        delegate->recorderAssetWritersManagerFinishedAllMovieParts(this);
    if (finished)
        finishRecording();
}

// No more samples come: the part being written is closed now instead of on a next sample.
void ZBRecorderAssetWritersManager::inputDidEnd(const std::string& reason)
{
    std::unique_lock lock(lock_);
    if (!isRecording())
        return;
    if (delegate_)
        delegate_->recorderAssetWritersManager_didFailWithError(this, {EIO, "the capture device stopped: " + reason});
    stopPending_ = false;
    if (output_.isRecording())
        stopTimers();
    // The recording finishes when the last part still closing has been reported.
    if (!closeWrittenPart()) {
        recordingStatus_ = kZBRecordingStopping;
        return;
    }
    recordingStatus_ = kZBRecordingFinished;
    lock.unlock();
    finishRecording();
}

void ZBRecorderAssetWritersManager::finishRecording()
{
    ZBRecorderAssetWritersManagerDelegate* delegate = nullptr;
    {
        std::lock_guard lock(lock_);
        expectedUpdateTime_ = 0;
        delegate = delegate_;
    }
    if (delegate)
        delegate->recorderAssetWritersManagerRecordingDidFinish(this);
}
